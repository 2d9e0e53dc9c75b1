#pragma once
// What the player's save record asks of the game around it: the gameplay
// manager's testing switch, fix-ups and shared values, and the soldier tips
// panel and analytics event of an unlock. The gameplay manager implements it
// and installs itself (PlayerInfoMgr::SetGameplay); with nothing installed
// the record works on its own: not testing, and the calls do nothing.
#include <cstdint>

#include "game/flow/tables/TDSoldiersConfig.h"

namespace Tambro::Game {

class IRecordGameplay {
public:
    virtual ~IRecordGameplay() = default;

    // The build's testing switch, read at every load of the record.
    virtual bool isTesting() const = 0;
    // Publishes the player's common analytics properties from the record.
    virtual void ResetCommomAnalysisData() = 0;
    // Refills the deployment slots with the current stage's soldiers.
    virtual void CleanAndChooseNewStageSolider() = 0;
    // The stage progress the home screen shows next (0 to 1).
    virtual void SetLastStageProgressValue(float value) = 0;
    // A level win moved to the next stage: the home screen animates it.
    virtual void SetCanPlayStageUpgradeAnim(bool value) = 0;
    // A soldier was unlocked: open the soldier tips panel in the top range
    // with (row, true) and send the analytics event "unlock_solider" with
    // the id in decimal. `row` is null when the soldier table lacks the id.
    virtual void OnSoliderUnlock(int32_t id, const TDSoldiersConfig* row) = 0;
};

}  // namespace Tambro::Game
