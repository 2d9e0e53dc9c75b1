/*
 * Runs the home screen. `OnUIInit` collects the template's parts and binds the buttons;
 * `OnPanelOpen` fills them from the save record, then either sends a new player straight to battle
 * or asks for hints, animates the stage progress and checks the daily sign-in. Purchases with
 * coins pay first, then raise the level and refresh the labels. The bar's last value is kept in
 * GameplayMgr, so each opening animates from where the previous one ended. The sign-in time is
 * read on the worker thread and handled on the main thread, through a guarded callback that does
 * nothing once the panel is gone.
 */
#include "game/screens/home/HomePanel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>

#include "framework/core/bigint/BigInteger.h"
#include "framework/core/threads/ThreadMgr.h"
#include "framework/data/i18n/TDLanguage.h"
#include "framework/ui/toast/FloatMessage.h"
#include "game/flow/display/BigIntToShortHelper.h"
#include "game/flow/gameplay/GameplayMgr.h"
#include "game/flow/ids/EventID.h"
#include "game/flow/ids/UIID.h"
#include "game/flow/net/TimeUtil.h"
#include "game/flow/save/PlayerInfoMgr.h"
#include "game/flow/sceneflow/SceneLogicMgr.h"
#include "game/flow/standins/AdsMgr.h"
#include "game/flow/tables/TDStage.h"
#include "game/flow/tutorial/TutorialSeam.h"
#include "game/screens/common/Ladders.h"
#include "game/screens/common/ScreenParts.h"
#include "game/screens/common/SignInSlot.h"
#include "platform/scene/Fields.h"
#include "platform/text/DateTime.h"
#include "platform/text/Text.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiText.h"
#include "services/analytics/analysis/DataAnalysisMgr.h"

namespace Tambro::Game {

namespace {

using namespace ScreenParts;
using Hostrun::Boxed;

GameData* Record() { return PlayerInfoMgr::data(); }

// The Level of the record's stage (L); 0 for a stage the table lacks.
int32_t StageLevel(const GameData& data) {
    const TDStage* stage = TDStageTable::GetData(data.curStage);
    return stage ? stage->level() : 0;
}

void Toast(std::string_view key) { Ostra::FloatMessage::S().ShowMsg(Ostra::TDLanguageTable::Get(key)); }

void Event(std::string_view name) { Ostra::DataAnalysisMgr::S()->CustomEvent(name); }

bool TestingOrCheating() {
    GameplayMgr* gameplay = GameplayMgr::S();
    return gameplay && (gameplay->isTesting() || gameplay->isCheating());
}

// Where a popup hint of the home screen points and what its tap does.
enum class HintTarget { Start, Barracks, Count, Endless };

// Both ends of the level range are included, so {1, 1} means level 1 alone.
struct HintRule {
    int32_t hintId;
    int32_t fromLevel, toLevel;  // current levels it is asked at
    HintTarget target;
};

// An open upper end; together with INT32_MIN as the lower end it makes a rule that matches at
// every level.
constexpr int32_t kAnyLevel = INT32_MAX;

// In the order they are asked for.
constexpr HintRule kHints[] = {
    {23, 1, 1, HintTarget::Start},             // PassLevel0
    {24, 2, 2, HintTarget::Start},             // PassLevel1
    {9, 3, kAnyLevel, HintTarget::Barracks},   // PassLevel2
    {14, 4, kAnyLevel, HintTarget::Barracks},  // PassLevel4
    {16, 5, kAnyLevel, HintTarget::Count},     // ClickUpgrade
    {18, 6, kAnyLevel, HintTarget::Barracks},  // PassLevel6
    {21, 21, kAnyLevel, HintTarget::Endless},  // PassLevel10
    {12, INT32_MIN, kAnyLevel, HintTarget::Start},  // ClickStartLevel
};

// Children are numbered from 1 and the list from 0, so marker n is at index n - 1. A child that is
// not found still takes its place in the list, which keeps the later ones at their right index.
std::vector<Hostrun::Handle<Hostrun::Scenit>> Children(Hostrun::Scenit* root, std::string_view prefix, int count) {
    std::vector<Hostrun::Handle<Hostrun::Scenit>> out;
    for (int i = 1; i <= count; ++i) out.emplace_back(Node(root, std::string(prefix) + std::to_string(i)));
    return out;
}

// Null for an index outside the list, negative ones included, so a stage number of 0 turned into
// index -1 is harmless to callers that accept null.
Hostrun::Scenit* At(const std::vector<Hostrun::Handle<Hostrun::Scenit>>& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].get() : nullptr;
}

void MoveTo(Hostrun::Scenit* part, Hostrun::Scenit* anchor) {
    if (part && anchor) part->SetPosition(anchor->position());
}

}  // namespace

