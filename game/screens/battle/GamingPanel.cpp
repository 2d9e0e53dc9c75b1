/*
 * Keeps the battle screen in step with the running battle through game events plus a poll each
 * frame. OnUIInit has to run before OnPanelOpen: the first resolves the template parts and wires
 * the buttons, the second fills those parts from the player record and registers the event
 * handlers. Clicks change no battle state here; they go out as events, and the numbers come back
 * through handlers such as OnPowerChange and OnCreateSolider. The video buttons share one pause
 * flag, so that closing the panel can lift a pause still in force. The popup hints form chains,
 * where a tap on one hint performs the choice and schedules the next.
 */
#include "game/screens/battle/GamingPanel.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "framework/core/events/EventSystem.h"
#include "framework/core/time/CustomExtensionsTime.h"
#include "framework/data/i18n/TDLanguage.h"
#include "game/battle/events/EventArgs.h"
#include "game/battle/manager/BattleMgr.h"
#include "game/battle/rules/BattleData.h"
#include "game/battle/rules/NewPlayData.h"
#include "game/flow/ids/EventID.h"
#include "game/flow/ids/UIID.h"
#include "game/flow/save/PlayerInfoMgr.h"
#include "game/flow/standins/AdsMgr.h"
#include "game/flow/tables/TDUpgradeConfig.h"
#include "game/flow/tutorial/TutorialSeam.h"
#include "game/screens/battle/BattleParts.h"
#include "platform/scene/Fields.h"
#include "platform/text/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"
#include "services/analytics/analysis/DataAnalysisMgr.h"

