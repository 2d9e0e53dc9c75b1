#pragma once
// The game's triggers, named in trigger cells by class name. All but one wait
// for one of the game's events (EventID); they listen only between Start and
// Stop, and an event that comes without a listener held is ignored.
//   TaskCompleteTrigger          never ready; reports false at its start and
//                                at every TaskStateChanged
//   TaskStartTrigger:<task id>   never ready; reports false at every OnTaskAdd
//   ExpMaxTrigger                never ready; reports false at its start and
//                                at every UpdateExpGuide
//   BoosterTrigger               ready for life once OnFindBooster came while
//                                started
//   LevelBeginTrigger            ready for life once OnLevelBegin came while
//                                started
//   GuidePropertyCompleteTrigger ready once OnGuidePropertyComplete came since
//                                its last start (then it stops listening)
//   CheckBtnEnableTrigger        the same for UnLockPicBtn
//   UICloseTrigger:<panel name>  the name the last OnPanelClose carried is
//                                this one (kept across stops)
//   EnterSceneTrigger:<scene>    the scene the scene flow was in at the last
//                                OnSceneLoaded or panel update is this one
//                                ("Boots", "Home" or "Game"; Boots until then)
// A parameter that does not parse (a task id that is no number, a name that is
// no scene) is logged, and the trigger is never ready. TaskStartTrigger and
// CheckBtnEnableTrigger are not registered with the guide engine, so no table
// can name them. Main thread only.
#include <cstdint>
#include <span>
#include <string>

#include "framework/guide/engine/GuideInterfaces.h"
#include "game/flow/ids/EventID.h"
#include "game/flow/sceneflow/SceneBase.h"
#include "platform/scene/Boxed.h"

namespace Tambro::Game {

// Listens to one game event while started; Stop, and the destructor, take
// the listener away.
class GameEventTrigger : public Ostra::ITrigger {
public:
    explicit GameEventTrigger(EventID key) : m_Key(key) {}
    ~GameEventTrigger() override;
    void SetParam(const Ostra::ParamArray* /*param*/) override {}
    void Start(Ostra::TriggerListener listener) override;
    void Stop() override;

protected:
    // The event came while a listener is held.
    virtual void OnGameEvent(std::span<const Hostrun::Boxed> args) = 0;
    void Report(bool ready) {
        if (m_Listener) m_Listener(ready, this);
    }
    void DropListener() { m_Listener = nullptr; }
    bool hasListener() const { return static_cast<bool>(m_Listener); }

private:
    void OnEventSent(int32_t key, std::span<const Hostrun::Boxed> args);

    EventID m_Key;
    Ostra::TriggerListener m_Listener;
    bool m_Registered = false;
};

// The three that never become ready; `reportAtStart` for the two that report
// false as they start.
class NeverReadyTrigger : public GameEventTrigger {
public:
    NeverReadyTrigger(EventID key, bool reportAtStart) : GameEventTrigger(key), m_ReportAtStart(reportAtStart) {}
    bool isReady() const override { return false; }
    void Start(Ostra::TriggerListener listener) override;

protected:
    void OnGameEvent(std::span<const Hostrun::Boxed> /*args*/) override { Report(false); }

private:
    bool m_ReportAtStart;
};

class TaskCompleteTrigger : public NeverReadyTrigger {
public:
    TaskCompleteTrigger() : NeverReadyTrigger(EventID::TaskStateChanged, true) {}
};

class ExpMaxTrigger : public NeverReadyTrigger {
public:
    ExpMaxTrigger() : NeverReadyTrigger(EventID::UpdateExpGuide, true) {}
};

class TaskStartTrigger : public NeverReadyTrigger {
public:
    TaskStartTrigger() : NeverReadyTrigger(EventID::OnTaskAdd, false) {}
    void SetParam(const Ostra::ParamArray* param) override;
    int32_t needTaskId() const { return m_NeedTaskId; }

private:
    int32_t m_NeedTaskId = 0;
};

// Ready for the object's life once its event came while started.
class LatchTrigger : public GameEventTrigger {
public:
    using GameEventTrigger::GameEventTrigger;
    bool isReady() const override { return m_Ready; }

protected:
    void OnGameEvent(std::span<const Hostrun::Boxed> /*args*/) override {
        m_Ready = true;
        Report(true);
    }

private:
    bool m_Ready = false;
};

class BoosterTrigger : public LatchTrigger {
public:
    BoosterTrigger() : LatchTrigger(EventID::OnFindBooster) {}
};

class LevelBeginTrigger : public LatchTrigger {
public:
    LevelBeginTrigger() : LatchTrigger(EventID::OnLevelBegin) {}
};

// Ready once its event came since the last start; it then drops its listener.
class OneShotTrigger : public GameEventTrigger {
public:
    using GameEventTrigger::GameEventTrigger;
    bool isReady() const override { return m_Happened; }
    void Start(Ostra::TriggerListener listener) override;

protected:
    void OnGameEvent(std::span<const Hostrun::Boxed> args) override;

private:
    bool m_Happened = false;
};

class GuidePropertyCompleteTrigger : public OneShotTrigger {
public:
    GuidePropertyCompleteTrigger() : OneShotTrigger(EventID::OnGuidePropertyComplete) {}
};

class CheckBtnEnableTrigger : public OneShotTrigger {
public:
    CheckBtnEnableTrigger() : OneShotTrigger(EventID::UnLockPicBtn) {}
};

class UICloseTrigger : public GameEventTrigger {
public:
    UICloseTrigger() : GameEventTrigger(EventID::OnPanelClose) {}
    bool isReady() const override { return !m_TempName.empty() && m_TempName == m_PanelName; }
    void SetParam(const Ostra::ParamArray* param) override;
    void Start(Ostra::TriggerListener listener) override;

protected:
    void OnGameEvent(std::span<const Hostrun::Boxed> args) override;

private:
    std::string m_PanelName;
    std::string m_TempName;
};

// Listens to OnSceneLoaded and to the panel manager's OnPanelUpdate.
class EnterSceneTrigger : public Ostra::ITrigger {
public:
    ~EnterSceneTrigger() override;
    bool isReady() const override { return m_Valid && m_CurScene == m_TarScene; }
    void SetParam(const Ostra::ParamArray* param) override;
    void Start(Ostra::TriggerListener listener) override;
    void Stop() override;
    SceneEnum curScene() const { return m_CurScene; }

private:
    void OnEventSent(int32_t key, std::span<const Hostrun::Boxed> args);

    Ostra::TriggerListener m_Listener;
    SceneEnum m_CurScene = SceneEnum::Boots;
    SceneEnum m_TarScene = SceneEnum::Boots;
    bool m_Valid = true;
    bool m_Registered = false;
};

}  // namespace Tambro::Game