void HomePanel::OnUIInit() {
    AbstractAnimPanel::OnUIInit();
    Hostrun::Scenit* root = scenit();
    m_TxtLevel = Part<Hostrun::UiText>(root, "Level");
    m_ProgressBarStage = Part<Hostrun::Image>(root, "Stage/Bar");
    m_ProgressValueStage = Part<Hostrun::UiText>(root, "Stage/Bar/Value");
    m_ObjStageAnimList = Children(root, "Stage/Markers/Center", 4);
    m_ObjStageAnimListL = Children(root, "Stage/Markers/Left", 4);
    m_PosL = Node(root, "Stage/PosL");
    m_PosR = Node(root, "Stage/PosR");
    m_PosL2 = Node(root, "Stage/PosL2");
    m_TextTip = Part<Hostrun::UiText>(root, "Stage/Tip/Text");
    m_TransBasement = Node(root, "Basement");
    m_ObjUpgradeFx1 = Node(root, "Fx/Up2");
    m_ObjUpgradeFx2 = Node(root, "Fx/Up3");
    m_ObjUpgradeFx3 = Node(root, "Fx/Up4");
    // The three upgrade rows use the same child names under different prefixes, so one loop fills
    // all three structs.
    for (auto [upgrade, path] : {std::pair{&m_Atk, "Upgrades/Atk/"}, std::pair{&m_Hp, "Upgrades/Hp/"},
                                 std::pair{&m_Count, "Upgrades/Count/"}}) {
        const std::string at(path);
        upgrade->level = Part<Hostrun::UiText>(root, at + "Level");
        upgrade->button = Part<Hostrun::Button>(root, at + "Button");
        upgrade->price = Part<Hostrun::UiText>(root, at + "Button/Price");
    }
    m_ObjCountCoin = Node(root, "Upgrades/Count/Button/Coin");
    m_ObjCountAds = Node(root, "Upgrades/Count/Button/Ads");
    m_BtnStart = Part<Hostrun::Button>(root, "BtnStart");
    m_BtnEndless = Part<Hostrun::Button>(root, "BtnEndless");
    m_ObjEndlessLock = Node(root, "BtnEndless/Lock");
    m_BtnBarracks = Part<Hostrun::Button>(root, "BtnBarracks");
    m_ObjRedDot = Node(root, "BtnBarracks/RedDot");
    m_BtnGetCoin = Part<Hostrun::Button>(root, "BtnGetCoin");
    m_BtnSign = Part<Hostrun::Button>(root, "BtnSign");
    m_btnCheat = Part<Hostrun::Button>(root, "BtnCheat");
    m_InputCheat = Part<Hostrun::UiText>(root, "InputCheat");

    OnClick(m_BtnStart.get(), this, &HomePanel::OnClickStart);
    OnClick(m_BtnEndless.get(), this, &HomePanel::OnClickEndless);
    OnClick(m_BtnBarracks.get(), this, &HomePanel::OnClickBarracks);
    OnClick(m_Atk.button.get(), this, &HomePanel::OnClickUpgradeAtk);
    OnClick(m_Hp.button.get(), this, &HomePanel::OnClickUpgradeHp);
    OnClick(m_Count.button.get(), this, &HomePanel::OnClickUpgradeCount);
    OnClick(m_BtnGetCoin.get(), this, &HomePanel::OnClickGetCoin);
    OnClick(m_BtnSign.get(), this, &HomePanel::OnClickSign);
}

