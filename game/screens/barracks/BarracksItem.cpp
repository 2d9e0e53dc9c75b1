/*
 * Runs one soldier's card in the barracks: it shows what is still needed to unlock the soldier,
 * and on a click chooses the soldier or tries to unlock it. Init stores the id, finds the card's
 * parts, draws the locked rule and binds the click. The save entry and the config row are looked
 * up again by id for each action, so the card holds no copy of them. A successful unlock changes
 * the entry first, then sends the choose event, and RefreshUI hides the unlock parts. Soldiers 1
 * to 3 can also request a popup hint whose callback is the same click handler.
 */
#include "game/screens/barracks/BarracksItem.h"

#include "framework/core/bigint/BigInteger.h"
#include "framework/core/events/EventSystem.h"
#include "framework/data/i18n/TDLanguage.h"
#include "framework/ui/toast/FloatMessage.h"
#include "game/flow/display/BigIntToShortHelper.h"
#include "game/flow/gameplay/GameplayMgr.h"
#include "game/flow/ids/EventID.h"
#include "game/flow/save/PlayerInfoMgr.h"
#include "game/flow/standins/AdsMgr.h"
#include "game/flow/tables/TDSoldiersConfig.h"
#include "game/flow/tables/TDStage.h"
#include "game/flow/tutorial/TutorialSeam.h"
#include "game/screens/common/ScreenParts.h"
#include "platform/text/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"

