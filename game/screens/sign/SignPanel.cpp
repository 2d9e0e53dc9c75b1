/*
 * Shows the sign-in days and pays out a claim. The count of signed days is copied from the save
 * record at init and drives both the look of each day and the choice of reward, while the first
 * opening argument decides between viewing and claiming. A claim grants by the old count, writes
 * the record, then moves the panel's own count on and redraws just the claimed day. A delayed hide
 * follows, and its completion closes the panel.
 */
#include "game/screens/sign/SignPanel.h"

#include <string>

#include "framework/core/bigint/BigInteger.h"
#include "framework/core/time/CustomExtensionsTime.h"
#include "framework/data/i18n/TDLanguage.h"
#include "framework/ui/toast/FloatMessage.h"
#include "game/flow/save/PlayerInfoMgr.h"
#include "game/screens/common/ScreenParts.h"
#include "game/screens/common/SignInSlot.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Button.h"

namespace Tambro::Game {

namespace {

using namespace ScreenParts;

void GrantCoins(GameData& data, int32_t coins) {
    data.AddCoin(Ostra::BigInteger(coins), false);
    Ostra::FloatMessage::S().ShowMsg(Ostra::TDLanguageTable::Get("Coin") + " +" + std::to_string(coins));
}

// A null item gives null, so callers need not test the item first.
Hostrun::Scenit* Child(Hostrun::Scenit* item, const char* name) { return item ? item->FindChild(name) : nullptr; }

}  // namespace

void SignPanel::OnUIInit() {
    AbstractAnimPanel::OnUIInit();
    m_BtnGet = Part<Hostrun::Button>(scenit(), "BtnGet");
    m_BtnClose = Part<Hostrun::Button>(scenit(), "BtnClose");
    if (Hostrun::Scenit* items = Node(scenit(), "Items"))
        for (size_t i = 0; i < items->childCount(); ++i) m_SignItemList.emplace_back(items->child(i));
    OnClick(m_BtnGet.get(), this, &SignPanel::OnBtnGetCB);
    OnClick(m_BtnClose.get(), static_cast<AbstractAnimPanel*>(this), &AbstractAnimPanel::HideSelfWithAnim);
    // Read at init, not at each opening; from then on OnBtnGetCB keeps it in step with the record.
    // Without a record it stays 0.
    if (GameData* data = PlayerInfoMgr::data()) m_CurSignDay = data->curSignDay;
}

void SignPanel::OnPanelOpen(std::span<const Hostrun::Boxed> args) {
    AbstractAnimPanel::OnPanelOpen(args);
    m_LocalTimeTick = 0;
    // The ticks may arrive boxed as 32 or 64 bits, and the box has to be read as the type it
    // holds. No argument leaves 0, which means viewing.
    if (!args.empty()) m_LocalTimeTick = args[0].Is<int32_t>() ? args[0].As<int32_t>() : args[0].As<int64_t>();
    const bool claiming = m_LocalTimeTick != 0;
    // Exactly one of the two buttons is offered: a card opened for claiming has no close button
    // and leaves through the claim.
    if (m_BtnGet) Show(m_BtnGet->scenit(), claiming);
    if (m_BtnClose) Show(m_BtnClose->scenit(), !claiming);
    UpdateAllSignItemsShow();
}

void SignPanel::UpdateAllSignItemsShow() {
    for (size_t i = 0; i < m_SignItemList.size(); ++i)
        UpdateEachSignItemShow(m_SignItemList[i].get(), static_cast<int32_t>(i) + 1);
}

void SignPanel::UpdateEachSignItemShow(Hostrun::Scenit* item, int32_t n) {
    // Today's item shows both "ing" and "will".
    Show(Child(item, "old"), m_CurSignDay >= n);
    // With 3 days signed, days 1 to 3 show "old", day 4 shows "ing" and "will", and days 5 to 7
    // show "will" alone.
    Show(Child(item, "ing"), n == m_CurSignDay + 1);
    Show(Child(item, "will"), m_CurSignDay < n);
}

// Takes the count before the claim, so 0 pays for day 1. The record is dereferenced without a
// test; OnBtnGetCB has made sure that it exists.
void SignPanel::GrantReward(int32_t signedDays) {
    GameData& data = *PlayerInfoMgr::data();
    switch (signedDays) {
        case 0: GrantCoins(data, 1000); break;
        case 1: data.GetAtk50(); break;
        case 2: GrantCoins(data, 5000); break;
        case 3: data.GetHp50(); break;
        case 4: GrantCoins(data, 10000); break;
        case 5: data.Get1MoreSolider(); break;
        case 6:
            for (SolidersSaveData& entry : data.solidersDatas.saveDatas)
                if (entry.id == SolidersSaveDatas::kSignInSolider) entry.Unlock();
            ChooseSignInSolider(data.solidersDatas);
            break;
        default: break;
    }
}

void SignPanel::OnBtnGetCB() {
    GameData* data = PlayerInfoMgr::data();
    // The card is offered for claiming only while days remain.
    if (!data || m_CurSignDay >= kDays) return;
    // The card stays up until the delayed hide, and another tap in that time would claim the
    // following day as well.
    if (m_BtnGet) m_BtnGet->interactable = false;
    GrantReward(m_CurSignDay);
    data->SignToday(m_LocalTimeTick);

    ++m_CurSignDay;
    // The count has just moved on, so count - 1 is the index of the day claimed: the first claim
    // takes it from 0 to 1 and stamps item 0. The bound covers a template with fewer items than
    // days.
    if (size_t at = static_cast<size_t>(m_CurSignDay - 1); at < m_SignItemList.size()) {
        Hostrun::Scenit* item = m_SignItemList[at].get();
        Hostrun::Scenit* old = Child(item, "old");
        Hostrun::Scenit* stamp = old && old->childCount() > 0 ? old->child(0) : nullptr;
        // Shrunk to nothing before "old" becomes visible, so the stamp doesn't flash at full size
        // before it grows in.
        if (stamp) stamp->SetLocalScale({0, 0, 0});
        Show(old, true);
        Show(Child(item, "ing"), false);
        Show(Child(item, "will"), false);
        if (stamp) Hostrun::Tweens::Scale(stamp, 1, 0.3f).SetEase(Hostrun::Ease::OutBack);
    }
    // The stamp's 0.3 s tween ends well within this delay, so the player sees the finished stamp
    // before the hide starts.
    Ostra::CustomExtensions::CallWithDelay(this, Hostrun::Guarded(this, &AbstractAnimPanel::HideSelfWithAnim),
                                           kCloseDelay);
}

void SignPanel::OnPanelHideComplete() {
    AbstractAnimPanel::OnPanelHideComplete();
    CloseSelfPanel();
}

}  // namespace Tambro::Game