namespace Tambro::Game {

using BattleParts::Part;
using BattleParts::SetText;
using BattleParts::Show;
using BattleParts::PartScenit;
using Hostrun::Boxed;

namespace {

// The popup hints this screen asks for.
enum Hint : int32_t {
    // These numbers are handed to PopupHints::TriggerTestGuide as they are, so renumbering an
    // entry would ask for a different hint.
    FirstTouchSolider1 = 0,
    FirstTouchSoliderCost = 1,
    FirstTouchMaxCount = 2,
    FirstTouchPower = 3,
    SecondTouchSolider1_1 = 4,
    SecondTouchSolider1_2 = 5,
    SecondTouchSolider1_3 = 6,
    FirstUseAddPower = 7,
    SecondTouchPower = 8,
    FirstTouchSolider2 = 13,
    SecondTouchMaxCount = 17,
    FisrtKillAll = 22,
};

// Dereferences the player data without a check, so it must be loaded before a caller gets here.
GameData& Record() { return *PlayerInfoMgr::data(); }
// Tests the pointer before calling Record(), so absent player data counts as not new.
bool IsNewPlayer() { return PlayerInfoMgr::data() && Record().isNewPlayer; }

void Send(EventID id, std::vector<Boxed> args = {}) { Ostra::EventSystem::S().Send(id, args); }

// The target may be null: callers pass null when the part they point at was not found in the
// template.
void AskHint(int32_t hint, Hostrun::Scenit* target, Ostra::Run<> callback) {
    PopupHints::TriggerTestGuide(std::move(callback), {Boxed(hint), Boxed(target)});
}

}  // namespace

// Cards ----------------------------------------------------------------------------

void ChooseSoliderItem::OnCreated() { FindParts(); }

void ChooseSoliderItem::FindParts() {
    // The button handle doubles as the "already done" mark. Both OnCreated and the panel's
    // OnUIInit call this, in whichever order they come, and the later call returns here once the
    // button was found.
    if (m_BtnChoose) return;
    m_BtnChoose = scenit()->GetBehaviour<Hostrun::Button>();
    m_ImgIcon = Part<Hostrun::Image>(*scenit(), "Icon");
    m_TxtPower = Part<Hostrun::UiText>(*scenit(), "Cost");
    m_TxtCount = Part<Hostrun::UiText>(*scenit(), "Count");
}

void ChooseSoliderItem::OpenUI(int32_t id, std::string_view atlas) {
    if (id == -1) {
        scenit()->SetActive(false);
        return;
    }
    // The card has to be active before StartHintStep at the end of this method, which starts
    // nothing on an inactive card.
    scenit()->SetActive(true);
    m_Id = id;
    const TDSoldiersConfig* row = TDSoldiersConfigTable::GetData(id);
    if (Hostrun::Image* icon = m_ImgIcon.get()) icon->SetSprite(row ? BattleParts::Icon(atlas, row->icon()) : nullptr);
    if (Hostrun::UiText* cost = m_TxtPower.get()) cost->SetText(Hostrun::Text::Format("x{0}", row ? row->power() : 0));
    const TDUpgradeMaxConfig* upgrade = TDUpgradeMaxConfigTable::GetData(Record().countLevel);
    // The cap adds the soldier's own maximum, the player's count upgrade and one for the bonus. A
    // maxNum of 5 with a maxAdd of 2 and the bonus gives 8, shown as "0/8". A missing table row
    // adds 0 instead of failing.
    const int32_t cap = (row ? row->maxNum() : 0) + (upgrade ? upgrade->maxAdd() : 0) + (Record().is1MoreSoliderGet ? 1 : 0);
    ShowCount(0, cap);
    StartHintStep(1);
}

void ChooseSoliderItem::ShowCount(int32_t groups, int32_t cap) {
    if (Hostrun::UiText* count = m_TxtCount.get()) count->SetText(Hostrun::Text::Format("{0}/{1}", groups, cap));
}

void ChooseSoliderItem::OnClickChoose() { Send(EventID::OnChooseNextSolider, {Boxed(m_Id)}); }

void ChooseSoliderItem::StartHintStep(int step) {
    // Hidden cards take no part in the hints, so the panel can call this on its whole list without
    // checking which slots are filled.
    if (isActiveAndEnabled()) StartRoutine(HintStep(step));
}

Hostrun::Routine ChooseSoliderItem::HintStep(int step) {
    // Step 4 skips the wait because PowerHintSteps has already waited the same kHintStep before
    // starting it on the cards.
    if (step != 4) co_await Hostrun::WaitSeconds(kHintStep);
    RunHintStep(step);
}

void ChooseSoliderItem::Hint(int32_t hint, Hostrun::Scenit* target, std::function<void(ChooseSoliderItem&)> then) {
    Ostra::Run<> callback;
    // An empty `then` leaves the callback empty. Wrapping it would hide an empty std::function
    // behind a callable one, and calling that throws. The guard ties the callback to this card, as
    // a tap can come long after the request.
    if (then)
        callback = Ostra::Run<>(Hostrun::Guarded(this, std::move(then)));
    AskHint(hint, target, std::move(callback));
}

void ChooseSoliderItem::RunHintStep(int step) {
    Hostrun::Scenit* cost = m_TxtPower ? m_TxtPower->scenit() : nullptr;
    Hostrun::Scenit* count = m_TxtCount ? m_TxtCount->scenit() : nullptr;
    // Builds the tap reaction shared by several steps: choose this card's soldier, then schedule
    // step `next`. The number is captured by value because the reaction outlives this call.
    auto chooseThen = [](int next) {
        return [next](ChooseSoliderItem& card) {
            card.OnClickChoose();
            card.StartHintStep(next);
        };
    };
    // Read when the step runs, not when it was scheduled, so a player who stops being new in
    // between drops out of the chain.
    const bool isNew = IsNewPlayer();
    switch (step) {
        case 1:
            // New players start the chain 1, 2, 3 from any card. For the others just the card of
            // soldier 1 asks, and its tap chooses the soldier without scheduling a further step.
            if (isNew)
                Hint(FirstTouchSolider1, scenit(), chooseThen(2));
            else if (m_Id == 1)
                Hint(FirstTouchSolider2, scenit(), [](ChooseSoliderItem& card) { card.OnClickChoose(); });
            // Asked for on both paths, new player or not, and without a reaction to the tap.
            Hint(SecondTouchMaxCount, count, nullptr);
            break;
        case 2:
            if (isNew) Hint(FirstTouchSoliderCost, cost, [](ChooseSoliderItem& card) { card.StartHintStep(3); });
            break;
        case 3:
            if (isNew) Hint(FirstTouchMaxCount, count, nullptr);
            break;
        case 4:
            if (isNew) Hint(SecondTouchSolider1_1, scenit(), chooseThen(5));
            break;
        case 5:
            if (isNew) Hint(SecondTouchSolider1_2, scenit(), chooseThen(6));
            break;
        case 6:
            // Back to the fifth, which the hints have counted by now.
            if (isNew) Hint(SecondTouchSolider1_3, scenit(), chooseThen(5));
            break;
    }
}

// The panel ------------------------------------------------------------------------

BattleData* GamingPanel::Battle() { return BattleParts::RunningBattle(); }

void GamingPanel::Read(const nlohmann::json& fields) {
    AbstractPanel::Read(fields);
    Hostrun::Fields::Read(fields, "atlas", m_Atlas);
}

void GamingPanel::OnUIInit() {
    const Hostrun::Scenit& root = *scenit();
    m_TxtLevel = Part<Hostrun::UiText>(root, kPartLevel);
    m_BtnGiveUp = Part<Hostrun::Button>(root, kPartGiveUp);
    m_AtkBuffIcon = PartScenit(root, kPartAtkBuff);
    m_hpBuffIcon = PartScenit(root, kPartHpBuff);
    m_soliderBuffIcon = PartScenit(root, kPartSoliderBuff);
    m_TxtNewPlayTime = Part<Hostrun::UiText>(root, kPartNewPlayTime);
    m_ButtonBox = Part<Hostrun::Button>(root, kPartBox);
    m_ImgPowerFill = Part<Hostrun::Image>(root, kPartPowerFill);
    m_TxtPower = Part<Hostrun::UiText>(root, kPartPower);
    m_ObjGuide = PartScenit(root, kPartGuide);
    m_BtnDoubePower = Part<Hostrun::Button>(root, kPartDoublePower);
    m_TxtPowerTime = Part<Hostrun::UiText>(root, kPartPowerTime);
    m_ObjPowerAds = PartScenit(root, kPartPowerAds);
    m_ObjPowerPar = PartScenit(root, kPartPowerPar);
    m_BtnKillAll = Part<Hostrun::Button>(root, kPartKillAll);
    m_TrialSolider = Part<ChooseSoliderItem>(root, kPartTrial);
    // The order of the children decides which deployment slot a card shows: OnPanelOpen pairs card
    // i with slots[i]. Children without a ChooseSoliderItem are skipped and take up no index.
    m_LstSoliders.clear();
    if (Hostrun::Scenit* cards = PartScenit(root, kPartCards))
        for (const auto& card : cards->children())
            if (auto* item = card->GetBehaviour<ChooseSoliderItem>()) m_LstSoliders.emplace_back(item);

    // A part missing from the template is skipped silently, so its button simply does nothing.
    auto bind = [](const Hostrun::Handle<Hostrun::Button>& button, auto click) {
        if (Hostrun::Button* b = button.get()) b->onClick.Add(click);
    };
    // The cards must know their buttons before the binding below. With m_BtnChoose still empty,
    // bind would skip the card and its clicks would go nowhere.
    for (auto card : m_LstSoliders)
        if (ChooseSoliderItem* c = card.get()) c->FindParts();
    if (ChooseSoliderItem* trial = m_TrialSolider.get()) trial->FindParts();
    for (auto card : m_LstSoliders)
        if (ChooseSoliderItem* c = card.get()) bind(c->m_BtnChoose, Hostrun::Guarded(c, &ChooseSoliderItem::OnClickChoose));
    if (ChooseSoliderItem* trial = m_TrialSolider.get())
        bind(trial->m_BtnChoose, Hostrun::Guarded(trial, &ChooseSoliderItem::OnClickChoose));
    bind(m_BtnGiveUp, Hostrun::Guarded(this, &GamingPanel::OnClickGiveUp));
    bind(m_BtnDoubePower, Hostrun::Guarded(this, &GamingPanel::OnClickDoublePower));
    bind(m_BtnKillAll, Hostrun::Guarded(this, &GamingPanel::OnClickKillAll));
}

void GamingPanel::OnPanelOpen(std::span<const Boxed> args) {
    // Without an argument the flag keeps the value it had.
    if (!args.empty()) m_IsEndless = args[0].As<bool>(m_IsEndless);
    GameData& record = Record();
    const std::string level = std::to_string(record.currentLevel);
    Show(m_BtnGiveUp, m_IsEndless);
    SetText(m_TxtLevel, m_IsEndless ? Hostrun::Text::Format("level {0}", record.currentLevel) : "");
    Ostra::DataAnalysisMgr::S()->CustomEvent(m_IsEndless ? "endless_start" : "battle_start", Boxed(level));

    const std::vector<int32_t>& slots = record.solidersDatas.chooseSoliders;
    // Cards beyond the chosen soldiers get -1, which hides them: with 3 slots filled and 5 cards,
    // cards 3 and 4 disappear.
    for (size_t i = 0; i < m_LstSoliders.size(); ++i)
        if (ChooseSoliderItem* card = m_LstSoliders[i].get()) card->OpenUI(i < slots.size() ? slots[i] : -1, m_Atlas);

    if (Hostrun::Image* fill = m_ImgPowerFill.get()) fill->SetFillAmount(0);
    SetText(m_TxtPower, "x0");
    Show(m_ObjGuide, false);

    // Shown from level 3 on. On level 2 the button stays hidden until OnPowerChange brings it up
    // together with its hint.
    Show(m_BtnDoubePower, record.currentLevel > 2);
    Show(m_TxtPowerTime, false);
    Show(m_ObjPowerAds, true);
    Show(m_ObjPowerPar, false);
    if (Hostrun::Button* b = m_BtnDoubePower.get()) b->interactable = true;
    if (record.isNewPlayer) Show(m_BtnKillAll, false);

    BattleData* battle = Battle();
    // Config id 0 marks the first-play battle, where the bonus icons are left as the template has
    // them. A missing battle or config does not count as first play.
    const bool firstPlay = battle && battle->config() && battle->config()->iD() == 0;
    if (!firstPlay) {
        Show(m_AtkBuffIcon, record.isAtk50Get);
        Show(m_hpBuffIcon, record.isHp50Get);
        Show(m_soliderBuffIcon, record.is1MoreSoliderGet);
    }

    RegisterEvent(EventID::OnChooseNextSolider, Ostra::OnEvent::Bind<&GamingPanel::OnChooseNextSolider>(this));
    RegisterEvent(EventID::OnPowerChange, Ostra::OnEvent::Bind<&GamingPanel::OnPowerChange>(this));
    RegisterEvent(EventID::OnCreateSolider, Ostra::OnEvent::Bind<&GamingPanel::OnCreateSolider>(this));
    RegisterEvent(EventID::OnEndlessPassLevel, Ostra::OnEvent::Bind<&GamingPanel::OnEndlessPassLevel>(this));
    RegisterEvent(EventID::OnBasementDangers, Ostra::OnEvent::Bind<&GamingPanel::OnBasementDangers>(this));
    RegisterEvent(EventID::OnTrialSolider, Ostra::OnEvent::Bind<&GamingPanel::OnTrialSolider>(this));
    RegisterEvent(EventID::OnCloseLevelBox, Ostra::OnEvent::Bind<&GamingPanel::OnCloseLevelBox>(this));

    if (record.isNewPlayer) {
        Show(m_TxtNewPlayTime, true);
    } else if (!(battle && battle->isEndless())) {
        if (std::optional<LevelBoxInfo> box = TDLevelConfigTable::GetLevelBoxInfo(record.currentLevel)) ShowBox(*box);
    }
}

// The exchange reads and clears the flag in one go, so the battle is resumed here just when this
// panel's own request still holds it paused.
void GamingPanel::OnClose() {
    // A video that never answered leaves no battle frozen behind the panel.
    if (std::exchange(m_VideoPaused, false)) BattleParts::PauseBattle(false);
}

void GamingPanel::ShowBox(const LevelBoxInfo& info) {
    Hostrun::Button* box = m_ButtonBox.get();
    if (!box) return;
    // Clears earlier listeners first, otherwise a second call would leave two and one click would
    // open the box panel twice. The new listener holds its own copy of `info`, which may be gone
    // by the time of the click.
    box->onClick.RemoveAll();
    box->onClick.Add([info] {
        if (Ostra::UIMgr* ui = Ostra::UIMgr::S()) ui->OpenTopPanel(UIID::LevelBoxPanel, nullptr, {Boxed::Of(info)});
    });
    // The delay can outlast the panel, hence the guard around the callback.
    Ostra::CustomExtensions::CallWithDelay(
        this, Hostrun::Guarded(this, [](GamingPanel& p) { Show(p.m_ButtonBox, true); }), kBoxDelay);
}

// Events ---------------------------------------------------------------------------

void GamingPanel::OnChooseNextSolider(int32_t, std::span<const Boxed> args) {
    if (args.empty()) return;
    for (auto& card : m_LstSoliders)
        if (ChooseSoliderItem* c = card.get()) c->UpdateUI(EventArgs::Int(args, 0));
}

void GamingPanel::OnPowerChange(int32_t, std::span<const Boxed> args) {
    // Expects power, maximum power, round and last round, in that order. A shorter list is ignored
    // as a whole.
    if (args.size() < 4) return;
    const int32_t power = EventArgs::Int(args, 0), maxPower = EventArgs::Int(args, 1);
    const int32_t round = EventArgs::Int(args, 2), lastRound = EventArgs::Int(args, 3);
    // Without a maximum the bar is empty or full, never undefined.
    const float fill = maxPower > 0 ? static_cast<float>(power) / static_cast<float>(maxPower) : (power > 0 ? 1.f : 0.f);
    if (Hostrun::Image* image = m_ImgPowerFill.get()) image->SetFillAmount(fill);
    SetText(m_TxtPower, Hostrun::Text::Format("x{0}", power));
    // Endless battles stop here: their label shows the level instead of the round, and the power
    // hints below are not for them.
    if (m_IsEndless) return;
    // Rounds are counted from 0 and shown from 1, so round 0 with last round 4 passes 1 and 5 to
    // the text.
    SetText(m_TxtLevel, Ostra::TDLanguageTable::GetFormat("round", round + 1, lastRound + 1));

    // Nothing here remembers that a power hint was already shown; the requests below go out on
    // each change that gets this far. A tap on the first one leads to step 4 on the cards.
    Hostrun::Scenit* bar = m_ImgPowerFill ? m_ImgPowerFill->scenit() : nullptr;
    AskHint(FirstTouchPower, bar,
            Ostra::Run<>(Hostrun::Guarded(this, [](GamingPanel& p) { p.StartRoutine(p.PowerHintSteps()); })));
    AskHint(SecondTouchPower, bar, Ostra::Run<>([] {}));
    // The counter comes last in the condition, so it advances just on level 2 from the second
    // round on. The tenth such power change shows the button and asks for the hint, and later ones
    // ask again. Tapping the hint grants the double power without a video.
    if (round + 1 >= 2 && Record().currentLevel == 2 && ++m_GuideTick >= kDoublePowerHintTicks) {
        Show(m_BtnDoubePower, true);
        AskHint(FirstUseAddPower, m_BtnDoubePower ? m_BtnDoubePower->scenit() : nullptr,
                Ostra::Run<>(Hostrun::Guarded(this, &GamingPanel::GrantDoublePower)));
    }
}

Hostrun::Routine GamingPanel::PowerHintSteps() {
    co_await Hostrun::WaitSeconds(ChooseSoliderItem::kHintStep);
    // The handles are resolved after the wait, so a card that went away in the meantime is
    // skipped.
    for (auto& card : m_LstSoliders)
        if (ChooseSoliderItem* c = card.get()) c->StartHintStep(4);
}

void GamingPanel::OnCreateSolider(int32_t, std::span<const Boxed> args) {
    // Expects the soldier's id, its groups on the field and their cap. The trial card is checked
    // apart from the list and may carry the same id as a slot card, in which case both are
    // updated.
    if (args.size() < 3) return;
    Show(m_ObjGuide, false);
    const int32_t id = EventArgs::Int(args, 0), groups = EventArgs::Int(args, 1), cap = EventArgs::Int(args, 2);
    for (auto& card : m_LstSoliders)
        if (ChooseSoliderItem* c = card.get(); c && c->id() == id) c->ShowCount(groups, cap);
    if (ChooseSoliderItem* trial = m_TrialSolider.get(); trial && trial->id() == id) trial->ShowCount(groups, cap);
}

void GamingPanel::OnEndlessPassLevel(int32_t, std::span<const Boxed> args) {
    if (args.empty()) return;
    SetText(m_TxtLevel, Ostra::TDLanguageTable::GetFormat("level", EventArgs::Int(args, 0)));
}

void GamingPanel::OnBasementDangers(int32_t, std::span<const Boxed>) {
    BattleData* battle = Battle();
    // The first-play battle gets no kill-all hint.
    if (battle && battle->config() && battle->config()->iD() == 0) return;
    // Tapping this hint sends the kill-all event directly, without the video that the button asks
    // for. The callback captures nothing, so it does not depend on the panel.
    AskHint(FisrtKillAll, m_BtnKillAll ? m_BtnKillAll->scenit() : nullptr,
            Ostra::Run<>([] { Send(EventID::OnKillAllEnemies); }));
}

void GamingPanel::OnTrialSolider(int32_t, std::span<const Boxed> args) {
    if (args.empty()) return;
    const int32_t id = EventArgs::Int(args, 0);
    // The battle is told of the trial soldier, then the card opens. Without a running battle the
    // card still opens.
    if (BattleData* battle = Battle()) battle->AddTrialDicPlayerSolidersCount(id);
    if (ChooseSoliderItem* trial = m_TrialSolider.get()) trial->OpenUI(id, m_Atlas);
}

void GamingPanel::OnCloseLevelBox(int32_t, std::span<const Boxed>) { Show(m_ButtonBox, false); }

// Buttons --------------------------------------------------------------------------

void GamingPanel::OnClickGiveUp() { Send(EventID::OnEndlessGiveUp); }

void GamingPanel::OnClickDoublePower() {
    AskVideo("OnClickDoublePower", Hostrun::Guarded(this, &GamingPanel::GrantDoublePower));
}

void GamingPanel::OnClickKillAll() {
    // Unlike the double power's callback this one holds no reference to the panel, so the event
    // goes out even if the panel has closed meanwhile.
    AskVideo("OnClickKillAll", [] { Send(EventID::OnKillAllEnemies); });
}

void GamingPanel::AskVideo(std::string_view tag, std::function<void()> grant) {
    // The flag is set together with the pause so that OnClose can tell that a request is still
    // open.
    BattleParts::PauseBattle(true);
    m_VideoPaused = true;
    // Every answer resumes the battle, a video that fails to show too, and
    // also once the panel is gone.
    auto resume = [unpaused = Hostrun::Guarded(this, [](GamingPanel& p) { p.m_VideoPaused = false; })] {
        unpaused();
        BattleParts::PauseBattle(false);
    };
    Ostra::AdsMgr::S().PlayRewardAd(
        tag, Ostra::Run<bool>([resume, grant = std::move(grant)](bool) {
            // Resuming comes before the grant, so the granted event is sent after the pause has
            // been lifted.
            resume();
            grant();
        }),
        Ostra::Run<>(resume), "Reward0", Ostra::Run<>(resume));
}

void GamingPanel::GrantDoublePower() {
    // Goes out before ShowPowerTime below, which reads the battle's remaining time. With that time
    // still at 0, an endless battle would get the button back at once.
    Send(EventID::OnDoublePower);
    Show(m_TxtPowerTime, m_IsEndless);
    Show(m_ObjPowerAds, false);
    Show(m_ObjPowerPar, true);
    // Outside endless mode ShowPowerTime returns early, so the button then stays disabled until
    // OnPanelOpen enables it again.
    if (Hostrun::Button* b = m_BtnDoubePower.get()) b->interactable = false;
    // The full minute shows at once, before the battle's next tick.
    ShowPowerTime();
}

void GamingPanel::ShowPowerTime() {
    BattleData* battle = Battle();
    if (!m_IsEndless || !battle) return;
    const float t = battle->doublePowerTime();
    if (t > 0) {
        // Minutes and whole seconds, fractions cut off: 65.4 s left gives 1 and 5, shown as
        // "01:05". In the last second the label reads "00:00" while the button is still disabled.
        SetText(m_TxtPowerTime, Hostrun::Text::Format("{0:00}:{1:00}", static_cast<int32_t>(std::floor(t / 60)),
                                                      static_cast<int32_t>(t) % 60));
        return;
    }
    Show(m_TxtPowerTime, false);
    Show(m_ObjPowerAds, true);
    Show(m_ObjPowerPar, false);
    if (Hostrun::Button* b = m_BtnDoubePower.get()) b->interactable = true;
}

void GamingPanel::OnFrame() {
    // Comes before the new-player check, which ends the frame's work for everyone else.
    ShowPowerTime();
    BattleData* battle = Battle();
    if (!IsNewPlayer()) return;
    // The timer starts at 0, so the countdown is written on the first frame that has any elapsed
    // time, then about every 0.1 s. It is reset to the full interval, so overshoot is not carried
    // over.
    m_NewPlayTimer -= Hostrun::Clock::DeltaTime();
    if (m_NewPlayTimer >= 0) return;
    m_NewPlayTimer = m_NewPlayInterval;
    // The cast gives null for any other kind of battle and for no battle at all; the countdown
    // then shows 0.
    const auto* firstPlay = dynamic_cast<NewPlayData*>(battle);
    const int32_t left = static_cast<int32_t>(firstPlay ? firstPlay->endTime : 0);
    SetText(m_TxtNewPlayTime, Ostra::TDLanguageTable::GetFormat("NewPlayTimeDown", left));
}

}  // namespace Tambro::Game
