/*
 * Runs a transition's cover and reveal as a chain of callbacks. PrepareTransition starts a load,
 * OnTemplateLoaded puts the effect in place, and the handler's answer to that report leads on to
 * TransitionIn and TransitionOut. The handler must be set before the load ends, since the panel
 * taken from it is the parent of the copy. Callbacks are guarded by this object's lifetime, and
 * reports to the handler also by the panel's.
 */
#include "framework/ui/tween/FadeInOutAction.h"

#include <string>

#include "framework/core/log/Log.h"
#include "framework/data/resources/ResLoader.h"
#include "framework/data/resources/ResMgr.h"
#include "framework/ui/helpers/UIHelper.h"
#include "framework/ui/pages/AbstractPanel.h"
#include "platform/assets/Template.h"
#include "platform/scene/Scenit.h"

namespace Ostra {

// Gives the loader back if the transition ended without OnTransitionDestroy; after that call the
// pointer is null and this does nothing.
FadeInOutAction::~FadeInOutAction() { OnTransitionDestroy(); }

void FadeInOutAction::transitionHandler(ITransitionHandler* handler) {
    m_Handler = handler;
    m_Panel = handler ? handler->transitionPanel() : nullptr;
}

void FadeInOutAction::PrepareTransition() {
    // A repeated preparation reuses the loader and first drops what it had loaded.
    if (m_ResLoader)
        m_ResLoader->ReleaseAllRes();
    else
        m_ResLoader = ResLoader::Allocate("FadeInOutAnim");
    m_ResLoader->Add2Load(kFadeTemplate, nullptr, true);
    m_ResLoader->LoadAsync(Hostrun::Guarded(this, &FadeInOutAction::OnTemplateLoaded));
}

void FadeInOutAction::OnTemplateLoaded() {
    ResMgr* res = ResMgr::S();
    auto* tpl = res ? res->GetAsset<Hostrun::TemplateAsset>(kFadeTemplate) : nullptr;
    AbstractPanel* panel = m_Panel.get();
    Hostrun::Scenit* parent = panel ? panel->scenit() : nullptr;
    // A panel destroyed during the load ends here too, and the handler is not told.
    if (!tpl || !parent) {
        Log::e("FadeInOutAction: no template \"" + std::string(kFadeTemplate) + "\" to show");
        return;
    }
    Hostrun::Scenit* copy = tpl->Instantiate(nullptr);
    // Under the panel with the layout it was authored with.
    UIHelper::AttachUI(copy, parent);
    m_Effect = copy->GetBehaviourInChildren<SwitchAnimShaderEffect>();
    if (!m_Effect) {
        Log::e("FadeInOutAction: \"" + std::string(kFadeTemplate) + "\" has no reveal effect");
        return;
    }
    // Comes last because the handler may start the cover from within this call, which needs
    // m_Effect.
    if (ITransitionHandler* handler = LiveHandler()) handler->OnTransitionPrepareFinish();
}

void FadeInOutAction::TransitionIn(AbstractPanel*) {
    // Without an effect nothing plays and the handler hears nothing.
    if (SwitchAnimShaderEffect* e = m_Effect.get()) e->FadeIn(Hostrun::Guarded(this, [](FadeInOutAction& fade) {
            if (ITransitionHandler* handler = fade.LiveHandler()) handler->OnTransitionInFinish();
        }));
}

void FadeInOutAction::TransitionOut(AbstractPanel*) {
    if (SwitchAnimShaderEffect* e = m_Effect.get()) e->FadeOut(Hostrun::Guarded(this, [](FadeInOutAction& fade) {
            if (ITransitionHandler* handler = fade.LiveHandler()) handler->OnTransitionOutFinish();
        }));
}

void FadeInOutAction::OnTransitionDestroy() {
    if (m_ResLoader) m_ResLoader->Recycle2Cache();
    m_ResLoader = nullptr;
}

}  // namespace Ostra