// May run several times for one panel, unlike the set-up. The labels are filled before the
// new-player branch; what follows that branch relies on the record checked at the top.
void HomePanel::OnPanelOpen(std::span<const Boxed> args) {
    AbstractAnimPanel::OnPanelOpen(args);
    OpenDependPanel(UIID::TopBasePanel);
    GameData* data = Record();
    if (!data) return;

    // m_CheatBound keeps a reopened panel from adding the handler again: two handlers would switch
    // the field on and straight off in one click.
    if (TestingOrCheating() && m_btnCheat && !m_CheatBound) {
        // The developer's level jump: the button shows and hides the field.
        m_CheatBound = true;
        Show(m_btnCheat->scenit(), true);
        m_btnCheat->onClick.Add([input = Hostrun::Handle<Hostrun::UiText>(m_InputCheat)] {
            if (Hostrun::UiText* text = input.get()) text->scenit()->SetActive(!text->scenit()->activeSelf());
        });
    }
    // The level is shown counted within its stage: level 13 in a stage whose Level is 10 reads as
    // 3.
    SetText(m_TxtLevel.get(), Ostra::TDLanguageTable::GetFormat("level", data->currentLevel - StageLevel(*data)));
    Show(m_ObjEndlessLock.get(), data->currentLevel <= kEndlessLockedUpTo);

    UpdateUpgradeInfo();
    RegisterEvent(EventID::OnUpdatePropInfo, Ostra::OnEvent::Bind<&HomePanel::OnUpdatePropInfo>(this));

    // A new player leaves for the normal battle at once, so hints, the stage animation and the
    // sign-in check are all skipped on this opening.
    if (data->isNewPlayer) {
        ChangeToBattle(false);
        return;
    }
    RequestHints();
    UpdateStageProgressShow();
    Show(m_ObjRedDot.get(), GameplayMgr::S()->HasSoliderCanUnlock());
    CheckSign();
    KeepSignInSolider();
}

void HomePanel::OnPanelHideComplete() {
    AbstractAnimPanel::OnPanelHideComplete();
    CloseSelfPanel();
}

// The event's key and arguments are not needed, because the red dot is worked out afresh from the
// current state.
void HomePanel::OnUpdatePropInfo(int32_t /*key*/, std::span<const Boxed> /*args*/) {
    Show(m_ObjRedDot.get(), GameplayMgr::S()->HasSoliderCanUnlock());
}

// Asks for each hint whose range holds the current level, in table order. At level 1 that is 23
// and then 12; at level 5 it is 9, 14, 16 and 12. The record must exist, which `OnPanelOpen` has
// checked.
void HomePanel::RequestHints() {
    const int32_t level = Record()->currentLevel;
    // Wraps a member so that a tap on a hint does nothing once the panel has gone.
    auto member = [this](void (HomePanel::*action)()) { return Ostra::Run<>(Hostrun::Guarded(this, action)); };
    for (const HintRule& rule : kHints) {
        if (level < rule.fromLevel || level > rule.toLevel) continue;
        Hostrun::Button* target = nullptr;
        Ostra::Run<> callback;
        switch (rule.target) {
            case HintTarget::Start:
                target = m_BtnStart.get();
                callback = member(&HomePanel::OnClickStart);
                break;
            case HintTarget::Barracks:
                target = m_BtnBarracks.get();
                callback = member(&HomePanel::OnClickBarracks);
                break;
            case HintTarget::Endless:
                target = m_BtnEndless.get();
                callback = member(&HomePanel::OnClickEndless);
                break;
            case HintTarget::Count: {
                target = m_Count.button.get();
                const auto price = Ladders::NextPrice<TDUpgradeMaxConfigTable>(Record()->countLevel);
                // The callback stays empty at the maximum level and when the price is -1, so a tap
                // on this hint never starts a video.
                if (price && *price != -1) callback = member(&HomePanel::OnClickUpgradeCount);
                break;
            }
        }
        PopupHints::TriggerTestGuide(callback, {Boxed(rule.hintId), Boxed(target ? target->scenit() : nullptr)});
    }
}