namespace Tambro::Game {

namespace {

using namespace ScreenParts;

// These values are compared with the config row's unlockType(), so they must agree with the table.
// ShowLockedRule also uses kLevels and kEndless as the ends of a range, so the order matters.
enum UnlockType : int32_t { kVideos = 0, kLevels = 1, kCoins = 2, kPlayDays = 3, kEndless = 4 };

void Toast(std::string_view key) { Ostra::FloatMessage::S().ShowMsg(Ostra::TDLanguageTable::Get(key)); }

void Choose(int32_t id) { Ostra::EventSystem::S().Send(EventID::OnChooseBarracksItem, {Hostrun::Boxed(id)}); }

}  // namespace

// Null when there is no player record, so callers check the result before using it.
SolidersSaveData* BarracksItem::data() const {
    GameData* record = PlayerInfoMgr::data();
    return record ? record->solidersDatas.GetData(m_SoliderId) : nullptr;
}

const TDSoldiersConfig* BarracksItem::config() const { return TDSoldiersConfigTable::GetData(m_SoliderId); }

void BarracksItem::Init(int32_t soliderId) {
    // Has to come first: data() and config() both look up by this id, and the steps below use
    // them.
    m_SoliderId = soliderId;
    Hostrun::Scenit* root = scenit();
    m_BtnChoose = root->GetBehaviour<Hostrun::Button>();
    m_ImgIcon = Part<Hostrun::Image>(root, "Icon");
    m_TxtProgress = Part<Hostrun::UiText>(root, "Progress");
    m_ObjAds = Node(root, "Ads");
    m_TxtAdProgress = Part<Hostrun::UiText>(root, "Ads/Text");
    m_ObjCoin = Node(root, "Coin");
    m_TxtCoin = Part<Hostrun::UiText>(root, "Coin/Text");
    m_ObjRedDot = Node(root, "RedDot");

    const TDSoldiersConfig* row = config();
    if (row) ShowSprite(m_ImgIcon.get(), SoldierIcon(row->icon()));
    // The rule is drawn for locked soldiers only. For an unlocked one the RefreshUI call that
    // follows hides the same parts.
    if (SolidersSaveData* entry = data(); entry && !entry->isUnlock) ShowLockedRule();
    RefreshUI();
    OnClick(m_BtnChoose.get(), this, &BarracksItem::OnClickChoose);
    StartRoutine(StartGuide());
}

// Picks the part of the card that fits the unlock type: videos use the Ads node, coins the Coin
// node, and levels, days and endless share the Progress text. Nothing changes if the row, the
// entry or the record is missing.
void BarracksItem::ShowLockedRule() {
    const TDSoldiersConfig* row = config();
    SolidersSaveData* entry = data();
    GameData* record = PlayerInfoMgr::data();
    if (!row || !entry || !record) return;
    const int32_t progress = row->unlockProgress();
    const int32_t type = row->unlockType();
    if (type == kVideos) {
        Show(m_ObjAds.get(), true);
        Show(m_ObjCoin.get(), false);
        if (m_TxtProgress) Show(m_TxtProgress->scenit(), false);
        // With 1 video counted and 3 needed this reads "1/3". RefreshUI writes the same text again
        // after a video.
        SetText(m_TxtAdProgress.get(), Hostrun::Text::Format("{0}/{1}", entry->adsCount, progress));
        return;
    }
    // A type outside the enum leaves the card's nodes as they are.
    if (type < kLevels || type > kEndless) return;
    Show(m_ObjAds.get(), false);
    Show(m_ObjCoin.get(), type == kCoins);
    if (m_TxtProgress) Show(m_TxtProgress->scenit(), type != kCoins);
    const TDStage* stage = TDStageTable::GetData(record->curStage);
    // Without a stage row the offset is 0, so levels are shown by their full numbers.
    const int32_t stageLevel = stage ? stage->level() : 0;
    switch (type) {
        case kLevels:
            // Both numbers are counted from the stage's level. With currentLevel 13, a stage level
            // of 10 and a progress of 15, the text receives 2 and 5.
            SetText(m_TxtProgress.get(), Ostra::TDLanguageTable::GetFormat("unlock_progress_level",
                                                                            record->currentLevel - stageLevel - 1,
                                                                            progress - stageLevel));
            break;
        case kCoins:
            SetText(m_TxtCoin.get(), BigIntToShortHelper::BigToShortString(Ostra::BigInteger(progress)));
            break;
        case kPlayDays:
            SetText(m_TxtProgress.get(),
                    Ostra::TDLanguageTable::GetFormat("unlock_progress_days", record->playDays, progress));
            break;
        case kEndless:
            // The current endless level is not counted: at endlessLevel 6 with 10 needed, the text
            // receives 5 and 10.
            SetText(m_TxtProgress.get(), Ostra::TDLanguageTable::GetFormat("unlock_progress_endless",
                                                                            record->endlessLevel - 1, progress));
            break;
        default: break;
    }
    // The same check decides a click for levels, days and endless, so for those the dot shows when
    // a click would unlock.
    Show(m_ObjRedDot.get(), GameplayMgr::S()->IsSoliderCanUnlock(m_SoliderId));
}

// For a locked card only the video count is written again; the other rules keep the text that
// ShowLockedRule gave them.
void BarracksItem::RefreshUI() {
    SolidersSaveData* entry = data();
    if (!entry) return;
    if (entry->isUnlock) {
        Show(m_ObjAds.get(), false);
        Show(m_ObjCoin.get(), false);
        if (m_TxtProgress) Show(m_TxtProgress->scenit(), false);
        Show(m_ObjRedDot.get(), false);
        return;
    }
    const TDSoldiersConfig* row = config();
    if (row && row->unlockType() == kVideos)
        SetText(m_TxtAdProgress.get(), Hostrun::Text::Format("{0}/{1}", entry->adsCount, row->unlockProgress()));
}

// The entry is unlocked before the event goes out, so a receiver that reads the record finds the
// soldier unlocked.
void BarracksItem::Unlock(SolidersSaveData& entry) {
    entry.Unlock();
    Choose(m_SoliderId);
}

// Runs for a click on the card and also as the callback of its popup hint, so both have the same
// effect.
void BarracksItem::OnClickChoose() {
    SolidersSaveData* entry = data();
    const TDSoldiersConfig* row = config();
    GameData* record = PlayerInfoMgr::data();
    if (!entry || !row || !record) return;
    if (entry->isUnlock) {
        Choose(m_SoliderId);
        return;
    }
    switch (row->unlockType()) {
        case kVideos: {
            // Copied so that the ad callback can work on the record without reaching through the
            // card.
            const int32_t id = m_SoliderId;
            Ostra::AdsMgr::S().PlayRewardAd(
                "UnlockSolider",
                [refresh = Hostrun::Guarded(this, &BarracksItem::RefreshUI), id](bool) {
                    // The record counts the video even when the card went meanwhile.
                    GameData* data = PlayerInfoMgr::data();
                    // Looked up again, not captured from the click, because the callback may run
                    // later, when the earlier pointers may no longer hold.
                    SolidersSaveData* watched = data ? data->solidersDatas.GetData(id) : nullptr;
                    const TDSoldiersConfig* rule = TDSoldiersConfigTable::GetData(id);
                    // Stops a soldier that was unlocked in the meantime from being counted,
                    // unlocked and chosen a second time.
                    if (!watched || !rule || watched->isUnlock) return;
                    // Counted before the comparison, so the video just watched can be the one that
                    // reaches the goal.
                    watched->AddAdsCount();
                    if (watched->adsCount >= rule->unlockProgress()) {
                        watched->Unlock();
                        Choose(id);
                    }
                    // The one step here that touches the card, which is why it goes through the
                    // guarded binding while the rest uses the id.
                    refresh();
                },
                nullptr, "Reward0");
            break;
        }
        case kLevels:
        case kPlayDays:
        case kEndless:
            if (GameplayMgr::S()->IsSoliderCanUnlock(m_SoliderId)) Unlock(*entry);
            else Toast("tips_ready");
            break;
        case kCoins:
            // The result of UseCoin decides: true unlocks the soldier, false shows the coin
            // message and leaves the entry locked.
            if (record->UseCoin(Ostra::BigInteger(row->unlockProgress()))) Unlock(*entry);
            else Toast("tips_coin");
            break;
        default: break;
    }
    // After an unlock in the switch this hides the price, progress and dot. The video case
    // refreshes again from its own callback.
    RefreshUI();
}

// Waits kGuideDelay seconds, then requests hint 10 for soldier 1 or hint 15 for soldier 2. For
// other ids the hint stays at -1 and the routine ends without a request.
Hostrun::Routine BarracksItem::StartGuide() {
    co_await Hostrun::WaitSeconds(kGuideDelay);
    int32_t hint = -1;
    if (m_SoliderId == 1) hint = 10;       // ClickSolider1
    else if (m_SoliderId == 2) hint = 15;  // ClickSolider2
    if (hint >= 0) RequestHint(hint);
}

// Requests at once, without StartGuide's wait, and does nothing for ids other than 3.
void BarracksItem::StartGuide1() {
    if (m_SoliderId == 3) RequestHint(20);  // ClickSolider3
}

// The arguments go in a fixed order, the hint id and then this card's node. The callback is
// guarded because the hint may outlast the card.
void BarracksItem::RequestHint(int32_t hint) {
    PopupHints::TriggerTestGuide(Hostrun::Guarded(this, &BarracksItem::OnClickChoose),
                                       {Hostrun::Boxed(hint), Hostrun::Boxed(scenit())});
}

}  // namespace Tambro::Game
