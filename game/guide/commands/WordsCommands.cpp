/*
 * Opens guide panels with the command's own parameters and shows floating messages. The parameter
 * list is kept whole and copied into each open call, so the panel receives the same values the
 * command read. For the words panels, OnStart goes through Open, which MyGuideWordsCommand
 * replaces to choose between top and bottom, and OnFinish looks the panel up again by its id.
 * Without a UI manager the panel commands do nothing.
 */
#include "game/guide/commands/WordsCommands.h"

#include "framework/core/log/Log.h"
#include "framework/core/parse/Helper.h"
#include "framework/data/i18n/TDLanguage.h"
#include "framework/ui/pages/AbstractAnimPanel.h"
#include "framework/ui/panels/UIMgr.h"
#include "framework/ui/toast/FloatMessage.h"

namespace Tambro::Game {

namespace {

Ostra::UIMgr::Args ToArgs(const Ostra::ParamArray& params) { return {params.begin(), params.end()}; }

}  // namespace

// Words panels ---------------------------------------------------------------------

void WordsPanelCommand::SetParam(const Ostra::ParamArray* pv) {
    if (Ostra::NoParams(pv)) {
        Ostra::Log::w(std::string(m_ClassName) + " Init With Invalid Param.");
        return;
    }
    m_Params = *pv;
    // The first parameter serves twice: it is read here as the close flag and also stays in
    // m_Params, so the panel's arguments begin with it.
    if (const std::string* flag = Ostra::ParamText(pv, 0))
        m_NeedClose = Ostra::Helper::String2Bool(*flag);
    else
        Ostra::Log::e(std::string(m_ClassName) + ": parameter 1 is no text");
}

void WordsPanelCommand::OnStart() { Open(); }

void WordsPanelCommand::Open() {
    if (Ostra::UIMgr* ui = Ostra::UIMgr::S()) ui->OpenTopPanel(m_Panel, nullptr, ToArgs(m_Params));
}

void WordsPanelCommand::OnFinish(bool forceClean) {
    // A normal finish with the flag off leaves the panel open; a forced one hides it regardless. A
    // panel that is not found, or is no AbstractAnimPanel, is left alone.
    if (!m_NeedClose && !forceClean) return;
    Ostra::UIMgr* ui = Ostra::UIMgr::S();
    if (auto* panel = ui ? dynamic_cast<Ostra::AbstractAnimPanel*>(ui->FindPanel(m_Panel)) : nullptr)
        panel->HideSelfWithAnim();
}

void MyGuideWordsCommand::Open() {
    Ostra::UIMgr* ui = Ostra::UIMgr::S();
    if (!ui) return;
    // The fifth parameter, index 4, chooses the side. Up to four parameters mean the top; with
    // five or more the text must be exactly "Top" or "Bottom", and anything else opens no panel.
    if (m_Params.size() <= 4) {
        ui->OpenTopPanel(m_Panel, nullptr, ToArgs(m_Params));
        return;
    }
    const std::string* range = Ostra::ParamText(&m_Params, 4);
    if (range && *range == "Top")
        ui->OpenTopPanel(m_Panel, nullptr, ToArgs(m_Params));
    else if (range && *range == "Bottom")
        ui->OpenBottomPanel(m_Panel, nullptr, ToArgs(m_Params));
}

// UpgradeWeaponCommand ---------------------------------------------------------------

void UpgradeWeaponCommand::SetParam(const Ostra::ParamArray* pv) {
    if (Ostra::NoParams(pv)) {
        Ostra::Log::w("UpgradeWeaponCommand Init With Invalid Param.");
        return;
    }
    m_Params = *pv;
}

void UpgradeWeaponCommand::OnStart() {
    if (Ostra::UIMgr* ui = Ostra::UIMgr::S())
        ui->OpenTopPanel(UIID::MyGuideUpgradeButtonPanel, nullptr, ToArgs(m_Params));
}

void UpgradeWeaponCommand::OnFinish(bool /*forceClean*/) {
    // No close flag is read for this panel, so each finish closes it, forced or not.
    if (Ostra::UIMgr* ui = Ostra::UIMgr::S()) ui->ClosePanelAsUIID(UIID::MyGuideUpgradeButtonPanel);
}

// FloatWordsCommand ------------------------------------------------------------------

void FloatWordsCommand::SetParam(const Ostra::ParamArray* pv) {
    if (Ostra::NoParams(pv)) {
        Ostra::Log::w("Init With Invalid Param.");
        return;
    }
    if (const std::string* word = Ostra::ParamText(pv, 0))
        m_Word = *word;
    else
        Ostra::Log::e("FloatWordsCommand: parameter 1 is no text");
}

void FloatWordsCommand::OnStart() {
    // The parameter is a key into the language table, not the text shown. The step ends within its
    // own start and does not wait for the message to go away.
    Ostra::FloatMessage::S().ShowMsg(Ostra::TDLanguageTable::Get(m_Word));
    FinishStep();
}

}  // namespace Tambro::Game
