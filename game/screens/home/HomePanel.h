#pragma once
// The home screen, between battles: the level within the stage, the stage
// progress bar with its markers, the three coin upgrades, and the buttons to
// start a battle or the endless mode, open the barracks, the free coins and
// the sign-in card. Opening brings up the coin bar, asks the popup hints for
// what fits the level, checks whether today's sign-in is due and keeps the
// day-7 soldier in the fifth slot; a new player goes straight into the first
// battle instead.
//
// What a caller must know: the sign-in check reads the network time on the
// framework's worker thread, so the screen keeps drawing while the time
// server is slow; the answer comes back on the main thread and opens the card
// only when this panel is still open and no scene change began meanwhile. A
// failed read leaves the card closed for this opening.
//
// Template children, by path: "Level"; "Stage/Bar" (a filled Image) with
// "Stage/Bar/Value"; "Stage/Markers/Center1".."Center4" and "Left1".."Left4",
// "Stage/PosL", "Stage/PosR", "Stage/PosL2"; "Stage/Tip" with
// "Stage/Tip/Text"; "Basement" with one child per stage; "Fx/Up2", "Fx/Up3",
// "Fx/Up4"; "Upgrades/Atk", "Upgrades/Hp", "Upgrades/Count", each with
// "Level", "Button" and "Button/Price", the last also "Button/Coin" and
// "Button/Ads"; "BtnStart", "BtnEndless" with "Lock", "BtnBarracks" with
// "RedDot", "BtnGetCoin", "BtnSign"; "BtnCheat" and "InputCheat" (a text the
// developer build fills). Template fields: "colorNormal" and "colorCur", the
// tints of the next and the current stage's centre markers. Main thread only.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "framework/ui/pages/AbstractAnimPanel.h"
#include "platform/math/Color.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class Button;
class Image;
class UiText;
}  // namespace Hostrun

namespace Tambro::Game {

class GameData;

class HomePanel : public Ostra::AbstractAnimPanel {
public:
    // Endless mode opens above this level.
    static constexpr int32_t kEndlessLockedUpTo = 20;
    static constexpr float kProgressSeconds = 2;
    static constexpr float kStageUpProgressSeconds = 4;

    bool isSceneChanged() const { return m_IsSceneChanged; }

    // The buttons' actions.
    void OnClickStart();
    void OnClickEndless();
    void OnClickBarracks();
    void OnClickUpgradeAtk();
    void OnClickUpgradeHp();
    void OnClickUpgradeCount();
    void OnClickGetCoin();
    void OnClickSign();
    void OnClickClose() { HideSelfWithAnim(); }

    void UpdateUpgradeInfo();
    void UpdateStageProgressShow();
    void UpdateNowProgress();
    void UpdateCenterStageShow(int32_t left, int32_t right);
    void ShowStageUpgradeFx();
    void CheckSign();

    // The stage progress of a level: (level - L - 1) / (N - L) with L the
    // stage's Level and N the next stage's; 1 for the last stage (N = -1)
    // and for a next stage that needs no more levels (N <= L).
    static float StageProgress(int32_t currentLevel, int32_t stageLevel, int32_t nextStageLevel);
    // The whole percent of a progress value: the value to seven significant
    // digits, times 100, cut toward zero (0.29 gives 29).
    static int32_t WholePercent(float value);
    // The sign-in check's decision for the network time `netTicks` (-1: none)
    // and the record's last sign-in ticks (decimal, "" for none): the local
    // ticks to open the card with, or -1 to open nothing. A last sign-in
    // that is no number counts as none.
    static int64_t SignDueTicks(int64_t netTicks, int32_t savedUtcOffset, std::string_view lastSignTicks);

    void Read(const nlohmann::json& fields) override;

protected:
    void OnUIInit() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;
    void OnPanelHideComplete() override;

private:
    void OnUpdatePropInfo(int32_t key, std::span<const Hostrun::Boxed> args);
    void RequestHints();
    void KeepSignInSolider();
    void OnNetTime(int64_t netTicks);
    void ShowNextStageTip();
    void ShowProgress(float value, bool sevenDigits);
    bool HasChosenSolider() const;
    // Pays the price of a ladder's next level; false (and the toast) when
    // the coins do not reach.
    bool Pay(int32_t price);
    // Pays for the next level of a ladder and raises the record's level;
    // false at the ladder's end or when the coins do not reach.
    template <class Ladder>
    bool BuyNextLevel(int32_t level, void (GameData::*raise)(), std::string_view event);
    void ChangeToBattle(bool isEndless);

    struct Upgrade {
        Hostrun::Handle<Hostrun::UiText> level, price;
        Hostrun::Handle<Hostrun::Button> button;
    };

    Hostrun::Handle<Hostrun::Button> m_BtnStart, m_BtnEndless, m_BtnBarracks, m_BtnGetCoin, m_BtnSign, m_btnCheat;
    Hostrun::Handle<Hostrun::UiText> m_TxtLevel, m_ProgressValueStage, m_TextTip, m_InputCheat;
    Upgrade m_Atk, m_Hp, m_Count;
    Hostrun::Handle<Hostrun::Scenit> m_ObjCountCoin, m_ObjCountAds, m_ObjEndlessLock, m_ObjRedDot;
    Hostrun::Handle<Hostrun::Image> m_ProgressBarStage;
    Hostrun::Handle<Hostrun::Scenit> m_ObjUpgradeFx1, m_ObjUpgradeFx2, m_ObjUpgradeFx3;
    std::vector<Hostrun::Handle<Hostrun::Scenit>> m_ObjStageAnimList, m_ObjStageAnimListL;
    Hostrun::Handle<Hostrun::Scenit> m_PosL, m_PosR, m_PosL2, m_TransBasement;
    Hostrun::Color m_ColorNormal{1, 1, 1, 1}, m_ColorCur{1, 0.8f, 0.2f, 1};
    bool m_IsSceneChanged = false;
    bool m_WillPlayUpgradeFx = false;
    bool m_CheatBound = false;
};

}  // namespace Tambro::Game