// Runs on each full opening, which is cheap to repeat: a list that already has the soldier at
// index 4 or later is left as it is. Outside a testing build the soldier must have been unlocked
// first.
void HomePanel::KeepSignInSolider() {
    SolidersSaveDatas& soliders = Record()->solidersDatas;
    if (GameplayMgr::S()->isTesting()) {
        // A testing build unlocks the soldier in the record itself, not only for this screen.
        for (SolidersSaveData& entry : soliders.saveDatas)
            if (entry.id == SolidersSaveDatas::kSignInSolider) entry.Unlock();
        ChooseSignInSolider(soliders);
        return;
    }
    for (const SolidersSaveData& entry : soliders.saveDatas)
        if (entry.id == SolidersSaveDatas::kSignInSolider && entry.isUnlock) ChooseSignInSolider(soliders);
}

void HomePanel::UpdateUpgradeInfo() {
    GameData* data = Record();
    if (!data) return;
    // Writes one row and returns whether it still has a next level; at the maximum the level stays
    // visible and the button is hidden.
    auto show = [](const Upgrade& u, int32_t level, std::optional<int32_t> price) {
        SetText(u.level.get(), Hostrun::Text::Format("LV.{0}", level));
        if (!price) {
            if (u.button) Show(u.button->scenit(), false);
            return false;
        }
        SetText(u.price.get(), BigIntToShortHelper::BigToShortString(Ostra::BigInteger(*price)));
        return true;
    };
    show(m_Atk, data->atkLevel, Ladders::NextPrice<TDUpgradeAtkConfigTable>(data->atkLevel));
    show(m_Hp, data->hpLevel, Ladders::NextPrice<TDUpgradeHpConfigTable>(data->hpLevel));
    const auto count = Ladders::NextPrice<TDUpgradeMaxConfigTable>(data->countLevel);
    // A price of -1 means the next level is earned with a video, so exactly one of the coin and
    // video icons is switched on. At the maximum neither is touched, since both sit under the
    // hidden button.
    if (show(m_Count, data->countLevel, count)) {
        Show(m_ObjCountCoin.get(), *count != -1);
        Show(m_ObjCountAds.get(), *count == -1);
    }
}

// True only when `UseCoin` accepted the price; otherwise the player is told and the caller must
// not hand anything over.
bool HomePanel::Pay(int32_t price) {
    if (Record()->UseCoin(Ostra::BigInteger(price))) return true;
    Toast("tips_coin");
    return false;
}

// Shared by the coin purchases. `level` must be the record's current level on the same ladder that
// `raise` advances, or the price paid would belong to another row. The level goes up only after
// the payment succeeded, and the labels are refreshed after that so they show the new level and
// its next price. False at the maximum or when the coins fall short.
template <class Ladder>
bool HomePanel::BuyNextLevel(int32_t level, void (GameData::*raise)(), std::string_view event) {
    const auto price = Ladders::NextPrice<Ladder>(level);
    if (!price || !Pay(*price)) return false;
    (Record()->*raise)();
    UpdateUpgradeInfo();
    Event(event);
    return true;
}

void HomePanel::OnClickUpgradeAtk() {
    BuyNextLevel<TDUpgradeAtkConfigTable>(Record()->atkLevel, &GameData::AddAtkLevel, "upgrade_atk");
}

void HomePanel::OnClickUpgradeHp() {
    BuyNextLevel<TDUpgradeHpConfigTable>(Record()->hpLevel, &GameData::AddHpLevel, "upgrade_hp");
}

