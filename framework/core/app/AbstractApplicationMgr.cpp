#include "app/AbstractApplicationMgr.h"

#include "events/EventSystem.h"

namespace Ostra {

void ApplicationStart::SendFocus(bool focused) {
    EventSystem& bus = EventSystem::S();
    bus.Send(EngineEventID::OnApplicationFocusChange, {focused});
    bus.Send(EngineEventID::OnAfterApplicationFocusChange, {focused});
}

void ApplicationStart::SendPause(bool paused) {
    EventSystem& bus = EventSystem::S();
    bus.Send(EngineEventID::OnApplicationPauseChange, {paused});
    bus.Send(EngineEventID::OnAfterApplicationPauseChange, {paused});
}

void ApplicationStart::SendQuit() {
    MonoSingleton::isApplicationQuit(true);
    EventSystem::S().Send(EngineEventID::OnApplicationQuit);
}

}  // namespace Ostra
