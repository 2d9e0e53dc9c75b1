/*
 * Counts down in whole seconds on a repeating timer and ends in OnClickClose, the same path that
 * the close button takes. There the panel closes first and the listener runs after it. OnClose
 * hides the ad and cancels the timer, so a button press in mid-count leaves no tick behind.
 * m_CloseTimer is -1 while nothing is pending.
 */
#include "game/flow/panels/SplashPanel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/scene/Fields.h"
#include "game/flow/standins/AdsMgr.h"
#include "framework/core/time/Timer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"

namespace Tambro::Game {

void SplashPanel::OnUIInit() {
    Hostrun::Fields::ResolveInto(m_BtnClose, scenit(), m_BtnClosePath);
    Hostrun::Fields::ResolveInto(m_TxtClose, scenit(), m_TxtClosePath);
    Hostrun::Fields::ResolveInto(m_AdView, scenit(), m_AdViewPath);
    if (Hostrun::Button* close = m_BtnClose.get())
        close->onClick.Add(Hostrun::Guarded(this, &SplashPanel::OnClickClose));
    if (AdVurErirView* view = m_AdView.get()) {
        view->BindAdInterface(kAdInterface);
        view->SetRetryParams(1, 2);
    }
}

void SplashPanel::OnPanelOpen(std::span<const Hostrun::Boxed> args) {
    if (!args.empty())
        if (const Ostra::Run<>* listener = args[0].TryGet<Ostra::Run<>>()) m_Listener = *listener;
    if (AdVurErirView* view = m_AdView.get()) {
        const Hostrun::RectTransform* rect = Hostrun::RectTransform::Of(view->scenit());
        // ShowAd takes the distance without its sign and in whole units: an anchored y of -420 is
        // passed as 420.
        const float y = rect ? std::fabs(rect->anchoredPosition().y) : 0;
        view->ShowAd(0, static_cast<int32_t>(y), AdPosition::Center);
    }
    if (m_CloseTimer > 0) Ostra::Timer::S()->Cancel(m_CloseTimer);
    // m_CloseDuration is both the number of ticks and the first number shown. The first tick comes
    // a second later, so the starting count is written at once below.
    m_CloseTimer = Ostra::Timer::S()->Post2Really(Ostra::Run<int>(Hostrun::Guarded(this, &SplashPanel::OnCloseTick)),
                                                  1, m_CloseDuration);
    ShowCount(std::to_string(m_CloseDuration));
}

void SplashPanel::OnCloseTick(int count) {
    // count starts at 1: with a duration of 3 the ticks give 2, 1 and 0, and the last one closes
    // the panel.
    const int32_t remaining = std::max(0, m_CloseDuration - count);
    if (remaining > 0) {
        ShowCount(std::to_string(remaining));
        return;
    }
    ShowCount("0");
    if (m_CloseTimer > 0) Ostra::Timer::S()->Cancel(m_CloseTimer);
    // Cleared before closing, so OnClose finds no timer left to cancel.
    m_CloseTimer = -1;
    OnClickClose();
}

void SplashPanel::OnClickClose() {
    CloseSelfPanel();
    // The listener is taken out before it runs, so a second click or a reopen from inside it
    // cannot call it twice.
    if (Ostra::Run<> listener = std::exchange(m_Listener, nullptr)) listener();
}

void SplashPanel::OnClose() {
    AbstractPanel::OnClose();
    if (AdVurErirView* view = m_AdView.get()) view->HideAd();
    if (m_CloseTimer > 0) Ostra::Timer::S()->Cancel(m_CloseTimer);
    m_CloseTimer = -1;
}

void SplashPanel::ShowCount(const std::string& text) {
    if (Hostrun::UiText* t = m_TxtClose.get()) t->SetText(text);
}

void SplashPanel::Read(const nlohmann::json& fields) {
    AbstractPanel::Read(fields);
    Hostrun::Fields::Read(fields, "btnClose", m_BtnClosePath);
    Hostrun::Fields::Read(fields, "txtClose", m_TxtClosePath);
    Hostrun::Fields::Read(fields, "adView", m_AdViewPath);
    Hostrun::Fields::Read(fields, "closeDuration", m_CloseDuration);
}

void SplashPanel::RemapReferences(const Hostrun::CloneMap& map) {
    Hostrun::RemapHandle(m_BtnClose, map);
    Hostrun::RemapHandle(m_TxtClose, map);
    Hostrun::RemapHandle(m_AdView, map);
}

}  // namespace Tambro::Game
