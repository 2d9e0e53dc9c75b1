#include "seams/FlowSeam.h"

#include "effects/EffectControl.h"
#include "flow/BattleSeam.h"
#include "render/BattleViewTypes.h"

namespace Tambro::Game {
namespace {

// The battle's rules and units are not built yet: a battle scene has only
// the effects to offer.
class FlowSeam final : public IBattleSeam {
public:
    void InitEffectControl() override { EffectControl::S()->InitEffectControl(); }
    void StartBattle(bool /*isEndless*/) override {}
    void EndBattle() override {}
};

}  // namespace

void StartBattle() {
    static FlowSeam seam;
    RegisterBattleViewTypes();
    IBattleSeam::Install(&seam);
}

}  // namespace Tambro::Game
