/*
 * Fills a card with one soldier's table row and, for an enemy, holds the battle still while the
 * player reads it. OnPanelOpen stores the row and the kind of card; the later steps depend on
 * both. The pause starts in OnPanelShowComplete and ends in OnClickClose or, if something else
 * closes the card, in OnClose, with m_Paused recording whether it is still held. Closing the
 * unlock card of soldier 1 also starts a hint that points at the barracks' close button.
 */
#include "game/screens/battle/SoliderTipsPanel.h"

#include <functional>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/data/i18n/TDLanguage.h"
#include "framework/ui/panels/UIMgr.h"
#include "game/flow/ids/UIID.h"
#include "game/flow/tutorial/TutorialSeam.h"
#include "game/screens/battle/BattleParts.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"
#include "services/analytics/analysis/DataAnalysisMgr.h"

namespace Tambro::Game {

using BattleParts::Part;
using BattleParts::SetText;
using Hostrun::Boxed;
using Ostra::TDLanguageTable;

namespace {

// Accepts both ways of boxing a row and gives null for anything else. The result points at the
// caller's row and is kept in m_Config, so the row must outlive the panel.
const TDSoldiersConfig* RowOf(const Boxed& arg) {
    if (const auto* ref = arg.TryGet<std::reference_wrapper<const TDSoldiersConfig>>()) return &ref->get();
    if (const auto* ptr = arg.TryGet<const TDSoldiersConfig*>()) return *ptr;
    return nullptr;
}

}  // namespace

void SoliderTipsPanel::Read(const nlohmann::json& fields) {
    AbstractAnimPanel::Read(fields);
    Hostrun::Fields::Read(fields, "atlas", m_Atlas);
}

void SoliderTipsPanel::OnUIInit() {
    AbstractAnimPanel::OnUIInit();
    const Hostrun::Scenit& root = *scenit();
    m_BtnClose = Part<Hostrun::Button>(root, "BtnClose");
    m_ImgIcon = Part<Hostrun::Image>(root, "ImgIcon");
    m_TxtTitle = Part<Hostrun::UiText>(root, "Dialog/TxtTitle");
    m_TxtName = Part<Hostrun::UiText>(root, "Dialog/TxtName");
    m_TxtTips = Part<Hostrun::UiText>(root, "Dialog/TxtTips");
    m_TxtAtk = Part<Hostrun::UiText>(root, "Dialog/TxtAtk");
    m_TxtAtkSpeed = Part<Hostrun::UiText>(root, "Dialog/TxtAtkSpeed");
    m_TxtHp = Part<Hostrun::UiText>(root, "Dialog/TxtHp");
    m_TxtCost = Part<Hostrun::UiText>(root, "Dialog/TxtCost");
    if (Hostrun::Button* close = m_BtnClose.get()) close->onClick.Add(Hostrun::Guarded(this, &SoliderTipsPanel::OnClickClose));
}

void SoliderTipsPanel::OnPanelOpen(std::span<const Boxed> args) {
    OpenDependPanel(Ostra::EngineUI::MaskPanel, -1);
    if (args.empty()) return;
    m_Config = RowOf(args[0]);
    // A missing second argument means an enemy card, which is the kind that pauses the battle.
    m_IsShopUnlock = args.size() > 1 && args[1].As<bool>();
    SetText(m_TxtTitle, TDLanguageTable::GetFormat(m_IsShopUnlock ? "NEW PLAYER" : "NEW ENEMY"));
    // Without a row the title is still set, but the other texts stay as the template has them and
    // no event is sent.
    if (!m_Config) return;
    const TDSoldiersConfig& row = *m_Config;
    if (Hostrun::Image* icon = m_ImgIcon.get()) icon->SetSprite(BattleParts::Icon(m_Atlas, row.icon()));
    SetText(m_TxtName, TDLanguageTable::Get(row.name()));
    SetText(m_TxtTips, TDLanguageTable::Get(row.des()));
    SetText(m_TxtAtk, TDLanguageTable::GetFormat("atk_show", row.atk(), row.atkCount()));
    SetText(m_TxtAtkSpeed, TDLanguageTable::GetFormat("ias_show", row.showAtkSpeed()));
    SetText(m_TxtHp, TDLanguageTable::GetFormat("hp_show", row.hp()));
    SetText(m_TxtCost, TDLanguageTable::GetFormat("cost_show", row.power()));
    Ostra::DataAnalysisMgr::S()->CustomEvent("open_solider_tips_panel", Boxed(row.iD()));
}

void SoliderTipsPanel::OnPanelShowComplete() {
    AbstractAnimPanel::OnPanelShowComplete();
    if (Ostra::UIMgr* ui = Ostra::UIMgr::S()) ui->ClosePanelAsUIID(Ostra::EngineUI::FloatMessagePanel);
    if (!m_IsShopUnlock) {
        // Remembers that this card holds the pause, so that OnClose knows whether there is one to
        // release.
        m_Paused = true;
        BattleParts::PauseBattle(true);
    }
}

void SoliderTipsPanel::OnClickClose() {
    // Cleared before the hide starts, so OnClose does not release the battle a second time when
    // the animation ends.
    m_Paused = false;
    BattleParts::PauseBattle(false);
    HideSelfWithAnim();
    // Only the unlock card of soldier 1 goes on to the hint; other cards are finished here.
    if (!m_IsShopUnlock || !m_Config || m_Config->iD() != 1) return;
    // Each step of this lookup may come back empty, for instance when the barracks is not open.
    // The hint is then left out, since it would have nothing to point at.
    Ostra::AbstractPanel* barracks = Ostra::UIMgr::S() ? Ostra::UIMgr::S()->FindPanel(UIID::BarracksPanel) : nullptr;
    Hostrun::Scenit* close = barracks ? barracks->scenit()->FindPath(kBarracksClose) : nullptr;
    auto* button = close ? close->GetBehaviour<Hostrun::Button>() : nullptr;
    if (!button) return;
    // The hint gets the button's own Press as its action, so following it runs the same handlers
    // as a click on the barracks' close button.
    PopupHints::TriggerTestGuide(Ostra::Run<>(Hostrun::Guarded(button, &Hostrun::Button::Press)),
                                       {Boxed(kClickBarracksBcak), Boxed(close)});
}

void SoliderTipsPanel::OnPanelHideComplete() {
    AbstractAnimPanel::OnPanelHideComplete();
    CloseSelfPanel();
}

// The flag is cleared in the same step that tests it, so the pause is released at most once.
void SoliderTipsPanel::OnClose() {
    AbstractAnimPanel::OnClose();
    // Closed by something else while it held the battle: the battle goes on.
    if (std::exchange(m_Paused, false)) BattleParts::PauseBattle(false);
}

}  // namespace Tambro::Game
