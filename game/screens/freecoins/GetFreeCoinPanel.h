#pragma once
// The free-coins offer from the home screen: coins for one rewarded video.
// The reward lands with the coin bar's fly effect and a toast, and the offer
// hides itself; without a video it stays open (the ad manager says why).
//
// Template children: "BtnClose", "BtnGetCoin", "Coin/Text". Main thread only.
#include <cstdint>
#include <span>

#include "framework/ui/pages/AbstractAnimPanel.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class Button;
class UiText;
}  // namespace Hostrun

namespace Tambro::Game {

class GetFreeCoinPanel : public Ostra::AbstractAnimPanel {
public:
    static constexpr int32_t kReward = 3000;
    static constexpr int32_t kCheatReward = 100000;

    int32_t reward() const { return m_Reward; }
    void OnClickGet();

protected:
    void OnUIInit() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;
    void OnPanelHideComplete() override;

private:
    Hostrun::Handle<Hostrun::Button> m_BtnClose, m_BtnGetCoin;
    Hostrun::Handle<Hostrun::UiText> m_TxtCoin;
    int32_t m_Reward = kReward;
};

}  // namespace Tambro::Game