void HomePanel::OnClickUpgradeCount() {
    const auto price = Ladders::NextPrice<TDUpgradeMaxConfigTable>(Record()->countLevel);
    if (!price) return;
    // The -1 has to be caught before `BuyNextLevel`, which would pass it to `Pay` as if it were an
    // amount of coins.
    if (*price != -1) {
        BuyNextLevel<TDUpgradeMaxConfigTable>(Record()->countLevel, &GameData::AddCountLevel, "upgrade_max_solider");
        return;
    }
    // The refresh comes last in the callback, after the level has been raised, so that the row
    // shows the new level; the part before it works on the record and needs no panel.
    Ostra::AdsMgr::S().PlayRewardAd(
        "upgrade_max_solider",
        [update = Hostrun::Guarded(this, &HomePanel::UpdateUpgradeInfo)](bool) {
            // The record gains the level even when the screen went meanwhile.
            if (GameData* data = Record()) data->AddCountLevel();
            Event("upgrade_max_solider_ads");
            update();
        },
        nullptr, "Reward0");
}

// Empty slots hold -1, so a list made only of those counts as no choice, and so does an empty
// list.
bool HomePanel::HasChosenSolider() const {
    const std::vector<int32_t>& slots = Record()->solidersDatas.chooseSoliders;
    return std::any_of(slots.begin(), slots.end(), [](int32_t id) { return id != -1; });
}

void HomePanel::ChangeToBattle(bool isEndless) {
    // Set before the change is asked for, so that a network time arriving late does not open the
    // sign-in panel over the departing screen; `OnNetTime` checks it.
    m_IsSceneChanged = true;
    SceneLogicMgr::S()->ChangeScene(SceneEnum::Game, false, {Boxed(isEndless)});
}

void HomePanel::OnClickStart() {
    PopupHints::Init();
    GameData* data = Record();
    if (!data) return;
    if (!HasChosenSolider()) {
        Toast("tips_not_have_solider");
        Ostra::UIMgr::S()->OpenPanel(UIID::BarracksPanel);
        return;
    }
    // The typed level counts only in a testing or cheating build and only when the whole condition
    // holds; text that does not parse leaves the record alone. A typed 0 becomes 1, and a number
    // past the end becomes `MaxLevel()`.
    int32_t level = 0;
    if (TestingOrCheating() && m_InputCheat && !m_InputCheat->text().empty() &&
        Hostrun::Text::TryParseInt32(m_InputCheat->text(), level)) {
        data->currentLevel = std::clamp(level, 1, GameData::MaxLevel());
        data->SetDataDirty();
    }
    ChangeToBattle(false);
}

void HomePanel::OnClickEndless() {
    GameData* data = Record();
    if (!data) return;
    // The same comparison that shows the lock icon in `OnPanelOpen`, so the icon and the tap
    // agree; change both together.
    if (data->currentLevel <= kEndlessLockedUpTo) {
        Toast("tips_unlock_10");
        return;
    }
    if (!HasChosenSolider()) {
        Toast("tips_not_have_solider");
        OnClickBarracks();
        return;
    }
    ChangeToBattle(true);
}

void HomePanel::OnClickBarracks() {
    CloseSelfPanel();
    Ostra::UIMgr::S()->OpenPanel(UIID::BarracksPanel);
}

void HomePanel::OnClickGetCoin() { Ostra::UIMgr::S()->OpenPanel(UIID::GetFreeCoinPanel); }

void HomePanel::OnClickSign() {
    // The cast gives the argument the same type as the tick count that `OnNetTime` passes; a tap
    // on the button sends 0 in its place.
    Ostra::UIMgr::S()->OpenTopPanel(UIID::SignPanel, nullptr, {Boxed(int64_t{0})});
}

// Stage progress ---------------------------------------------------------------

