/*
 * Runs one panel switch as a chain of callbacks between a transition panel, its action, a resource
 * loader and the UI manager, and adds a colour fade as one such effect. Opening copies the request
 * into the panel and picks the action; after that, each report from the action, the loader or the
 * opened panel starts the next step. Any of these reports may come back inside the call that asked
 * for it, so code that follows such a call has to look at the request again. Closing empties the
 * request, which turns later reports into no-ops.
 */
#include "framework/ui/transition/TransitionPanel.h"

#include "framework/ui/panels/UIData.h"
#include "framework/ui/panels/UIMgr.h"
#include "framework/data/resources/ResLoader.h"
#include "platform/scene/Fields.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace Ostra {

// The request ----------------------------------------------------------------------

TransitionHelper::OpenParam& TransitionHelper::OpenParam::SetPrePanel(AbstractPanel* panel) {
    m_PrePanel = panel;
    return *this;
}

AbstractPanel* TransitionHelper::OpenParam::prePanel() const { return m_PrePanel.get(); }

void TransitionHelper::OpenParam::Open() const {
    // The request travels as the first panel argument, where OnPanelOpen looks for it. Without a
    // UI manager nothing is opened.
    if (UIMgr* mgr = UIMgr::S()) mgr->OpenTopPanel(EngineUI::TransitionPanel, nullptr, {Hostrun::Boxed::Of(*this)});
}

// The panel ------------------------------------------------------------------------

TransitionPanel::~TransitionPanel() { RecycleLoader(); }

void TransitionPanel::OnPanelOpen(std::span<const Hostrun::Boxed> args) {
    // State from an earlier opening goes first, so an opening that is turned down below leaves no
    // old request for a late report to act on.
    ForgetRequest();
    const auto* request = args.empty() ? nullptr : args[0].TryGet<TransitionHelper::OpenParam>();
    if (!request) {
        CloseSelfPanel();
        return;
    }
    m_OpenParam = *request;
    // The shared pointer keeps a supplied action alive. The raw pointer exists because the
    // fallback is this panel, which a shared pointer must not own.
    m_HeldAction = request->action();
    m_Action = m_HeldAction ? m_HeldAction.get() : this;
    // The handler has to be set before preparing, as the action may report from inside
    // PrepareTransition. That call can run the sequence to its end, so nothing may follow it here.
    m_Action->transitionHandler(this);
    m_Action->PrepareTransition();
}

void TransitionPanel::OnTransitionPrepareFinish() {
    if (!m_OpenParam || !m_Action) return;
    // A same-time action loads first and gets its TransitionIn from OnNextPanelOpen; any other
    // covers now and loads once OnTransitionInFinish comes.
    if (m_Action->transitionSameTime())
        LoadNextPanelRes();
    else
        m_Action->TransitionIn(m_OpenParam->prePanel());
}

void TransitionPanel::OnTransitionInFinish() {
    if (!m_OpenParam || !m_Action) return;
    // With a same-time action the next panel is already open by now, so all that is left is
    // closing the previous one.
    if (!m_Action->transitionSameTime()) {
        LoadNextPanelRes();
        // The whole sequence may have run inside the load.
        if (!m_OpenParam) return;
    }
    if (m_OpenParam->needClosePrePanel())
        if (UIMgr* mgr = UIMgr::Live()) mgr->ClosePanel(m_OpenParam->prePanel());
}

void TransitionPanel::LoadNextPanelRes() {
    if (m_NextPanelResLoader)
        m_NextPanelResLoader->ReleaseAllRes();
    else
        m_NextPanelResLoader = ResLoader::Allocate("SwitchAnimPanel");
    const int32_t next = m_OpenParam->nextPanelUIID();
    // An id of -1 skips the load. With the panel as its own action the calls then nest: load
    // finish, OnNextPanelOpen(nullptr), TransitionOut, OnTransitionOutFinish, close, all before
    // this returns.
    if (next < 0) {
        OnNextPanelResLoadFinish();
        return;
    }
    const UIData* data = UIDataTable::Get(next);
    UIMgr* mgr = UIMgr::S();
    if (!data || !mgr) return;  // the transition stays on screen
    // Everything is queued before the load starts, so a single completion callback stands for the
    // dynamic resources and the panel itself.
    mgr->CollectDynamicResource(*data, *m_NextPanelResLoader, m_OpenParam->args());
    m_NextPanelResLoader->Add2Load(data->fullPath());
    m_NextPanelResLoader->LoadAsync(Hostrun::Guarded(this, &TransitionPanel::OnNextPanelResLoadFinish));
}

void TransitionPanel::OnNextPanelResLoadFinish() {
    if (!m_OpenParam) return;
    const int32_t next = m_OpenParam->nextPanelUIID();
    if (next >= 0) {
        if (UIMgr* mgr = UIMgr::S())
            mgr->OpenPanel(next, UIMgr::OpenCallback(Hostrun::Guarded(this, &TransitionPanel::OnNextPanelOpen)),
                           m_OpenParam->args());
    } else {
        OnNextPanelOpen(nullptr);
    }
    // Checked again because the open above may already have finished the transition and cleared
    // both.
    if (m_OpenParam && m_Action) m_Action->OnNextPanelReady();
}

