/*
 * Sends focus, pause and quit notifications over the global event bus and runs the installed
 * language initialisation.
 */
#include "framework/core/app/AbstractApplicationMgr.h"

#include "framework/core/events/EventSystem.h"
#include "framework/core/log/Log.h"

namespace Ostra {

void ApplicationStart::InitLanguage() {
    if (initLanguage) initLanguage();
    else Log::w("StartApp: no language initialisation installed; call Ostra::DataLibrary::Start() before the first frame");
}

void ApplicationStart::SendFocus(bool focused) {
    EventSystem& bus = EventSystem::S();
    // The order matters: swapped, the two sends would announce the after-change event before the
    // change itself.
    bus.Send(EngineEventID::OnApplicationFocusChange, {focused});
    bus.Send(EngineEventID::OnAfterApplicationFocusChange, {focused});
}

void ApplicationStart::SendPause(bool paused) {
    EventSystem& bus = EventSystem::S();
    bus.Send(EngineEventID::OnApplicationPauseChange, {paused});
    bus.Send(EngineEventID::OnAfterApplicationPauseChange, {paused});
}

void ApplicationStart::SendQuit() {
    // Set before the send, so listeners of the quit event already find the flag set.
    MonoSingleton::isApplicationQuit(true);
    EventSystem::S().Send(EngineEventID::OnApplicationQuit);
}

}  // namespace Ostra
