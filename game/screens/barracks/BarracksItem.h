#pragma once
// One soldier's card in the barracks: its icon and, while the soldier is
// locked, its unlock rule: a video badge with videos watched of needed, a
// coin badge with the price, or the progress of a level, day or endless rule
// with a red marker once the rule holds. A click on an unlocked soldier
// chooses it (OnChooseBarracksItem); on a locked one it unlocks the soldier
// when the rule holds, pays the coins or plays a rewarded video, and the
// unlocked soldier is chosen at once.
//
// Template children: "Icon", "Progress", "Ads" with "Ads/Text", "Coin" with
// "Coin/Text", "RedDot"; the card's own Button. Main thread only.
#include <cstdint>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace Hostrun {
class Button;
class Image;
class UiText;
}  // namespace Hostrun

namespace Tambro::Game {

class SolidersSaveData;
class TDSoldiersConfig;

class BarracksItem : public Hostrun::Behaviour {
public:
    static constexpr float kGuideDelay = 0.1f;

    void Init(int32_t soliderId);
    void RefreshUI();
    void OnClickChoose();
    bool ChooseItem(int32_t id) const { return id == m_SoliderId; }
    // The hint of soldier 3's card.
    void StartGuide1();

    int32_t soliderId() const { return m_SoliderId; }
    // The soldier's save entry and table row; null when they are gone.
    SolidersSaveData* data() const;
    const TDSoldiersConfig* config() const;

private:
    void ShowLockedRule();
    void Unlock(SolidersSaveData& entry);
    Hostrun::Routine StartGuide();
    // Asks for the hint at this card; its tap clicks the card.
    void RequestHint(int32_t hint);

    int32_t m_SoliderId = -1;
    Hostrun::Handle<Hostrun::Button> m_BtnChoose;
    Hostrun::Handle<Hostrun::Image> m_ImgIcon;
    Hostrun::Handle<Hostrun::UiText> m_TxtProgress, m_TxtAdProgress, m_TxtCoin;
    Hostrun::Handle<Hostrun::Scenit> m_ObjAds, m_ObjCoin, m_ObjRedDot;
};

}  // namespace Tambro::Game
