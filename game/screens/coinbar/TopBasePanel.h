#pragma once
// The coin bar at the top of the home side's screens, opened by them as a
// dependent panel. It shows the coins in short form and follows the save
// record's OnUpdatePropInfo: a plain change redraws at once; a gain marked
// for the fly effect throws 40 coins from the screen's centre into the bar's
// coin icon, then, 1.4 s of real time later, counts the number up over 0.6 s
// with the new amount's unit letters, and ends on the exact short text.
//
// Template children: "Coin/Text" (the amount) and "Coin/Icon" (where the
// coins fly). Main thread only.
#include <cstdint>
#include <span>

#include "framework/ui/pages/AbstractAnimPanel.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class UiText;
}

namespace Tambro::Game {

class TopBasePanel : public Ostra::AbstractPanel {
public:
    static constexpr int kFlyCoins = 40;
    static constexpr float kCountDelay = 1.4f;
    static constexpr float kCountSeconds = 0.6f;
    static constexpr float kFlyRadius = 240;

    float curCoinValue() const { return m_CurCoinValue; }
    Hostrun::Scenit* TransCoin() const { return m_TransCoin.get(); }

    // With arguments, the fly effect; without, a redraw.
    void OnUpdatePropInfo(int32_t key, std::span<const Hostrun::Boxed> args);
    // Counts the shown number to the present coins over `time` seconds.
    void TweenCoinNum(float time);
    // Launches one flying coin.
    void FlyDimond();

protected:
    void OnUIInit() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;

private:
    void Redraw();

    float m_CurCoinValue = 0;
    Hostrun::Handle<Hostrun::UiText> m_TxtCoin;
    Hostrun::Handle<Hostrun::Scenit> m_TransCoin;
};

// An animated panel with nothing of its own; nothing opens it.
class TopPanel : public Ostra::AbstractAnimPanel {};

}  // namespace Tambro::Game