void TransitionPanel::OnNextPanelOpen(AbstractPanel* panel) {
    // The loader is held until the open has been answered, and handed back even when the
    // transition has ended meanwhile.
    RecycleLoader();
    m_NextPanel = panel;
    // A next panel that arrives after the transition ended starts nothing.
    if (!m_OpenParam || !m_Action) return;
    if (m_Action->transitionSameTime()) {
        m_Action->TransitionIn(m_OpenParam->prePanel());
        if (!m_OpenParam || !m_Action) return;
    }
    m_Action->TransitionOut(panel);
}

void TransitionPanel::OnTransitionOutFinish() {
    if (!m_OpenParam) return;
    // The next panel is told before the close, because OnClose drops the handle to it. The handle
    // is empty when nothing was opened.
    if (AbstractPanel* next = m_NextPanel.get()) next->OnTransitionFinish(true);
    CloseSelfPanel();
}

void TransitionPanel::OnClose() {
    ITransitionAction* action = m_Action;
    // Held until the action heard it ended.
    std::shared_ptr<ITransitionAction> held = m_HeldAction;
    // Cleared before the action is told, so a step it reports from OnTransitionDestroy finds no
    // request and returns.
    ForgetRequest();
    if (action) action->OnTransitionDestroy();
    RecycleLoader();
}

void TransitionPanel::ForgetRequest() {
    m_OpenParam.reset();
    m_Action = nullptr;
    m_HeldAction.reset();
    m_NextPanel.Reset();
}

void TransitionPanel::RecycleLoader() {
    // The member is emptied before the loader is recycled, so the calls from OnNextPanelOpen,
    // OnClose and the destructor hand it back once.
    if (m_NextPanelResLoader) std::exchange(m_NextPanelResLoader, nullptr)->Recycle2Cache();
}

// The colour fade ------------------------------------------------------------------

ColorFadeTransition::ColorFadeTransition(const ColorFadeTransition& other)
    : TransitionPanel(other),
      m_FadeImage(other.m_FadeImage),
      m_FadeInDuration(other.m_FadeInDuration),
      m_FadeOutDelayTime(other.m_FadeOutDelayTime),
      m_FadeOutDuration(other.m_FadeOutDuration),
      m_FadeImagePath(other.m_FadeImagePath) {}

void ColorFadeTransition::OnUIInit() { Hostrun::Fields::ResolveInto(m_FadeImage, scenit(), m_FadeImagePath); }

void ColorFadeTransition::TransitionIn(AbstractPanel*) {
    Hostrun::RawImage* image = m_FadeImage.get();
    // Without an image there is nothing to wait for.
    if (!image) {
        OnFadeInFinish();
        return;
    }
    // A reused image may still hold the alpha of an earlier fade; the cover has to begin fully
    // transparent.
    image->SetAlpha(0);
    Hostrun::Tweens::Fade(*image, 1, m_FadeInDuration)
        .SetEase(Hostrun::Ease::Linear)
        .SetUpdate(Hostrun::UpdateClock::Game)
        .OnComplete(Hostrun::Guarded(this, &ColorFadeTransition::OnFadeInFinish));
}

void ColorFadeTransition::TransitionOut(AbstractPanel*) {
    Hostrun::RawImage* image = m_FadeImage.get();
    if (!image) {
        OnFadeOutFinish();
        return;
    }
    auto done = Hostrun::Guarded(this, &ColorFadeTransition::OnFadeOutFinish);
    Hostrun::Tween fade = Hostrun::Tweens::Fade(*image, 0, m_FadeOutDuration)
                              .SetEase(Hostrun::Ease::Linear)
                              .SetUpdate(Hostrun::UpdateClock::Game);
    // With a delay the end is reported by the sequence, otherwise by the fade itself. For a delay
    // of 0.5 s and a fade of 1 s, alpha stays 1 until 0.5 s, is 0.5 at 1 s, and the report comes
    // at 1.5 s.
    if (m_FadeOutDelayTime > 0) {
        Hostrun::Sequence wait = Hostrun::Tweens::NewSequence();
        wait.AppendInterval(m_FadeOutDelayTime).Append(fade);
        // The sequence's own ease spans the wait too: linear, or the default
        // set elsewhere would move when the fade starts.
        wait.SetEase(Hostrun::Ease::Linear).SetUpdate(Hostrun::UpdateClock::Game).OnComplete(done);
    } else {
        fade.OnComplete(done);
    }
}

void ColorFadeTransition::OnFadeInFinish() {
    // The inherited transitionHandler() returns this panel, so the fade reports to its own base
    // class.
    if (ITransitionHandler* handler = transitionHandler()) handler->OnTransitionInFinish();
}

void ColorFadeTransition::OnFadeOutFinish() {
    if (ITransitionHandler* handler = transitionHandler()) handler->OnTransitionOutFinish();
}

// The copy constructor takes the handle over unchanged; the clone map then redirects it.
void ColorFadeTransition::RemapReferences(const Hostrun::CloneMap& map) { Hostrun::RemapHandle(m_FadeImage, map); }

void ColorFadeTransition::Read(const nlohmann::json& fields) {
    TransitionPanel::Read(fields);
    Hostrun::Fields::Read(fields, "fadeImage", m_FadeImagePath);
    Hostrun::Fields::Read(fields, "fadeInDuration", m_FadeInDuration);
    Hostrun::Fields::Read(fields, "fadeOutDelayTime", m_FadeOutDelayTime);
    Hostrun::Fields::Read(fields, "fadeOutDuration", m_FadeOutDuration);
}

}  // namespace Ostra
