#pragma once
// The back key and the desktop keys: after every frame the keyboard inputter
// and then the back-key tracker look at the frame's keys. The tracker sends
// BackKeyDown when the back key goes down; a press that no panel takes has no
// visible effect in this game. The F1 to F6 monitors do nothing.
#include <memory>
#include <string_view>

#include "framework/core/actors/AbstractModule.h"
#include "framework/core/input/KeyCodeTracker.h"
#include "framework/core/input/KeyboardInputter.h"

namespace Tambro::Game {

class InputModule : public Ostra::AbstractModule {
public:
    void OnComLateUpdate(float dt) override;
    // "SceneLoad:<name> True|False" (no caller).
    static void OnSceneLoadResult(std::string_view sceneName, bool result);

    Ostra::IInputter* keyboardInputter() const { return m_KeyboardInputter.get(); }
    Ostra::KeyCodeTracker* keyCodeTracker() const { return m_KeyCodeTracker.get(); }

protected:
    void OnComAwake() override;

private:
    void ShowBackKeydownTips() {}
    void OnClickF1() {}
    void OnClickF2() {}
    void OnClickF3() {}
    void OnClickF4() {}
    void OnClickF5() {}
    void OnClickF6() {}

    std::unique_ptr<Ostra::IInputter> m_KeyboardInputter;
    std::unique_ptr<Ostra::KeyCodeTracker> m_KeyCodeTracker;
};

}  // namespace Tambro::Game
