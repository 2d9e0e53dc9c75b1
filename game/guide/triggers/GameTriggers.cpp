/*
 * Turns game events into readiness reports for the guide engine. Start stores a listener and
 * subscribes to the event bus; an event then reaches OnEventSent, which passes it to the
 * subclass's OnGameEvent while a listener is held, and the subclass updates its state and reports.
 * Stop undoes both steps. The listener and the subscription are tracked apart, so a trigger may
 * stay subscribed with no listener and ignore what arrives. EnterSceneTrigger follows the same
 * pattern by itself because it needs two events.
 */
#include "game/guide/triggers/GameTriggers.h"

#include <stdexcept>

#include "framework/core/events/EventSystem.h"
#include "framework/core/extensions/CustomExtensionsText.h"
#include "framework/core/log/Log.h"
#include "game/flow/sceneflow/SceneLogicMgr.h"
#include "platform/scene/World.h"
#include "platform/text/Text.h"

namespace Tambro::Game {

// GameEventTrigger -------------------------------------------------------------------

GameEventTrigger::~GameEventTrigger() { Stop(); }

// A second Start without a Stop swaps the listener but does not subscribe again, so one event
// still leads to one call.
void GameEventTrigger::Start(Ostra::TriggerListener listener) {
    m_Listener = std::move(listener);
    if (m_Registered) return;
    m_Registered = true;
    Ostra::EventSystem::S().Register(m_Key, Ostra::OnEvent::Bind<&GameEventTrigger::OnEventSent>(this));
}

// The listener is cleared before the registration check, so Stop may be called repeatedly or
// before Start. The destructor relies on this, as the bus binding refers to this object.
void GameEventTrigger::Stop() {
    m_Listener = nullptr;
    if (!m_Registered) return;
    m_Registered = false;
    Ostra::EventSystem::S().UnRegister(m_Key, Ostra::OnEvent::Bind<&GameEventTrigger::OnEventSent>(this));
}

void GameEventTrigger::OnEventSent(int32_t /*key*/, std::span<const Hostrun::Boxed> args) {
    if (m_Listener) OnGameEvent(args);
}

// Never ready ------------------------------------------------------------------------

void NeverReadyTrigger::Start(Ostra::TriggerListener listener) {
    // The base stores the listener first; a report made before that would find none and be lost.
    GameEventTrigger::Start(std::move(listener));
    if (m_ReportAtStart) Report(false);
}

void TaskStartTrigger::SetParam(const Ostra::ParamArray* param) {
    const std::string* text = Ostra::ParamText(param, 0);
    if (!text) return;
    if (!Hostrun::Text::TryParseInt32(*text, m_NeedTaskId)) Ostra::Log::e("TaskStartTrigger Invalid Task Id:" + *text);
}

// One-shot ---------------------------------------------------------------------------

void OneShotTrigger::Start(Ostra::TriggerListener listener) {
    m_Happened = false;
    GameEventTrigger::Start(std::move(listener));
}

// The flag is set before the report, so a listener that asks isReady() already gets true. Dropping
// the listener leaves the bus subscription in place: later events are ignored in OnEventSent until
// Start supplies a new listener or Stop unsubscribes.
void OneShotTrigger::OnGameEvent(std::span<const Hostrun::Boxed> /*args*/) {
    m_Happened = true;
    Report(true);
    DropListener();
}

// UICloseTrigger ---------------------------------------------------------------------

void UICloseTrigger::SetParam(const Ostra::ParamArray* param) {
    if (const std::string* name = Ostra::ParamText(param, 0)) m_PanelName = *name;
}

void UICloseTrigger::Start(Ostra::TriggerListener listener) {
    GameEventTrigger::Start(std::move(listener));
    // Empty arguments leave m_TempName alone, so this reports at once how the name kept from
    // earlier closes compares with the wanted one.
    OnGameEvent({});
}

void UICloseTrigger::OnGameEvent(std::span<const Hostrun::Boxed> args) {
    if (!args.empty())
        if (const std::string* name = args[0].TryGet<std::string>()) m_TempName = *name;
    Report(isReady());
}

// EnterSceneTrigger ------------------------------------------------------------------

EnterSceneTrigger::~EnterSceneTrigger() { Stop(); }

void EnterSceneTrigger::SetParam(const Ostra::ParamArray* param) {
    const std::string* name = Ostra::ParamText(param, 0);
    try {
        // A missing parameter is looked up as an empty name. If the lookup throws, m_TarScene
        // keeps its former value, which may equal the current scene, so m_Valid is what holds
        // isReady() at false.
        m_TarScene = Ostra::CustomExtensions::GetStringEnum<SceneEnum>(name ? *name : std::string());
        m_Valid = true;
    } catch (const std::invalid_argument& e) {
        Ostra::Log::e(std::string("EnterSceneTrigger: ") + e.what());
        m_Valid = false;
    }
}

void EnterSceneTrigger::Start(Ostra::TriggerListener listener) {
    m_Listener = std::move(listener);
    if (m_Registered) return;
    m_Registered = true;
    Ostra::EventSystem& bus = Ostra::EventSystem::S();
    bus.Register(EventID::OnSceneLoaded, Ostra::OnEvent::Bind<&EnterSceneTrigger::OnEventSent>(this));
    bus.Register(Ostra::EngineEventID::OnPanelUpdate, Ostra::OnEvent::Bind<&EnterSceneTrigger::OnEventSent>(this));
}

void EnterSceneTrigger::Stop() {
    m_Listener = nullptr;
    if (!m_Registered) return;
    m_Registered = false;
    Ostra::EventSystem& bus = Ostra::EventSystem::S();
    bus.UnRegister(EventID::OnSceneLoaded, Ostra::OnEvent::Bind<&EnterSceneTrigger::OnEventSent>(this));
    bus.UnRegister(Ostra::EngineEventID::OnPanelUpdate, Ostra::OnEvent::Bind<&EnterSceneTrigger::OnEventSent>(this));
}

// Without a world or a scene manager the last scene read is kept. The listener gets true for each
// event, whether or not the scene matches; the comparison itself is in isReady().
void EnterSceneTrigger::OnEventSent(int32_t /*key*/, std::span<const Hostrun::Boxed> /*args*/) {
    if (!m_Listener) return;
    Hostrun::World* world = Hostrun::World::Current();
    if (const SceneLogicMgr* scenes = world ? world->FindBehaviour<SceneLogicMgr>() : nullptr)
        m_CurScene = scenes->CurSceneEnum();
    m_Listener(true, this);
}

}  // namespace Tambro::Game
