#pragma once
// The seven-day sign-in card. Opened with the local date-time ticks of a
// claim (the home screen's daily check) it offers the day's reward; opened
// with 0 (the sign button) it only shows the days. A claim grants the reward
// of the day, records the day in the save record with those ticks, stamps
// the day and closes the card one second of real time later.
//
// Rewards by days already signed: 0 1000 coins, 1 the attack bonus, 2 5000
// coins, 3 the hit-point bonus, 4 10000 coins, 5 one more group per soldier,
// 6 soldier 1000, unlocked and put into the fifth slot.
//
// Template children: "Items", one child per day in day order, each with
// "old" (signed; its first child is the stamp), "ing" (today) and "will"
// (to come); "BtnGet" and "BtnClose". Main thread only.
#include <cstdint>
#include <span>
#include <vector>

#include "framework/ui/pages/AbstractAnimPanel.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class Button;
}

namespace Tambro::Game {

class SignPanel : public Ostra::AbstractAnimPanel {
public:
    static constexpr int32_t kDays = 7;
    static constexpr float kCloseDelay = 1;

    int32_t curSignDay() const { return m_CurSignDay; }
    int64_t localTimeTick() const { return m_LocalTimeTick; }

    void UpdateAllSignItemsShow();
    void UpdateEachSignItemShow(Hostrun::Scenit* item, int32_t n);
    void OnBtnGetCB();

protected:
    void OnUIInit() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;
    void OnPanelHideComplete() override;

private:
    void GrantReward(int32_t signedDays);

    std::vector<Hostrun::Handle<Hostrun::Scenit>> m_SignItemList;
    Hostrun::Handle<Hostrun::Button> m_BtnGet, m_BtnClose;
    int32_t m_CurSignDay = 0;
    int64_t m_LocalTimeTick = 0;
};

}  // namespace Tambro::Game
