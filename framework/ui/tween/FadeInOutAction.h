#pragma once
// The transition fade: a circular reveal that covers the screen while the
// panels change and reveals it again. PrepareTransition loads the template
// "SwitchAnimShaderAnim" over frames, puts a copy on the transition panel and
// tells the handler it is ready; TransitionIn covers, TransitionOut reveals,
// each telling the handler when it has played.
//
// It is written against what it needs, not against the transition classes:
//   Handler: transitionPanel() (a behaviour whose object takes the copy),
//            OnTransitionPrepareFinish(), OnTransitionInFinish(),
//            OnTransitionOutFinish();
//   Effect:  the reveal behaviour on the template, FadeIn(callback) and
//            FadeOut(callback).
// What a caller must know: a template that does not load, or holds no
// Effect, never reports the preparation finished (it is logged); the loader is
// held until OnTransitionDestroy.
#include <functional>
#include <string>

#include "framework/ui/helpers/UIHelper.h"
#include "framework/core/log/Log.h"
#include "framework/data/resources/ResLoader.h"
#include "framework/data/resources/ResMgr.h"
#include "platform/assets/Template.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scenit.h"

namespace Ostra {

inline constexpr const char* kFadeTemplate = "SwitchAnimShaderAnim";

template <class Handler, class Effect>
class FadeInOutAction {
public:
    FadeInOutAction() = default;
    FadeInOutAction(const FadeInOutAction&) = delete;
    FadeInOutAction& operator=(const FadeInOutAction&) = delete;
    ~FadeInOutAction() { OnTransitionDestroy(); }

    Handler* transitionHandler() const { return m_Handler; }
    void transitionHandler(Handler* handler) { m_Handler = handler; }
    // The cover and the reveal never run together.
    bool transitionSameTime() const { return false; }

    void PrepareTransition() {
        if (m_ResLoader)
            m_ResLoader->ReleaseAllRes();
        else
            m_ResLoader = ResLoader::Allocate("FadeInOutAnim");
        m_ResLoader->Add2Load(kFadeTemplate, nullptr, true);
        // A loader released or reused before it is done drops this callback.
        m_ResLoader->LoadAsync([this] { OnTemplateLoaded(); });
    }
    template <class Panel>
    void TransitionIn(Panel*) {
        if (Effect* e = m_Effect.get()) e->FadeIn([this] {
            if (m_Handler) m_Handler->OnTransitionInFinish();
        });
    }
    template <class Panel>
    void TransitionOut(Panel*) {
        if (Effect* e = m_Effect.get()) e->FadeOut([this] {
            if (m_Handler) m_Handler->OnTransitionOutFinish();
        });
    }
    void OnTransitionDestroy() {
        if (m_ResLoader) m_ResLoader->Recycle2Cache();
        m_ResLoader = nullptr;
    }
    void OnNextPanelReady() {}

    Effect* effect() const { return m_Effect.get(); }

private:
    void OnTemplateLoaded() {
        ResMgr* res = ResMgr::S();
        auto* tpl = res ? res->GetAsset<Hostrun::TemplateAsset>(kFadeTemplate) : nullptr;
        auto* panel = m_Handler ? m_Handler->transitionPanel() : nullptr;
        Hostrun::Scenit* parent = panel ? panel->scenit() : nullptr;
        if (!tpl || !parent) {
            Log::e("FadeInOutAction: no template \"" + std::string(kFadeTemplate) + "\" to show");
            return;
        }
        Hostrun::Scenit* copy = tpl->Instantiate(nullptr);
        // Under the panel with the layout it was authored with.
        UIHelper::AttachUI(copy, parent);
        m_Effect = copy->GetBehaviourInChildren<Effect>();
        if (!m_Effect) {
            Log::e("FadeInOutAction: \"" + std::string(kFadeTemplate) + "\" has no reveal effect");
            return;
        }
        m_Handler->OnTransitionPrepareFinish();
    }

    Handler* m_Handler = nullptr;
    ResLoader* m_ResLoader = nullptr;
    Hostrun::Handle<Effect> m_Effect;
};

}  // namespace Ostra
