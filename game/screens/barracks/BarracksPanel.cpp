/*
 * Runs the barracks screen on top of the player's save record: m_ChooseIndex holds the selected
 * slot, solidersDatas.chooseSoliders the soldier in each slot. OnUIInit binds the template parts
 * and clicks; OnPanelOpen then starts the card routine, picks a slot and registers for
 * OnChooseBarracksItem. That event leads to UpdateItems, which shows the stats, offers the soldier
 * to the selected slot and redraws the slot icons from the record. The stage strip reports page
 * changes to OnPageStageChanged, which shows or hides the arrows. isClose stops the card routine
 * once the panel is closing.
 */
#include "game/screens/barracks/BarracksPanel.h"

#include <string>

#include "framework/data/i18n/TDLanguage.h"
#include "framework/ui/toast/FloatMessage.h"
#include "game/flow/ids/EventID.h"
#include "game/flow/ids/UIID.h"
#include "game/flow/save/PlayerInfoMgr.h"
#include "game/flow/standins/AdsMgr.h"
#include "game/flow/tables/TDSoldiersConfig.h"
#include "game/flow/tables/TDStage.h"
#include "game/flow/tutorial/TutorialSeam.h"
#include "game/screens/barracks/BarracksItem.h"
#include "game/screens/barracks/PageView.h"
#include "game/screens/common/Ladders.h"
#include "game/screens/common/ScreenParts.h"
#include "platform/layout/LayoutGroups.h"
#include "platform/scene/World.h"
#include "platform/text/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"
#include "services/analytics/analysis/DataAnalysisMgr.h"