float HomePanel::StageProgress(int32_t currentLevel, int32_t stageLevel, int32_t nextStageLevel) {
    // Without a next stage the bar is full; the second test also keeps the division below from
    // having a zero or negative divisor.
    if (nextStageLevel == -1 || nextStageLevel <= stageLevel) return 1;
    // The stage's first level counts as 0. With stages at 10 and 20, level 11 gives 0, level 13
    // gives (13 - 10 - 1) / 10 = 0.2 and level 20 gives 0.9. The result is not clamped: level 10
    // itself would give -0.1.
    return static_cast<float>(currentLevel - stageLevel - 1) / static_cast<float>(nextStageLevel - stageLevel);
}

int32_t HomePanel::WholePercent(float value) {
    // NaN and infinity have no digits to read, so they end here as 0.
    if (!std::isfinite(value)) return 0;
    // Seven significant digits as decimal digits and an exponent, then the
    // hundredfold cut in whole numbers: no binary rounding in between.
    char text[32];
    // Traced for 0.29f, which is stored slightly below 0.29: the text is "2.900000e-01", the
    // digits make 2900000 and the exponent is -1. The shift is -1 - 6 + 2 = -5, which leaves 29,
    // where multiplying in double and cutting would give 28. The longest text is 13 characters, so
    // the buffer always suffices and the error code needs no check.
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 6).ptr;
    const std::string_view s(text, static_cast<size_t>(end - text));
    const bool negative = s.front() == '-';
    const size_t e = s.find('e');
    std::string digits;
    for (char c : s.substr(0, e))
        if (c >= '0' && c <= '9') digits += c;
    int exponent = 0;
    // `from_chars` does not accept a leading plus sign, so it is stepped over; a minus sign is
    // read as part of the number.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+'), s.data() + s.size(), exponent);
    // value = digits x 10^(exponent - 6); times 100 moves the point by two.
    int64_t whole = std::stoll(digits);
    // At most one of the two loops runs. This one cuts digits off, and since the sign is put back
    // only at the end, the result is cut towards zero: -0.1 gives -10.
    for (int shift = exponent - 6 + 2; shift < 0 && whole != 0; ++shift) whole /= 10;
    // Stopping at INT32_MAX keeps the 64-bit product from overflowing, as the last multiplication
    // starts below 2^31; the line after brings the result back into range.
    for (int shift = exponent - 6 + 2; shift > 0 && whole < INT32_MAX; --shift) whole *= 10;
    whole = std::min<int64_t>(whole, INT32_MAX);
    return static_cast<int32_t>(negative ? -whole : whole);
}

void HomePanel::UpdateNowProgress() {
    GameData* data = Record();
    GameplayMgr* gameplay = GameplayMgr::S();
    if (!data || !gameplay) return;
    // Overwrites the value the next bar animation starts from, so whoever needs the old one must
    // read it first.
    gameplay->lastStageProgressValue = StageProgress(data->currentLevel, StageLevel(*data),
                                                     TDStageTable::GetNextStageNeedLevel(data->curStage));
}

void HomePanel::ShowProgress(float value, bool sevenDigits) {
    Hostrun::Image* bar = m_ProgressBarStage.get();
    if (!bar) return;
    bar->SetFillAmount(value);
    // Both ways drop the fraction, so 0.458 shows as 45%. They can differ by one where the float
    // product falls on the other side of a whole number.
    const int32_t percent = sevenDigits ? WholePercent(value) : static_cast<int32_t>(value * 100.0f);
    SetText(m_ProgressValueStage.get(), Hostrun::Text::Format("{0}%", percent));
}

void HomePanel::ShowNextStageTip() {
    GameData* data = Record();
    const int32_t next = TDStageTable::GetNextStageNeedLevel(data->curStage);
    // The last stage has no next level to announce, so the tip is left as it stands.
    if (next == -1 || !m_TextTip) return;
    // The number is the length of the whole stage, not what remains of it: from 10 to 20 it is 10,
    // in line with the level label, which also counts within the stage.
    m_TextTip->SetText(Ostra::TDLanguageTable::GetFormat("HomeTipNextStage", next - StageLevel(*data)));
    if (Hostrun::Scenit* tip = m_TextTip->scenit()->parent())
        Hostrun::Tweens::Scale(tip, 1, 0.25f).SetEase(Hostrun::Ease::OutBack);
}

