/*
 * Takes the player from the end of a battle to the home scene, crediting the reward on the way.
 * The shared base holds the reward, the collected flag and the route from a click through
 * OnCollect and the credit to GoHome; the two derived panels unpack their arguments, fill their
 * own texts and hand the reward to ShowCoins. The plain and the tripled buttons both end in
 * OnClickGet, so its flag guards every credit. GoHome starts the hide animation, and
 * OnPanelHideComplete then closes the panel.
 */
#include "game/screens/battle/ResultPanels.h"

#include "framework/core/time/CustomExtensionsTime.h"
#include "framework/ui/panels/UIMgr.h"
#include "framework/ui/toast/FloatMessage.h"
#include "game/flow/display/BigIntToShortHelper.h"
#include "game/flow/ids/UIID.h"
#include "game/flow/save/PlayerInfoMgr.h"
#include "game/flow/sceneflow/SceneLogicMgr.h"
#include "game/flow/standins/AdsMgr.h"
#include "game/screens/battle/BattleParts.h"
#include "platform/text/Text.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"
#include "services/analytics/analysis/DataAnalysisMgr.h"

namespace Tambro::Game {

using BattleParts::Part;
using BattleParts::SetText;
using BattleParts::PartScenit;
using Hostrun::Boxed;

namespace {

// Dereferenced without a check, so the player record must be loaded before one of these panels
// opens.
GameData& Record() { return *PlayerInfoMgr::data(); }

}  // namespace

// Shared ---------------------------------------------------------------------------

void AbstractResultPanel::Bind(const Hostrun::Handle<Hostrun::Button>& button, void (AbstractResultPanel::*handler)()) {
    if (Hostrun::Button* b = button.get()) b->onClick.Add(Hostrun::Guarded(this, handler));
}

void AbstractResultPanel::OnUIInit() {
    AbstractAnimPanel::OnUIInit();
    m_BtnGetWin = Part<Hostrun::Button>(*scenit(), "ObjWin/BtnGetWin");
    m_BtnGetWin3X = Part<Hostrun::Button>(*scenit(), "ObjWin/BtnGetWin3X");
    m_TxtCoin = Part<Hostrun::UiText>(*scenit(), "Coins/TxtCoin");
    Bind(m_BtnGetWin, &AbstractResultPanel::OnClickGet);
    Bind(m_BtnGetWin3X, &AbstractResultPanel::OnClickGet3X);
}

void AbstractResultPanel::OpenDependants() {
    OpenDependPanel(Ostra::EngineUI::MaskPanel, -1);
    OpenDependPanel(UIID::TopBasePanel);
}

// The number shown is also the one OnClickGet credits. Until this has run the reward is 0, and
// collecting goes straight home.
void AbstractResultPanel::ShowCoins(int32_t reward) {
    m_Reward = reward;
    SetText(m_TxtCoin, BigIntToShortHelper::BigToShortString(Ostra::BigInteger(reward), "",
                                                            BigIntToShortHelper::ShortType::ShortLine));
}

// Virtual so that the base's OnClickGet can also disable the buttons a derived panel adds.
std::vector<Hostrun::Button*> AbstractResultPanel::Buttons() const { return {m_BtnGetWin.get(), m_BtnGetWin3X.get()}; }

void AbstractResultPanel::OnClickGet() {
    if (m_Collected) return;
    // Set before anything else happens, so a second click, or a video that ends later, finds the
    // collection already taken.
    m_Collected = true;
    for (Hostrun::Button* b : Buttons())
        if (b) b->interactable = false;
    // Must come before the check for an empty reward: a won level advances the player even when
    // there are no coins to credit.
    OnCollect();
    if (m_Reward <= 0) return GoHome();
    Record().AddCoin(Ostra::BigInteger(m_Reward), false);
    Ostra::FloatMessage::S().ShowMsg(Hostrun::Text::Format("Coins +{0}", m_Reward));
    // The wait lets the coin bar finish: it starts counting after 1.4 s and counts for 0.6 s, so
    // it is done after about 2 of the 3 seconds.
    Ostra::CustomExtensions::CallWithDelay(this, Hostrun::Guarded(this, &AbstractResultPanel::GoHome), kHomeDelay);
}

void AbstractResultPanel::OnClickGet3X() {
    if (m_Collected) return;
    // The collected flag is not set here, so the plain button still works until the video calls
    // back.
    Ostra::AdsMgr::S().PlayRewardAd("OnClickGet3X",
                                    Ostra::Run<bool>(Hostrun::Guarded(this, [](AbstractResultPanel& p, bool) {
                                        // The plain button may have collected in the meantime; the
                                        // reward must then be neither tripled nor credited again.
                                        if (p.m_Collected) return;
                                        // Changes the stored reward itself, so that the credit and
                                        // the message in OnClickGet agree: 50 becomes 150 and
                                        // shows "Coins +150".
                                        p.m_Reward = BattleParts::Times(p.m_Reward, kAdFactor);
                                        p.OnClickGet();
                                    })),
                                    nullptr, "Reward0", nullptr);
}

void AbstractResultPanel::GoHome() {
    if (SceneLogicMgr* scenes = SceneLogicMgr::S()) scenes->ChangeScene(SceneEnum::Home);
    HideSelfWithAnim();
    // The level is read after OnCollect has run, so following a win it is the level the player has
    // advanced to, not the one just played.
    Ostra::AdsMgr::S().PlayInterAd("OnClickGet", Ostra::Run<bool>([](bool) {}), Record().currentLevel, "Inter0");
}

void AbstractResultPanel::OnPanelHideComplete() {
    AbstractAnimPanel::OnPanelHideComplete();
    CloseSelfPanel();
}

// A level ---------------------------------------------------------------------------

void ResultPanel::OnUIInit() {
    AbstractResultPanel::OnUIInit();
    m_BtnGetLose = Part<Hostrun::Button>(*scenit(), "ObjLose/BtnGetLose");
    m_BtnBarracks = Part<Hostrun::Button>(*scenit(), "ObjLose/BtnBarracks");
    m_ObjWin = PartScenit(*scenit(), "ObjWin");
    m_ObjLose = PartScenit(*scenit(), "ObjLose");
    // The loss button shares the common handler. Whether the level advances depends on m_IsWin,
    // not on which button was pressed.
    Bind(m_BtnGetLose, &AbstractResultPanel::OnClickGet);
    if (Hostrun::Button* b = m_BtnBarracks.get()) b->onClick.Add(Hostrun::Guarded(this, &ResultPanel::OnClickBarracks));
}

std::vector<Hostrun::Button*> ResultPanel::Buttons() const {
    return {m_BtnGetWin.get(), m_BtnGetWin3X.get(), m_BtnGetLose.get(), m_BtnBarracks.get()};
}

void ResultPanel::OnPanelOpen(std::span<const Boxed> args) {
    OpenDependants();
    // Without both arguments the panel keeps its defaults, a loss with no reward.
    if (args.size() >= 2) {
        m_IsWin = args[0].As<bool>();
        if (Hostrun::Scenit* win = m_ObjWin.get()) win->SetActive(m_IsWin);
        if (Hostrun::Scenit* lose = m_ObjLose.get()) lose->SetActive(!m_IsWin);
        ShowCoins(args[1].As<int32_t>());
    }
    // Sent on opening, before a collection can advance the level, so the event carries the level
    // just fought.
    Ostra::DataAnalysisMgr::S()->CustomEvent(m_IsWin ? "battle_victory" : "battle_defeat",
                                             Boxed(std::to_string(Record().currentLevel)));
    if (Ostra::UIMgr* ui = Ostra::UIMgr::S()) ui->ClosePanelAsUIID(UIID::TestGuidePanel);
}

void ResultPanel::OnCollect() {
    if (m_IsWin) Record().AddLevel();
}

void ResultPanel::OnClickBarracks() {
    // Checked here as well because the check inside OnClickGet would come too late to keep the
    // barracks from opening again.
    if (collected()) return;
    if (Ostra::UIMgr* ui = Ostra::UIMgr::S()) ui->OpenTopPanel(UIID::BarracksPanel);
    OnClickGet();
}

// An endless run ------------------------------------------------------------------------

void ResultEndlessPanel::OnUIInit() {
    AbstractResultPanel::OnUIInit();
    m_TxtLevel = Part<Hostrun::UiText>(*scenit(), "TxtLevel");
    m_TxtLevelHistory = Part<Hostrun::UiText>(*scenit(), "TxtLevelHistory");
}

void ResultEndlessPanel::OnPanelOpen(std::span<const Boxed> args) {
    OpenDependants();
    if (args.size() < 2) return;
    const int32_t level = args[0].As<int32_t>();
    // Recorded before the history text is filled, so a new best shows at once: reaching 12 with an
    // old best of 9 shows 12 in both texts.
    Record().SetEndlessLevel(level);
    SetText(m_TxtLevel, std::to_string(level));
    SetText(m_TxtLevelHistory, std::to_string(Record().endlessLevel));
    ShowCoins(args[1].As<int32_t>());
    Ostra::DataAnalysisMgr::S()->CustomEvent("endless_victory", Boxed(std::to_string(level)));
}

}  // namespace Tambro::Game
