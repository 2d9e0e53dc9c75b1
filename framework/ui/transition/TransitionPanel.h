#pragma once
// The transition panel (transition/Transition.h) and its colour fade. The
// panel serves the request it is opened with, step by step: prepare the
// action, cover the screen, load the next panel's resources, open it (Auto
// range), reveal, tell the next panel OnTransitionFinish(true) and close
// itself; closing ends the action.
//
// What a caller must know: an action or a load that completes at once runs
// the rest of the sequence inside that call, and a step finds the request
// gone once the panel closed, so nothing runs twice or after the end. A panel
// opened without a request closes itself at once.
//
// ColorFadeTransition fades a raw image over the screen in game time: alpha 0
// to 1 in "fadeInDuration" (0.5 s), then after "fadeOutDelayTime" (0 s) back to
// 0 in "fadeOutDuration" (1 s). Template field "fadeImage": a path to the
// RawImage; the colour's other channels come from the template.
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "framework/ui/pages/AbstractPanel.h"
#include "platform/scene/Object.h"
#include "framework/ui/transition/Transition.h"

namespace Hostrun {
class RawImage;
}

namespace Ostra {

class ResLoader;

class TransitionPanel : public AbstractPanel, public ITransitionAction, public ITransitionHandler {
public:
    TransitionPanel() = default;
    // A copy takes the template's settings, no request.
    TransitionPanel(const TransitionPanel& other) : AbstractPanel(other) {}
    ~TransitionPanel() override;

    // As its own action the panel has no effect: each step reports at once.
    ITransitionHandler* transitionHandler() override { return this; }
    void transitionHandler(ITransitionHandler*) override {}
    bool transitionSameTime() const override { return false; }
    void PrepareTransition() override { OnTransitionPrepareFinish(); }
    void TransitionIn(AbstractPanel*) override { OnTransitionInFinish(); }
    void TransitionOut(AbstractPanel*) override { OnTransitionOutFinish(); }
    void OnTransitionDestroy() override {}
    void OnNextPanelReady() override {}

    AbstractPanel* transitionPanel() override { return this; }
    void OnTransitionPrepareFinish() override;
    void OnTransitionInFinish() override;
    void OnTransitionOutFinish() override;

    // The request being served, if any.
    const TransitionHelper::OpenParam* openParam() const { return m_OpenParam ? &*m_OpenParam : nullptr; }
    AbstractPanel* nextPanel() const { return m_NextPanel.get(); }

protected:
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;
    void OnClose() override;

private:
    void LoadNextPanelRes();
    void OnNextPanelResLoadFinish();
    void OnNextPanelOpen(AbstractPanel* panel);
    void ForgetRequest();
    void RecycleLoader();

    std::optional<TransitionHelper::OpenParam> m_OpenParam;
    ResLoader* m_NextPanelResLoader = nullptr;
    // The request's action, or this panel.
    ITransitionAction* m_Action = nullptr;
    std::shared_ptr<ITransitionAction> m_HeldAction;
    Hostrun::Handle<AbstractPanel> m_NextPanel;
};

class ColorFadeTransition : public TransitionPanel {
public:
    ColorFadeTransition() = default;
    ColorFadeTransition(const ColorFadeTransition& other);

    void TransitionIn(AbstractPanel* panel) override;
    void TransitionOut(AbstractPanel* panel) override;
    void OnFadeInFinish();
    void OnFadeOutFinish();

    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

    Hostrun::Handle<Hostrun::RawImage> m_FadeImage;
    float m_FadeInDuration = 0.5f;
    float m_FadeOutDelayTime = 0;
    float m_FadeOutDuration = 1.0f;

protected:
    void OnUIInit() override;

private:
    std::string m_FadeImagePath;
};

}  // namespace Ostra