// `left` and `right` are stage numbers counted from 1: the current stage goes to the left anchor
// in the current colour, the next one to the right anchor in the normal colour. At stage 4 the
// right one would be 5, beyond the four markers, and is skipped.
void HomePanel::UpdateCenterStageShow(int32_t left, int32_t right) {
    auto mark = [](Hostrun::Scenit* marker, Hostrun::Scenit* anchor, const Hostrun::Color& tint) {
        if (!marker) return;
        MoveTo(marker, anchor);
        if (auto* image = marker->GetBehaviour<Hostrun::Image>()) image->SetColor(tint);
    };
    if (left > 0) mark(At(m_ObjStageAnimList, left - 1), m_PosL.get(), m_ColorCur);
    if (right <= 4) mark(At(m_ObjStageAnimList, right - 1), m_PosR.get(), m_ColorNormal);
}

void HomePanel::UpdateStageProgressShow() {
    GameData* data = Record();
    GameplayMgr* gameplay = GameplayMgr::S();
    if (!data || !gameplay) return;
    // Read before `UpdateNowProgress` replaces it: the same field gives the animation's start here
    // and its target two lines on.
    const float start = gameplay->lastStageProgressValue;
    UpdateNowProgress();
    const float target = gameplay->lastStageProgressValue;

    MoveTo(At(m_ObjStageAnimListL, data->curStage - 1), m_PosL2.get());
    if (Hostrun::Scenit* base = m_TransBasement.get();
        base && data->curStage >= 1 && static_cast<size_t>(data->curStage) <= base->childCount())
        base->child(static_cast<size_t>(data->curStage - 1))->SetActive(true);

    // An ordinary opening runs the bar once, from the old value to the new. After a stage-up it
    // first fills to 1, then starts again from 0 and runs to the new stage's value, for instance
    // 0.8 to 1 and then 0 to 0.1.
    float end = target;
    bool replay = false;
    if (gameplay->canPlayStageUpgradeAnim) {
        // Cleared at once, so that the stage-up is played a single time and the next opening
        // animates normally.
        gameplay->canPlayStageUpgradeAnim = false;
        m_WillPlayUpgradeFx = true;
        end = 1;
        replay = true;
    } else {
        ShowNextStageTip();
        UpdateCenterStageShow(data->curStage, data->curStage + 1);
    }

    // The value lives on the heap because the getter and setter share it and go on running after
    // this function has returned.
    auto value = std::make_shared<float>(start);
    Hostrun::Tweens::To([value] { return *value; },
                        Hostrun::Guarded(this,
                                         [value](HomePanel& panel, float v) {
                                             *value = v;
                                             panel.ShowProgress(v, true);
                                         }),
                        end, m_WillPlayUpgradeFx ? kStageUpProgressSeconds : kProgressSeconds)
        .SetTarget(scenit())
        .OnComplete(Hostrun::Guarded(this, [replay, target](HomePanel& panel) {
            // The rest is the second half of a stage-up; an ordinary run is finished here, its tip
            // having been shown at the start.
            if (!replay) return;
            panel.ShowNextStageTip();
            if (!panel.m_ProgressBarStage) return;
            // Empties the bar before the second run's 0.1 s delay, so it does not stand full while
            // waiting.
            panel.m_ProgressBarStage->SetFillAmount(0);
            auto again = std::make_shared<float>(0);
            Hostrun::Tweens::To([again] { return *again; },
                                Hostrun::Guarded(&panel,
                                                 [again](HomePanel& p, float v) {
                                                     *again = v;
                                                     p.ShowProgress(v, false);
                                                 }),
                                target, 1)
                .SetDelay(0.1f)
                .SetTarget(panel.scenit());
        }));
    // Has to come after the tween is built: it clears m_WillPlayUpgradeFx, which the tween's
    // duration was chosen by.
    ShowStageUpgradeFx();
}

