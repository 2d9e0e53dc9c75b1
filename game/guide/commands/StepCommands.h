#pragma once
// The game's commands that wait, end their step or hook the game:
//   WaitCommand:<seconds>        ends its step after that many seconds of
//                                real time (which runs on at time scale 0);
//                                the seconds are read with "." as the decimal
//                                point, and an interrupted or ended step
//                                cancels the wait
//   FinishStepCommand:#<finder>  ends its step in the first frame its node is
//                                switched on; a start that finds no node leaves
//                                it silent for good
//   GuideBoosterCommand:<close flag>[,<x|y|z offset>]
//                                asks the game for a booster to suggest
//                                (DoGuideBooster) and points the simple hand at
//                                the scene position the answer carries; ends
//                                its step at OnClickBoosterSuccess, at
//                                OnLevelEnd or OnGuideLevelEnd (closing the
//                                hand), or at OnClearSuccess with an argument
//   ShowGuideLineCommand:<key>   sends ShowGuideLine [true, key] and ends its
//                                step when AddWord carries the key, sending
//                                ShowGuideLine [false] (not registered)
//   ScrollMoveCommand:#<finder>[,<position>]
//                                glides the node's scroll view to that
//                                vertical position in 0.5 s (not registered)
//   FinishGuideStageCommand, FasterBoxCommand
//                                do nothing and never end their step (the
//                                second is not registered)
// A parameter that is missing or does not parse leaves the wait and the guide
// line command silent for good (logged). Every listener goes at the end of the
// step. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "framework/guide/commands/ButtonCommands.h"
#include "platform/math/Math.h"
#include "platform/scene/Boxed.h"
#include "platform/scene/Object.h"

namespace Ostra {
class Timer;
}

namespace Tambro::Game {

class WaitCommand : public Ostra::AbstractGuideCommand {
public:
    ~WaitCommand() override;
    void SetParam(const Ostra::ParamArray* pv) override;
    // None when the parameter was missing or no number.
    std::optional<float> waitTime() const { return m_WaitTime; }
    int32_t timerID() const { return m_Timer; }

protected:
    void OnStart() override;
    void OnFinish(bool forceClean) override;

private:
    void CancelTimer();

    std::optional<float> m_WaitTime;
    int32_t m_Timer = -1;
    Hostrun::Handle<Ostra::Timer> m_TimerHost;
};

class FinishStepCommand : public Ostra::LoopGuideCommand {
public:
    void SetParam(const Ostra::ParamArray* pv) override;
    bool finished() const { return m_Finish; }

protected:
    void OnStart() override;
    void OnFinish(bool forceClean) override;
    void OnUpdate() override;

private:
    std::shared_ptr<Ostra::IUINodeFinder> m_Finder;
    Hostrun::Handle<Hostrun::Scenit> m_TargetNode;
    bool m_Finish = false;
};

class GuideBoosterCommand : public Ostra::AbstractGuideCommand {
public:
    ~GuideBoosterCommand() override;
    void SetParam(const Ostra::ParamArray* pv) override;
    bool needClose() const { return m_NeedClose; }
    Hostrun::Vec3 offset() const { return m_Offset; }

protected:
    void OnStart() override;
    void OnFinish(bool forceClean) override;

private:
    void OnGameEvent(int32_t key, std::span<const Hostrun::Boxed> args);
    void StopListening();

    bool m_NeedClose = true;
    Hostrun::Vec3 m_Offset;
    bool m_Listening = false;
};

class ShowGuideLineCommand : public Ostra::AbstractGuideCommand {
public:
    ~ShowGuideLineCommand() override;
    void SetParam(const Ostra::ParamArray* pv) override;

protected:
    void OnStart() override;
    void OnFinish(bool forceClean) override;

private:
    void OnAddWord(int32_t key, std::span<const Hostrun::Boxed> args);
    void Listen(bool on);

    std::string m_Params;
    bool m_HasParam = false;
    bool m_Listening = false;
};

class ScrollMoveCommand : public Ostra::AbstractGuideCommand {
public:
    void SetParam(const Ostra::ParamArray* pv) override;
    float val() const { return m_Val; }

protected:
    void OnStart() override;

private:
    std::shared_ptr<Ostra::IUINodeFinder> m_Finder;
    float m_Val = 0;
};

class FinishGuideStageCommand : public Ostra::AbstractGuideCommand {};
class FasterBoxCommand : public Ostra::AbstractGuideCommand {};

}  // namespace Tambro::Game
