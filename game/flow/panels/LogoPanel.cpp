/*
 * Runs two waits one after the other under a single timer id, m_TimeID: OnPanelOpen posts the show
 * wait, and OnTimeReach posts the tips wait before it calls the stored listener. Reopening or
 * closing cancels whichever id is held. Read must have stored the tips path before OnUIInit
 * resolves it into the handle.
 */
#include "game/flow/panels/LogoPanel.h"

#include <utility>

#include "platform/scene/Fields.h"
#include "framework/core/time/Timer.h"

namespace Tambro::Game {

void LogoPanel::OnUIInit() {
    Hostrun::Fields::ResolveInto(m_ObjTips, scenit(), m_ObjTipsPath);
}

void LogoPanel::OnPanelOpen(std::span<const Hostrun::Boxed> args) {
    // Anything but a callback without arguments is no listener.
    if (!args.empty())
        if (const Ostra::Run<>* listener = args[0].TryGet<Ostra::Run<>>()) m_Listener = *listener;
    // Without this a reopen would lose the earlier id, and the old wait would call the new
    // listener too early.
    if (m_TimeID > 0) Ostra::Timer::S()->Cancel(m_TimeID);
    if (Hostrun::Scenit* tips = m_ObjTips.get()) tips->SetActive(false);
    m_TimeID =
        Ostra::Timer::S()->Post2Really(Ostra::Run<int>(Hostrun::Guarded(this, &LogoPanel::OnTimeReach)), m_ShowTime);
}

void LogoPanel::OnTimeReach(int /*count*/) {
    m_TimeID = -1;
    // The tips wait is posted first: the listener may close the panel, and
    // closing cancels it.
    auto showTips = [](LogoPanel& panel, int) {
        panel.m_TimeID = -1;
        if (Hostrun::Scenit* tips = panel.m_ObjTips.get()) tips->SetActive(true);
    };
    m_TimeID = Ostra::Timer::S()->Post2Really(Ostra::Run<int>(Hostrun::Guarded(this, showTips)), kTipsDelay);
    // m_Listener is emptied before the call, so a listener that reopens the panel with a new
    // callback does not lose it.
    if (Ostra::Run<> listener = std::exchange(m_Listener, nullptr)) listener();
}

void LogoPanel::OnClose() {
    AbstractPanel::OnClose();
    CancelTimer();
}

void LogoPanel::CancelTimer() {
    if (m_TimeID != -1) {
        if (m_TimeID > 0) Ostra::Timer::S()->Cancel(m_TimeID);
        m_TimeID = -1;
    }
}

void LogoPanel::Read(const nlohmann::json& fields) {
    AbstractPanel::Read(fields);
    Hostrun::Fields::Read(fields, "showTime", m_ShowTime);
    Hostrun::Fields::Read(fields, "objTips", m_ObjTipsPath);
}

void LogoPanel::RemapReferences(const Hostrun::CloneMap& map) { Hostrun::RemapHandle(m_ObjTips, map); }

}  // namespace Tambro::Game
