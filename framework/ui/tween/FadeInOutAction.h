#pragma once
// The transition fade: a circular reveal that covers the screen while the
// panels change and reveals it again, the transition action a request carries:
//
//   TransitionHelper::CreateBuilder().SetNextPanelUIID(UIID::Home)
//       .SetTransitionAction(std::make_shared<FadeInOutAction>()).Open();
//
// PrepareTransition loads the template "SwitchAnimShaderAnim" over frames,
// puts a copy on the transition panel and tells the handler it is ready;
// TransitionIn covers and TransitionOut reveals (the copy's
// SwitchAnimShaderEffect), each telling the handler when it has played.
//
// What a caller must know: a template that does not load, or holds no reveal
// effect, never reports the preparation finished (it is logged), so the
// transition stays on screen. The handler is told only while its transition
// panel lives. The loader is held until OnTransitionDestroy.
#include "framework/ui/effects/ShaderEffects.h"
#include "framework/ui/transition/Transition.h"
#include "platform/scene/Object.h"

namespace Ostra {

class ResLoader;

inline constexpr const char* kFadeTemplate = "SwitchAnimShaderAnim";

class FadeInOutAction final : public ITransitionAction, public Hostrun::Lifetime {
public:
    FadeInOutAction() = default;
    FadeInOutAction(const FadeInOutAction&) = delete;
    FadeInOutAction& operator=(const FadeInOutAction&) = delete;
    ~FadeInOutAction() override;

    ITransitionHandler* transitionHandler() override { return m_Handler; }
    void transitionHandler(ITransitionHandler* handler) override;
    // The cover and the reveal never run together.
    bool transitionSameTime() const override { return false; }
    void PrepareTransition() override;
    // The panel argument is not used.
    void TransitionIn(AbstractPanel* panel) override;
    void TransitionOut(AbstractPanel* panel) override;
    void OnTransitionDestroy() override;
    void OnNextPanelReady() override {}

    SwitchAnimShaderEffect* effect() const { return m_Effect.get(); }

private:
    void OnTemplateLoaded();
    ITransitionHandler* LiveHandler() const { return m_Panel ? m_Handler : nullptr; }

    ITransitionHandler* m_Handler = nullptr;
    Hostrun::Handle<AbstractPanel> m_Panel;
    ResLoader* m_ResLoader = nullptr;
    Hostrun::Handle<SwitchAnimShaderEffect> m_Effect;
};

}  // namespace Ostra
