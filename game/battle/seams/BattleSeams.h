#pragma once
// What the battle asks of parts built apart from it: the panels and the toast
// of the screens, the positioned effects and the units' HP bars. Each part
// installs its side (BattleSeams::Install...); null puts the default back.
// Defaults: panels open and close through the panel manager by UI id, and
// everything else does nothing (no toast, no effect, no bar).
// Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/ids/UIID.h"
#include "platform/math/Math.h"
#include "platform/scene/Boxed.h"

namespace Hostrun {
class Behaviour;
class Scenit;
}  // namespace Hostrun

namespace Tambro::Game {

// Panels and the floating toast.
class IBattleScreens {
public:
    virtual ~IBattleScreens() = default;
    virtual void ShowMsg(std::string_view text) = 0;
    // The panel in the top range with these opening arguments.
    virtual void OpenTopPanel(UIID uiID, std::vector<Hostrun::Boxed> args) = 0;
    // Every open panel of that UI id.
    virtual void ClosePanelAsUIID(UIID uiID) = 0;
};

// The default: panels through the panel manager by UI id, no toast.
class PanelManagerScreens : public IBattleScreens {
public:
    void ShowMsg(std::string_view) override {}
    void OpenTopPanel(UIID uiID, std::vector<Hostrun::Boxed> args) override;
    void ClosePanelAsUIID(UIID uiID) override;
};

// An effect played once at a world position, not scaled.
class IBattleEffects {
public:
    virtual ~IBattleEffects() = default;
    virtual void PlayPosEffect(std::string_view effName, Hostrun::Vec3 position) = 0;
};

// The units' HP bars. A bar is a behaviour on an instance of the pool
// package: the unit keeps it, returns its scenit to the pool at its clean-up
// and shows its hit points through SetValue.
class IBattleHpBars {
public:
    virtual ~IBattleHpBars() = default;
    // A bar following `follow`, shown full, or null for none.
    virtual Hostrun::Behaviour* AllocateHp(Hostrun::Scenit& follow, bool isPlayer) = 0;
    // The hit points as a fraction, 0 to 1, on a bar AllocateHp gave.
    virtual void SetValue(Hostrun::Behaviour& bar, float value) = 0;
};

class BattleSeams {
public:
    BattleSeams() = delete;

    static void InstallScreens(IBattleScreens* screens) { s_Screens = screens; }
    static void InstallEffects(IBattleEffects* effects) { s_Effects = effects; }
    static void InstallHpBars(IBattleHpBars* bars) { s_HpBars = bars; }

    static IBattleScreens& screens();
    static IBattleEffects& effects();
    static IBattleHpBars& hpBars();

private:
    static inline IBattleScreens* s_Screens = nullptr;
    static inline IBattleEffects* s_Effects = nullptr;
    static inline IBattleHpBars* s_HpBars = nullptr;
};

}  // namespace Tambro::Game
