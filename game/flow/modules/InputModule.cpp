/*
 * Creates both key readers on waking and runs them in every late update. The update uses them
 * unchecked, so OnComAwake has to come first.
 */
#include "game/flow/modules/InputModule.h"

#include <string>

#include "framework/core/log/Log.h"

namespace Tambro::Game {

void InputModule::OnComAwake() {
    m_KeyCodeTracker = std::make_unique<Ostra::KeyCodeTracker>();
    m_KeyCodeTracker->SetDefaultProcessListener(Ostra::Run<>(this, &InputModule::ShowBackKeydownTips));
    m_KeyboardInputter = std::make_unique<Ostra::KeyboardInputter>();
    using K = Hostrun::KeyCode;
    // Each handler is bound to this module, which owns the inputter holding the callbacks. Another
    // key needs only a further pair here and its method.
    const std::pair<K, void (InputModule::*)()> keys[] = {
        {K::F1, &InputModule::OnClickF1}, {K::F2, &InputModule::OnClickF2}, {K::F3, &InputModule::OnClickF3},
        {K::F4, &InputModule::OnClickF4}, {K::F5, &InputModule::OnClickF5}, {K::F6, &InputModule::OnClickF6}};
    for (const auto& [key, handler] : keys)
        m_KeyboardInputter->RegisterKeyCodeMonitor(key, Ostra::Run<>(this, handler), nullptr, nullptr);
}

void InputModule::OnComLateUpdate(float /*dt*/) {
    // Monitored keys are handled before the back key within a frame.
    m_KeyboardInputter->LateUpdate();
    m_KeyCodeTracker->LateUpdate();
}

void InputModule::OnSceneLoadResult(std::string_view sceneName, bool result) {
    Ostra::Log::i("SceneLoad:" + std::string(sceneName) + " " + (result ? "True" : "False"));
}

}  // namespace Tambro::Game
