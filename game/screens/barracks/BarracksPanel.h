#pragma once
// The barracks: the cards of the current stage's soldiers, the five
// deployment slots, the stats of the chosen soldier and a paged strip of the
// stages. Slots 1 to 3 are always open, slot 4 opens for good after one
// rewarded video, slot 5 is the day-7 sign-in soldier's. A slot is selected
// by its button (pressing the selected one again empties it); choosing a
// card puts its soldier into the selected slot unless it sits in one
// already. Closing by the close button reopens the home screen.
//
// What a caller must know: the cards appear over the first frames after
// opening, about one a frame; during the opening only the first exists.
//
// Template children: "BtnClose"; "Item", the card template (inactive), and
// "Cards/Grid" where its copies go; "Slots/Slot1".."Slot4", each with "On"
// and "icon", "Slots/Slot4/Lock"; "Slots/Slot5" with "ads" and "Text";
// "Stats/Icon", "Stats/Atk", "Stats/AtkSpeed", "Stats/Hp", "Stats/Cost";
// "Stages" (a scroll view with a PageView) with "Stages/Viewport/Content"
// holding "PageNow" and one "PageOther" per other stage (each with
// "imgStage", "imgStage/txtStage" and "TxtInfo"), "Stages/BtnL",
// "Stages/BtnR"; "CurStage" (an image) with "CurStage/Text". Main thread only.
#include <cstdint>
#include <span>
#include <vector>

#include "framework/ui/pages/AbstractPanel.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace Hostrun {
class Button;
class Image;
class UiText;
}  // namespace Hostrun

namespace Tambro::Game {

class BarracksItem;
class PageView;
class TDSoldiersConfig;

class BarracksPanel : public Ostra::AbstractPanel {
public:
    static constexpr int32_t kSlotButtons = 4;
    static constexpr float kSelectedScale = 1.2f;
    static constexpr float kGuideDelay = 0.1f;

    int32_t chooseIndex() const { return m_ChooseIndex; }
    BarracksItem* chooseItem() const { return m_ChooseItem.get(); }
    std::vector<BarracksItem*> items() const;
    PageView* pageStage() const { return m_PageStage.get(); }

    void OnClickClose();
    void OnClickGoing1() { ResetAllGoing(0); }
    void OnClickGoing2() { ResetAllGoing(1); }
    void OnClickGoing3() { ResetAllGoing(2); }
    void OnClickGoing4();
    void OnClickGoing5();
    void OnClickBtnL();
    void OnClickBtnR();

    void UpdateStageNowPagePos();
    void UpdatePageOtherInfoShow(Hostrun::Scenit* pageOther, int32_t stage);
    void ResetAllGoing(int32_t index);
    void UpdateItems(int32_t id);
    void ChooseGoingIcon();
    void OnPageStageChanged(bool canMoveL, bool canMoveR);

protected:
    void OnUIInit() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;
    void OnClose() override;

private:
    void OnChooseBarracksItem(int32_t key, std::span<const Hostrun::Boxed> args);
    void ShowStats(const TDSoldiersConfig& row);
    Hostrun::Routine SpawnItems();
    Hostrun::Routine StartGuide();
    Hostrun::Routine StartGuide2();

    Hostrun::Handle<Hostrun::Button> m_BtnClose, m_BtnMachine, m_BtnL, m_BtnR;
    Hostrun::Handle<Hostrun::Scenit> m_Item, m_TrsItemRoot, m_ObjLock, m_TransPageRoot, m_ObjPageNow;
    std::vector<Hostrun::Handle<Hostrun::Button>> m_LstBtnGoing;
    Hostrun::Handle<Hostrun::UiText> m_TextMachine, m_TxtAtk, m_TxtAtkSpeed, m_TxtHp, m_TxtCost;
    Hostrun::Handle<Hostrun::Image> m_ImgChooseIcon, m_ImgCurStage;
    std::vector<Hostrun::Handle<BarracksItem>> m_LstItem;
    Hostrun::Handle<BarracksItem> m_ChooseItem;
    int32_t m_ChooseIndex = -1;
    Hostrun::Handle<PageView> m_PageStage;
    bool isClose = false;
};

}  // namespace Tambro::Game