namespace Tambro::Game {

namespace {

using namespace ScreenParts;

GameData* Record() { return PlayerInfoMgr::data(); }

std::string StageKey(int32_t stage) { return Hostrun::Text::Format("stage_{0}", stage); }
std::string StageSprite(int32_t stage) { return Hostrun::Text::Format("Sprites/stage/stage_{0}", stage); }

// A stage without a table row counts as level 0.
int32_t StageLevel(int32_t stage) {
    const TDStage* row = TDStageTable::GetData(stage);
    return row ? row->level() : 0;
}

void Relayout(Hostrun::Scenit* root) {
    if (!root) return;
    if (auto* group = root->GetBehaviour<Hostrun::LayoutGroup>()) group->SetDirty();
}

}  // namespace

// Handles of cards that are gone yield null and are skipped, so the result can be shorter than
// m_LstItem. The raw pointers are for use at once, not for keeping across frames.
std::vector<BarracksItem*> BarracksPanel::items() const {
    std::vector<BarracksItem*> out;
    for (const auto& item : m_LstItem)
        if (BarracksItem* card = item.get()) out.push_back(card);
    return out;
}

void BarracksPanel::OnUIInit() {
    AbstractPanel::OnUIInit();
    Hostrun::Scenit* root = scenit();
    m_BtnClose = Part<Hostrun::Button>(root, "BtnClose");
    m_Item = Node(root, "Item");
    m_TrsItemRoot = Node(root, "Cards/Grid");
    // An entry goes in whatever Part finds, so index i means slot i + 1 in this list, in the save
    // list and in the handler array below.
    for (int i = 1; i <= kSlotButtons; ++i)
        m_LstBtnGoing.emplace_back(Part<Hostrun::Button>(root, "Slots/Slot" + std::to_string(i)));
    m_ObjLock = Node(root, "Slots/Slot4/Lock");
    m_BtnMachine = Part<Hostrun::Button>(root, "Slots/Slot5");
    m_TextMachine = Part<Hostrun::UiText>(root, "Slots/Slot5/Text");
    m_ImgChooseIcon = Part<Hostrun::Image>(root, "Stats/Icon");
    m_TxtAtk = Part<Hostrun::UiText>(root, "Stats/Atk");
    m_TxtAtkSpeed = Part<Hostrun::UiText>(root, "Stats/AtkSpeed");
    m_TxtHp = Part<Hostrun::UiText>(root, "Stats/Hp");
    m_TxtCost = Part<Hostrun::UiText>(root, "Stats/Cost");
    m_PageStage = Part<PageView>(root, "Stages");
    m_TransPageRoot = Node(root, "Stages/Viewport/Content");
    m_ObjPageNow = Node(root, "Stages/Viewport/Content/PageNow");
    m_BtnL = Part<Hostrun::Button>(root, "Stages/BtnL");
    m_BtnR = Part<Hostrun::Button>(root, "Stages/BtnR");
    m_ImgCurStage = Part<Hostrun::Image>(root, "CurStage");

    OnClick(m_BtnClose.get(), this, &BarracksPanel::OnClickClose);
    // One handler per slot button, in slot order. Raising kSlotButtons needs a new entry here,
    // because the loop below indexes this array by button number.
    void (BarracksPanel::*going[])() = {&BarracksPanel::OnClickGoing1, &BarracksPanel::OnClickGoing2,
                                        &BarracksPanel::OnClickGoing3, &BarracksPanel::OnClickGoing4};
    for (size_t i = 0; i < m_LstBtnGoing.size(); ++i) OnClick(m_LstBtnGoing[i].get(), this, going[i]);
    OnClick(m_BtnMachine.get(), this, &BarracksPanel::OnClickGoing5);
    OnClick(m_BtnL.get(), this, &BarracksPanel::OnClickBtnL);
    OnClick(m_BtnR.get(), this, &BarracksPanel::OnClickBtnR);
    if (PageView* pages = m_PageStage.get())
        pages->OnPageChanged.Add(Hostrun::Guarded(this, &BarracksPanel::OnPageStageChanged));
}

void BarracksPanel::OnPanelOpen(std::span<const Hostrun::Boxed> /*args*/) {
    AbstractPanel::OnPanelOpen({});
    OpenDependPanel(UIID::TopBasePanel);
    GameData* data = Record();
    if (!data) return;
    // The routine runs up to its first wait before StartRoutine returns, so a first card can
    // already exist when UpdateItems looks for slot 1's soldier below.
    StartRoutine(SpawnItems());
    SolidersSaveDatas& soliders = data->solidersDatas;
    Show(m_ObjLock.get(), !soliders.unlockAll);
    SetText(m_TextMachine.get(), Ostra::TDLanguageTable::GetFormat("unlock_progress_days", data->curSignDay, 7));
    for (const SolidersSaveData& entry : soliders.saveDatas)
        if (entry.id == SolidersSaveDatas::kSignInSolider && entry.isUnlock && m_BtnMachine)
            Show(m_BtnMachine->scenit()->FindChild("ads"), false);
    UpdateStageNowPagePos();

    // Slot 1 is the fallback selection. While m_ChooseIndex is still -1 this call selects without
    // emptying, so {4, 5, 6} keeps its soldiers.
    ResetAllGoing(0);
    // The first empty slot among the three always open ones gets selected.
    for (int32_t i = 0; i < kSlotButtons - 1; ++i) {
        const std::vector<int32_t>& slots = soliders.chooseSoliders;
        // An index past the end of the list is as empty as -1: {0} selects slot 2. If slot 1
        // itself is empty, this second call for index 0 takes the emptying branch, which turns {}
        // into {-1} and leaves slot 1 selected.
        if (static_cast<size_t>(i) >= slots.size() || slots[static_cast<size_t>(i)] == -1) {
            ResetAllGoing(i);
            break;
        }
    }
    // Shows the stats of slot 1's soldier if its card exists. The call also offers the soldier to
    // the selected slot, but it sits in slot 1 already, so the list stays as it is.
    if (!soliders.chooseSoliders.empty()) UpdateItems(soliders.chooseSoliders[0]);
    ChooseGoingIcon();

    RegisterEvent(EventID::OnChooseBarracksItem, Ostra::OnEvent::Bind<&BarracksPanel::OnChooseBarracksItem>(this));
    Ostra::DataAnalysisMgr::S()->CustomEvent("open_barracks");
    StartRoutine(StartGuide());
}

void BarracksPanel::OnClose() {
    AbstractPanel::OnClose();
    isClose = true;
}

void BarracksPanel::OnClickClose() {
    isClose = true;
    CloseSelfPanel();
    Ostra::UIMgr::S()->OpenPanel(UIID::HomePanel);
}

// Only the list index is kept across the waits. The record, entry and row are fetched again on
// each pass, because the save list may change between frames and a held reference could dangle.
Hostrun::Routine BarracksPanel::SpawnItems() {
    for (size_t i = 0;; ++i) {
        GameData* data = Record();
        if (!data || i >= data->solidersDatas.saveDatas.size()) co_return;
        const SolidersSaveData& entry = data->solidersDatas.saveDatas[i];
        const TDSoldiersConfig* row = entry.isSolider ? TDSoldiersConfigTable::GetData(entry.id) : nullptr;
        if (!row || row->stage() != data->curStage) continue;
        // Tested again after a wait, so a closing panel or a lost template ends the routine before
        // m_Item is dereferenced.
        if (isClose || !m_Item || !m_TrsItemRoot) co_return;
        Hostrun::Scenit* copy = Hostrun::Scenit::Instantiate(*m_Item, m_TrsItemRoot.get());
        copy->SetActive(true);
        copy->SetLocalPosition({0, 0, 0});
        copy->SetLocalScale({1, 1, 1});
        if (BarracksItem* card = copy->GetBehaviour<BarracksItem>()) {
            // Init comes before the card enters m_LstItem, so a card found through the list
            // already answers ChooseItem with its own id.
            card->Init(entry.id);
            m_LstItem.emplace_back(card);
        }
        Relayout(m_TrsItemRoot.get());
        // About one card a frame: the last frame's length, in whole milliseconds.
        const int ms = static_cast<int>(Hostrun::Clock::DeltaTime() * 1000);
        // A frame of 16.7 ms gives 16 and a wait of 0.016 s. A frame under one millisecond gives
        // 0, and the next card follows without a wait.
        if (ms > 0) co_await Hostrun::WaitRealSeconds(ms / 1000.0);
    }
}

void BarracksPanel::UpdateStageNowPagePos() {
    GameData* data = Record();
    const int32_t stage = data->curStage;
    // PageNow moves first, since the loop below reads a page's stage from its index. At stage 2 it
    // sits at index 1, and the PageOther children at 0, 2 and 3 become stages 1, 3 and 4.
    if (Hostrun::Scenit* now = m_ObjPageNow.get(); now && stage >= 1) now->SetSiblingIndex(static_cast<size_t>(stage - 1));
    if (Hostrun::Scenit* pages = m_TransPageRoot.get()) {
        for (size_t i = 0; i < pages->childCount(); ++i)
            if (pages->child(i)->name() == "PageOther")
                UpdatePageOtherInfoShow(pages->child(i), static_cast<int32_t>(i) + 1);
        Relayout(pages);
    }
    if (Hostrun::Image* image = m_ImgCurStage.get()) {
        ShowSprite(image, LoadSprite(StageSprite(stage)));
        SetText(image->scenit()->GetBehaviourInChildren<Hostrun::UiText>(), Ostra::TDLanguageTable::Get(StageKey(stage)));
    }
    PageView* strip = m_PageStage.get();
    if (!strip) return;
    strip->Init();
    strip->PageTo(stage - 1);
    const int32_t page = strip->GetCurPageIndex();
    // Sets the arrows for the starting page: with four stages, page 0 hides the left one, page 3
    // the right one, and the pages between show both.
    OnPageStageChanged(page > 0, page < TDStageTable::MaxStageNum() - 1);
}

void BarracksPanel::UpdatePageOtherInfoShow(Hostrun::Scenit* pageOther, int32_t stage) {
    const int32_t curStage = Record()->curStage;
    ShowSprite(Part<Hostrun::Image>(pageOther, "imgStage"), LoadSprite(StageSprite(stage)));
    SetText(Part<Hostrun::UiText>(pageOther, "imgStage/txtStage"), Ostra::TDLanguageTable::Get(StageKey(stage)));
    // For a stage ahead, the number is the difference between the two stages' table levels.
    SetText(Part<Hostrun::UiText>(pageOther, "TxtInfo"),
            stage < curStage ? Ostra::TDLanguageTable::Get("ShopOtherPageInfo2")
                             : Ostra::TDLanguageTable::GetFormat("ShopOtherPageInfo",
                                                                 StageLevel(stage) - StageLevel(curStage),
                                                                 Ostra::TDLanguageTable::Get(StageKey(stage))));
}

void BarracksPanel::OnPageStageChanged(bool canMoveL, bool canMoveR) {
    if (m_BtnL) Show(m_BtnL->scenit(), canMoveL);
    if (m_BtnR) Show(m_BtnR->scenit(), canMoveR);
}

void BarracksPanel::OnClickBtnL() {
    if (PageView* strip = m_PageStage.get()) strip->PageBefore();
}

void BarracksPanel::OnClickBtnR() {
    if (PageView* strip = m_PageStage.get()) strip->PageNext();
}

// A call with the index already selected empties that slot in the record but keeps it selected, so
// the next card chosen can fill it. A new index changes the selection alone and leaves the record
// untouched.
void BarracksPanel::ResetAllGoing(int32_t index) {
    if (index == m_ChooseIndex) {
        Record()->solidersDatas.ChosseSolider(index, -1);
        ChooseGoingIcon();
        return;
    }
    m_ChooseIndex = index;
    for (size_t i = 0; i < m_LstBtnGoing.size(); ++i) {
        Hostrun::Button* slot = m_LstBtnGoing[i].get();
        if (!slot) continue;
        const bool selected = static_cast<int32_t>(i) == index;
        const float scale = selected ? kSelectedScale : 1;
        slot->scenit()->SetLocalScale({scale, scale, scale});
        Show(slot->scenit()->FindChild("On"), selected);
    }
}

void BarracksPanel::OnClickGoing4() {
    if (Record()->solidersDatas.unlockAll) {
        ResetAllGoing(3);
        return;
    }
    // A tap on the locked slot changes nothing until the reward arrives. The reward unlocks
    // without selecting, so it takes another tap to select the slot.
    Ostra::AdsMgr::S().PlayRewardAd(
        "Unlock4Solider",
        [unlocked = Hostrun::Guarded(this, [](BarracksPanel& panel) { Show(panel.m_ObjLock.get(), false); })](bool) {
            // The slot opens for good even when the barracks went meanwhile.
            if (GameData* data = Record()) data->solidersDatas.UnlockAllChoose();
            Ostra::DataAnalysisMgr::S()->CustomEvent("unlock_solider_zone");
            unlocked();
        },
        nullptr, "Reward0");
}

// Slot 5 stands outside m_ChooseIndex and chooseSoliders: its tap shows stats or a toast and
// leaves the selection and the record alone.
void BarracksPanel::OnClickGoing5() {
    SolidersSaveData* entry = Record()->solidersDatas.GetData(SolidersSaveDatas::kSignInSolider);
    const TDSoldiersConfig* row = TDSoldiersConfigTable::GetData(SolidersSaveDatas::kSignInSolider);
    if (!entry || !entry->isUnlock || !row) {
        Ostra::FloatMessage::S().ShowMsg(Ostra::TDLanguageTable::Get("tips_ready"));
        return;
    }
    ShowStats(*row);
}

void BarracksPanel::OnChooseBarracksItem(int32_t /*key*/, std::span<const Hostrun::Boxed> args) {
    if (!args.empty()) UpdateItems(args[0].As<int32_t>(-1));
}

// Attack and health are multiplied by the factor of the player's upgrade level, or by 1 when that
// level has no row. Attack speed and cost come straight from the soldier's row.
void BarracksPanel::ShowStats(const TDSoldiersConfig& row) {
    GameData* data = Record();
    const auto* atk = Ladders::RowAt<TDUpgradeAtkConfigTable>(data->atkLevel);
    const auto* hp = Ladders::RowAt<TDUpgradeHpConfigTable>(data->hpLevel);
    ShowSprite(m_ImgChooseIcon.get(), SoldierIcon(row.icon()));
    SetText(m_TxtAtk.get(),
            Ostra::TDLanguageTable::GetFormat("atk_show", row.atk() * (atk ? atk->atkAdd() : 1.0f), row.atkCount()));
    SetText(m_TxtAtkSpeed.get(), Ostra::TDLanguageTable::GetFormat("ias_show", row.showAtkSpeed()));
    SetText(m_TxtHp.get(), Ostra::TDLanguageTable::GetFormat("hp_show", row.hp() * (hp ? hp->hpAdd() : 1.0f)));
    SetText(m_TxtCost.get(), Ostra::TDLanguageTable::GetFormat("cost_show", row.power()));
}

// An id without a card here, such as -1 or a soldier of another stage, leaves the stats, the
// record and the icons as they are.
void BarracksPanel::UpdateItems(int32_t id) {
    for (const auto& item : m_LstItem) {
        BarracksItem* card = item.get();
        if (!card || !card->ChooseItem(id)) continue;
        m_ChooseItem = card;
        if (const TDSoldiersConfig* row = card->config()) ShowStats(*row);
        // A soldier that already has a slot stays there: with {0, 1, -1} and slot 3 selected,
        // choosing 0 shows its stats and moves nothing.
        if (m_ChooseIndex >= 0) Record()->solidersDatas.ChosseSolider(m_ChooseIndex, id);
        ChooseGoingIcon();
    }
}

// Draws the icons from the record, so it has to follow a change of chooseSoliders. An index past
// the list's end, -1, the sign-in soldier and an id without a table row all hide the icon.
void BarracksPanel::ChooseGoingIcon() {
    const std::vector<int32_t>& slots = Record()->solidersDatas.chooseSoliders;
    for (size_t i = 0; i < m_LstBtnGoing.size(); ++i) {
        Hostrun::Button* slot = m_LstBtnGoing[i].get();
        Hostrun::Scenit* icon = slot ? slot->scenit()->FindChild("icon") : nullptr;
        if (!icon) continue;
        const int32_t id = i < slots.size() ? slots[i] : -1;
        const TDSoldiersConfig* row =
            id != -1 && id != SolidersSaveDatas::kSignInSolider ? TDSoldiersConfigTable::GetData(id) : nullptr;
        icon->SetActive(row != nullptr);
        if (row) ShowSprite(icon->GetBehaviour<Hostrun::Image>(), SoldierIcon(row->icon()));
    }
}

Hostrun::Routine BarracksPanel::StartGuide() {
    co_await Hostrun::WaitSeconds(kGuideDelay);
    Hostrun::Button* second = m_LstBtnGoing.size() > 1 ? m_LstBtnGoing[1].get() : nullptr;
    // The callback passes slot 2 to ResetAllGoing as the button does, then starts StartGuide2, so
    // soldier 3's hint is asked for after this one was answered.
    PopupHints::TriggerTestGuide(
        Hostrun::Guarded(this,
                         [](BarracksPanel& panel) {
                             panel.ResetAllGoing(1);
                             panel.StartRoutine(panel.StartGuide2());
                         }),
        {Hostrun::Boxed(19), Hostrun::Boxed(second ? second->scenit() : nullptr)});  // TouchSoliderZone2
}

Hostrun::Routine BarracksPanel::StartGuide2() {
    co_await Hostrun::WaitSeconds(kGuideDelay);
    // Nothing waits inside this loop, so the raw pointers from items() are used within one step.
    for (BarracksItem* card : items()) card->StartGuide1();
}

}  // namespace Tambro::Game
