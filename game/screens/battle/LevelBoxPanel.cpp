/*
 * Shows the contents of a level box and hands them out at most once per opening. OnPanelOpen
 * checks and stores the box, the show animation ends with the battle being paused, and the buttons
 * race for a single claim through Take. The winner either calls Grant, which turns the box into
 * game events or battle power, or just hides the panel. Hiding ends in CloseSelfPanel, and OnClose
 * lifts the pause.
 */
#include "game/screens/battle/LevelBoxPanel.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/core/events/EventSystem.h"
#include "framework/data/i18n/TDLanguage.h"
#include "game/battle/rules/BattleData.h"
#include "game/flow/ids/EventID.h"
#include "game/flow/standins/AdsMgr.h"
#include "game/screens/battle/BattleParts.h"
#include "platform/io/StoredSettings.h"
#include "platform/scene/Fields.h"
#include "platform/text/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"

namespace Tambro::Game {

using BattleParts::Part;
using BattleParts::SetText;
using BattleParts::Show;
using BattleParts::PartScenit;
using Hostrun::Boxed;

void LevelBoxPanel::Read(const nlohmann::json& fields) {
    AbstractAnimPanel::Read(fields);
    Hostrun::Fields::Read(fields, "atlas", m_Atlas);
}

void LevelBoxPanel::OnUIInit() {
    AbstractAnimPanel::OnUIInit();
    const Hostrun::Scenit& root = *scenit();
    // The order matters: OnPanelOpen shows the entry at index kind - 1, so these must follow the
    // numbering of LevelBoxType.
    m_Trans = {PartScenit(root, "Groups/Power"), PartScenit(root, "Groups/TryUse"), PartScenit(root, "Groups/Assist")};
    m_BtnGet = Part<Hostrun::Button>(root, "BtnGet");
    m_BtnAds = Part<Hostrun::Button>(root, "BtnAds");
    m_BtnFirstGet = Part<Hostrun::Button>(root, "BtnFirstGet");
    m_BtnBack = Part<Hostrun::Button>(root, "BtnBack");
    m_TextPowerNum = Part<Hostrun::UiText>(root, "Groups/Power/TextNum");
    m_TextSoliderNum = Part<Hostrun::UiText>(root, "Groups/Assist/TextNum");
    m_ImgIcon = Part<Hostrun::Image>(root, "Groups/TryUse/ImgIcon");
    m_ImgIcon2 = Part<Hostrun::Image>(root, "Groups/Assist/ImgIcon");
    m_TextBtnAd = Part<Hostrun::UiText>(root, "BtnAds/Text");
    auto bind = [this](const Hostrun::Handle<Hostrun::Button>& button, void (LevelBoxPanel::*handler)()) {
        if (Hostrun::Button* b = button.get()) b->onClick.Add(Hostrun::Guarded(this, handler));
    };
    bind(m_BtnFirstGet, &LevelBoxPanel::OnBtnFirstGetCB);
    bind(m_BtnGet, &LevelBoxPanel::OnBtnGetCB);
    bind(m_BtnAds, &LevelBoxPanel::OnBtnAdsCB);
    bind(m_BtnBack, &LevelBoxPanel::OnBtnBackCB);
}

void LevelBoxPanel::OnPanelOpen(std::span<const Boxed> args) {
    OpenDependPanel(Ostra::EngineUI::MaskPanel, -1);
    const LevelBoxInfo* info = args.empty() ? nullptr : args[0].TryGet<LevelBoxInfo>();
    // A missing box gives kind 0, which the range check below refuses along with unknown kinds.
    const int32_t kind = info ? static_cast<int32_t>(info->type) : 0;
    if (!info || kind < 1 || kind > static_cast<int32_t>(m_Trans.size())) {
        Ostra::Log::e("LevelBoxPanel: opened without a box of a kind it offers");
        CloseSelfPanel();
        return;
    }
    m_Info = *info;
    m_Taken = false;
    // Switches the other groups off as well, so nothing stays from an earlier box. Kind 2 leaves
    // just index 1, "Groups/TryUse", active.
    for (size_t i = 0; i < m_Trans.size(); ++i)
        if (Hostrun::Scenit* group = m_Trans[i].get()) group->SetActive(static_cast<int32_t>(i) == kind - 1);
    const std::string get = Ostra::TDLanguageTable::Get("get");
    const std::string picture = "soldier" + std::to_string(m_Info.soliderId);
    switch (m_Info.type) {
        case LevelBoxType::TryUse: {
            // Without the stored key the trial is offered free through the first-get button; once
            // the key exists, it takes the video button. OnClose writes the key. The other kinds
            // do not touch the buttons' visibility.
            const bool got = Hostrun::StoredSettings::HasKey(kGotKey);
            Show(m_BtnAds, got);
            Show(m_BtnFirstGet, !got);
            Show(m_BtnGet, false);
            if (Hostrun::Image* icon = m_ImgIcon.get()) icon->SetSprite(BattleParts::Icon(m_Atlas, picture));
            SetText(m_TextBtnAd, get);
            break;
        }
        case LevelBoxType::AssistsArmy:
            if (Hostrun::Image* icon = m_ImgIcon2.get()) icon->SetSprite(BattleParts::Icon(m_Atlas, picture));
            SetText(m_TextSoliderNum, "X" + std::to_string(m_Info.num));
            // The "X3" is fixed text, while the amount granted by the video comes from kAdFactor,
            // so the two have to be changed together.
            SetText(m_TextBtnAd, get + "X3");
            break;
        default:
            SetText(m_TextPowerNum, "X" + std::to_string(m_Info.num));
            SetText(m_TextBtnAd, get + "X3");
            break;
    }
}

void LevelBoxPanel::OnPanelShowComplete() {
    AbstractAnimPanel::OnPanelShowComplete();
    // Remembers that this panel made the pause. If it closes before the show animation has
    // finished, OnClose has nothing to lift.
    m_Paused = true;
    BattleParts::PauseBattle(true);
}

// True for the first caller after OnPanelOpen and false for later ones, since the exchange returns
// the old value while setting the flag. This keeps a double click, or a click followed by a
// video's answer, from granting twice.
bool LevelBoxPanel::Take() { return !std::exchange(m_Taken, true); }

// Call it after winning Take, as it does not check the claim itself. `factor` multiplies soldiers
// and power; a trial has no amount and depends on `trialGranted` alone.
void LevelBoxPanel::Grant(int32_t factor, bool trialGranted) {
    auto& bus = Ostra::EventSystem::S();
    switch (m_Info.type) {
        case LevelBoxType::AssistsArmy:
            bus.Send(EventID::OnCreateAssistSolider,
                     {Boxed(m_Info.soliderId), Boxed(BattleParts::Times(m_Info.num, factor))});
            break;
        case LevelBoxType::TryUse:
            if (trialGranted) bus.Send(EventID::OnTrialSolider, {Boxed(m_Info.soliderId)});
            break;
        case LevelBoxType::Power: {
            // Without a running battle the power is dropped, but the box still closes as usual.
            if (BattleData* battle = BattleParts::RunningBattle()) {
                // The setter keeps it within the battle's maximum.
                const int64_t sum = static_cast<int64_t>(battle->power()) + BattleParts::Times(m_Info.num, factor);
                // The sum is built in 64 bits and clamped before narrowing: a power of 2147483647
                // plus 10 becomes 2147483647 again instead of wrapping to a negative number.
                battle->power(static_cast<int32_t>(
                    std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
            }
            break;
        }
        default:
            break;
    }
    // GamingPanel hides its box button on this event, so a box that was handed out cannot be
    // opened again from there.
    bus.Send(EventID::OnCloseLevelBox);
    HideSelfWithAnim();
}

void LevelBoxPanel::OnBtnGetCB() {
    if (Take()) Grant(1, false);
}

void LevelBoxPanel::OnBtnFirstGetCB() {
    if (Take()) Grant(1, true);
}

void LevelBoxPanel::OnBtnAdsCB() {
    // Looks at the claim without taking it. It is taken in the reward callback, so until that runs
    // the other buttons keep working, and if one of them wins, the callback grants nothing.
    if (m_Taken) return;
    const std::string tag = "LevelBox_" + std::to_string(static_cast<int32_t>(m_Info.type));
    Ostra::AdsMgr::S().PlayRewardAd(tag, Ostra::Run<bool>(Hostrun::Guarded(this, [](LevelBoxPanel& p, bool) {
                                        if (p.Take()) p.Grant(kAdFactor, true);
                                    })),
                                    nullptr, "Reward0", nullptr);
}

void LevelBoxPanel::OnBtnBackCB() {
    // Sends no OnCloseLevelBox, so the box button stays on the battle screen and the box can be
    // opened again later.
    if (Take()) HideSelfWithAnim();
}

void LevelBoxPanel::OnPanelHideComplete() {
    AbstractAnimPanel::OnPanelHideComplete();
    // Closing waits for the hide animation, as does the resuming of the battle in OnClose.
    CloseSelfPanel();
}

void LevelBoxPanel::OnClose() {
    AbstractAnimPanel::OnClose();
    // Lifts just a pause made by this panel, and clears the flag so that it is lifted once.
    if (std::exchange(m_Paused, false)) BattleParts::PauseBattle(false);
    // Written on closing, whichever button led here, so the next trial box asks for a video.
    if (m_Info.type == LevelBoxType::TryUse) Hostrun::StoredSettings::SetInt(kGotKey, 1);
}

}  // namespace Tambro::Game