void HomePanel::ShowStageUpgradeFx() {
    if (!m_WillPlayUpgradeFx) return;
    m_WillPlayUpgradeFx = false;
    // Keyed by the stage just reached, so stage 2 shows the first effect and stage 4 the third;
    // stage 1 is where play begins and has none.
    switch (Record()->curStage) {
        case 2: Show(m_ObjUpgradeFx1.get(), true); break;
        case 3: Show(m_ObjUpgradeFx2.get(), true); break;
        case 4: Show(m_ObjUpgradeFx3.get(), true); break;
        default: break;
    }
}

// Sign-in ------------------------------------------------------------------------

int64_t HomePanel::SignDueTicks(int64_t netTicks, int32_t savedUtcOffset, std::string_view lastSignTicks) {
    // Two ways of having no usable date, a failed time read and an offset never taken, both answer
    // -1 for not due.
    if (netTicks == -1 || savedUtcOffset == GameData::kUtcOffsetNotTaken) return -1;
    // Days are counted in the player's saved offset. With an offset of 8, 20:00 UTC on the 1st is
    // 04:00 on the 2nd, so a sign-in stored on the 1st no longer blocks. The stored ticks are
    // compared without any shift, so they must be local ones too. An empty or unreadable text
    // counts as never signed, while a stored date later than today is not due.
    const int64_t localNow = netTicks + int64_t{savedUtcOffset} * Hostrun::kTicksPerHour;
    int64_t last = 0;
    // Calendar dates, not days of the month: the 31st then the 1st is a new day.
    if (!lastSignTicks.empty() && Hostrun::Text::TryParseInt64(lastSignTicks, last) &&
        last / Hostrun::kTicksPerDay >= localNow / Hostrun::kTicksPerDay)
        return -1;
    return localNow;
}

void HomePanel::CheckSign() {
    // Days 0 to 6 leave the sign-in open; past them the button goes and no time is read.
    if (Record()->curSignDay > 6) {
        if (m_BtnSign) Show(m_BtnSign->scenit(), false);
        return;
    }
    // The read blocks for up to its time-outs: on the worker thread, with
    // the answer handed back to the main thread.
    Ostra::IThreadHandler* mainThread = Ostra::ThreadMgr::S().mainThread();
    Ostra::IThreadHandler* worker = Ostra::ThreadMgr::S().workThread();
    if (!mainThread || !worker) return;
    // Made here, run only on the main thread: the worker only carries it.
    auto answer = Hostrun::Guarded(this, [](HomePanel& panel, int64_t ticks) {
        if (panel.hasOpen()) panel.OnNetTime(ticks);
    });
    // `TimeUtil::server()` is evaluated in the capture, on the calling thread, and the worker gets
    // the result; it touches neither the panel nor the record.
    worker->PostAction([server = TimeUtil::server(), answer, mainThread] {
        const int64_t ticks = TimeUtil::CurTimeTick(server);
        mainThread->PostAction([answer, ticks] { answer(ticks); });
    });
}

void HomePanel::OnNetTime(int64_t netTicks) {
    GameData* data = Record();
    if (!data) return;
    // The record is read when the answer arrives, not when it was asked for, so a sign-in made
    // during the wait already counts.
    const int64_t due = SignDueTicks(netTicks, data->savedUtcOffset, data->lastSignDateString.view());
    if (due == -1 || m_IsSceneChanged) return;
    Ostra::UIMgr::S()->OpenTopPanel(UIID::SignPanel, nullptr, {Boxed(due)});
}

void HomePanel::Read(const nlohmann::json& fields) {
    AbstractAnimPanel::Read(fields);
    // `UpdateCenterStageShow` tints with these: colorCur for the current stage's marker and
    // colorNormal for the next one's.
    Hostrun::Fields::Read(fields, "colorNormal", m_ColorNormal);
    Hostrun::Fields::Read(fields, "colorCur", m_ColorCur);
}

}  // namespace Tambro::Game
