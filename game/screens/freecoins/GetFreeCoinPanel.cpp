/*
 * Offers coins for a rewarded video and pays them once it has been watched. Opening the panel
 * brings up the mask, writes the offer and fixes the amount; the click hands that amount to the ad
 * request, whose callback pays the record, shows the toast and starts the hide. The panel closes
 * when the hide animation has ended.
 */
#include "game/screens/freecoins/GetFreeCoinPanel.h"

#include "framework/core/bigint/BigInteger.h"
#include "framework/ui/panels/UIID.h"
#include "framework/ui/toast/FloatMessage.h"
#include "game/flow/display/BigIntToShortHelper.h"
#include "game/flow/gameplay/GameplayMgr.h"
#include "game/flow/save/PlayerInfoMgr.h"
#include "game/flow/standins/AdsMgr.h"
#include "game/screens/common/ScreenParts.h"
#include "platform/text/Text.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"
#include "services/analytics/analysis/DataAnalysisMgr.h"

namespace Tambro::Game {

using namespace ScreenParts;

void GetFreeCoinPanel::OnUIInit() {
    AbstractAnimPanel::OnUIInit();
    m_BtnClose = Part<Hostrun::Button>(scenit(), "BtnClose");
    m_BtnGetCoin = Part<Hostrun::Button>(scenit(), "BtnGetCoin");
    m_TxtCoin = Part<Hostrun::UiText>(scenit(), "Coin/Text");
    // The cast lets P be deduced as AbstractAnimPanel from both arguments; with a plain `this` the
    // two deductions would disagree and the call would not compile.
    OnClick(m_BtnClose.get(), static_cast<AbstractAnimPanel*>(this), &AbstractAnimPanel::HideSelfWithAnim);
    OnClick(m_BtnGetCoin.get(), this, &GetFreeCoinPanel::OnClickGet);
}

void GetFreeCoinPanel::OnPanelOpen(std::span<const Hostrun::Boxed> /*args*/) {
    AbstractAnimPanel::OnPanelOpen({});
    OpenDependPanel(Ostra::EngineUI::MaskPanel, -1);
    SetText(m_TxtCoin.get(), BigIntToShortHelper::BigToShortString(Ostra::BigInteger(m_Reward)));
    Ostra::DataAnalysisMgr::S()->CustomEvent("open_get_coin_panel");
    // The text keeps the usual offer; the cheat build pays more.
    if (GameplayMgr* gameplay = GameplayMgr::S(); gameplay && gameplay->isCheating()) m_Reward = kCheatReward;
}

void GetFreeCoinPanel::OnClickGet() {
    // The amount is copied into the callback, so paying and the toast do not touch the panel; only
    // the hide goes through a guarded handle.
    Ostra::AdsMgr::S().PlayRewardAd(
        "OnClickGet3X",
        [hide = Hostrun::Guarded(this, &AbstractAnimPanel::HideSelfWithAnim), reward = m_Reward](bool) {
            // A reward earned is paid even when the offer went meanwhile.
            if (GameData* data = PlayerInfoMgr::data()) data->AddCoin(Ostra::BigInteger(reward), false);
            Ostra::FloatMessage::S().ShowMsg(Hostrun::Text::Format("Coins +{0}", reward));
            hide();
        },
        nullptr, "Reward0");
}

void GetFreeCoinPanel::OnPanelHideComplete() {
    AbstractAnimPanel::OnPanelHideComplete();
    CloseSelfPanel();
}

}  // namespace Tambro::Game
