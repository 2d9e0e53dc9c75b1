#pragma once
// The results: ResultPanel after a normal level, won or lost, opened on top
// by the battle with [bool won, int reward]; ResultEndlessPanel after an
// endless run, with [int level reached, int reward], which records the best
// level. Both show the coins earned over the modal mask and under the coin
// bar, and offer them (three times over for a rewarded video): collecting
// credits the coins (the coin bar flies them), shows "Coins +<n>" and, 3 s
// of real time later (at once without coins), asks for the home scene,
// hides the panel and asks for an interstitial. A won level advances the
// player's level first.
//
// What a caller must know: a collection runs once; the panel's buttons stop
// answering at the first. Tripling keeps the reward within 32 bits.
//
// Template parts: both "ObjWin/BtnGetWin", "ObjWin/BtnGetWin3X" and
// "Coins/TxtCoin"; ResultPanel also "ObjWin" and "ObjLose" (the groups shown
// after a win and a loss) and "ObjLose/BtnGetLose", "ObjLose/BtnBarracks";
// ResultEndlessPanel "TxtLevel" and "TxtLevelHistory".
// Main thread only.
#include <cstdint>
#include <span>
#include <vector>

#include "framework/ui/pages/AbstractAnimPanel.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class Button;
class UiText;
}  // namespace Hostrun

namespace Tambro::Game {

// What the two share: the coins, the collection and the way home.
class AbstractResultPanel : public Ostra::AbstractAnimPanel {
public:
    static constexpr float kHomeDelay = 3;
    static constexpr int32_t kAdFactor = 3;

    Hostrun::Handle<Hostrun::Button> m_BtnGetWin, m_BtnGetWin3X;
    Hostrun::Handle<Hostrun::UiText> m_TxtCoin;

    int32_t reward() const { return m_Reward; }
    bool collected() const { return m_Collected; }

    void OnClickGet();
    void OnClickGet3X();

protected:
    void OnUIInit() override;
    void OnPanelHideComplete() override;
    // The mask below and the coin bar above.
    void OpenDependants();
    void ShowCoins(int32_t reward);
    // Every button the panel has.
    virtual std::vector<Hostrun::Button*> Buttons() const;
    // Before the coins are credited.
    virtual void OnCollect() {}
    void Bind(const Hostrun::Handle<Hostrun::Button>& button, void (AbstractResultPanel::*handler)());

    int32_t m_Reward = 0;

private:
    void GoHome();

    bool m_Collected = false;
};

class ResultPanel : public AbstractResultPanel {
public:
    Hostrun::Handle<Hostrun::Button> m_BtnGetLose, m_BtnBarracks;
    Hostrun::Handle<Hostrun::Scenit> m_ObjWin, m_ObjLose;

    bool isWin() const { return m_IsWin; }
    void OnClickBarracks();

protected:
    void OnUIInit() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;
    std::vector<Hostrun::Button*> Buttons() const override;
    void OnCollect() override;

private:
    bool m_IsWin = false;
};

class ResultEndlessPanel : public AbstractResultPanel {
public:
    Hostrun::Handle<Hostrun::UiText> m_TxtLevel, m_TxtLevelHistory;

protected:
    void OnUIInit() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;
};

}  // namespace Tambro::Game
