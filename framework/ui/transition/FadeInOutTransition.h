#pragma once
// The circular-reveal fade (tween/FadeInOutAction.h) as a transition action,
// for a request to carry:
//
//   TransitionHelper::CreateBuilder().SetNextPanelUIID(UIID::Home)
//       .SetTransitionAction(std::make_shared<FadeInOutTransition>()).Open();
//
// What a caller must know: it loads the template "SwitchAnimShaderAnim" over
// frames, and a template that does not load (or holds no reveal effect) never
// reports the preparation finished, so the transition stays on screen.
#include "framework/ui/effects/ShaderEffects.h"
#include "framework/ui/pages/AbstractPanel.h"
#include "framework/ui/transition/Transition.h"
#include "framework/ui/tween/FadeInOutAction.h"

namespace Ostra {

class FadeInOutTransition final : public ITransitionAction {
public:
    ITransitionHandler* transitionHandler() override { return m_Fade.transitionHandler(); }
    void transitionHandler(ITransitionHandler* handler) override { m_Fade.transitionHandler(handler); }
    bool transitionSameTime() const override { return m_Fade.transitionSameTime(); }
    void PrepareTransition() override { m_Fade.PrepareTransition(); }
    void TransitionIn(AbstractPanel* panel) override { m_Fade.TransitionIn(panel); }
    void TransitionOut(AbstractPanel* panel) override { m_Fade.TransitionOut(panel); }
    void OnTransitionDestroy() override { m_Fade.OnTransitionDestroy(); }
    void OnNextPanelReady() override { m_Fade.OnNextPanelReady(); }

    SwitchAnimShaderEffect* effect() const { return m_Fade.effect(); }

private:
    FadeInOutAction<ITransitionHandler, SwitchAnimShaderEffect> m_Fade;
};

}  // namespace Ostra
