/*
 * Connects the scene flow and the battle's seams to the real managers through four adapters that
 * hold no state of their own. The flow reaches BattleMgr through IBattleSeam, while battle code
 * reaches toasts, effects and HP bars through BattleSeams. StartBattle registers the behaviour
 * types before it installs the adapters.
 */
#include "game/battle/start/BattleStart.h"

#include "game/battle/bars/WorldUIBars.h"
#include "game/battle/camera/GameCamMgr.h"
#include "game/battle/effects/EffectControl.h"
#include "game/flow/sceneflow/BattleSeam.h"
#include "game/battle/manager/BattleMgr.h"
#include "game/battle/rules/BattleData.h"  // the manager owns its rules state
#include "game/battle/render/BattleViewTypes.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"
#include "game/battle/seams/BattleSeams.h"
#include "game/battle/start/BattleLibrary.h"
#include "framework/ui/toast/FloatMessage.h"

namespace Tambro::Game {
namespace {

class FlowSide final : public IBattleSeam {
public:
    void InitEffectControl() override { EffectControl::S()->InitEffectControl(); }
    void OnBattleSceneCreated() override {
        if (GameCamMgr* cam = GameCamMgr::S()) cam->AdjustCamSize();
    }
    void StartBattle(bool isEndless) override {
        if (BattleMgr* battle = BattleMgr::S()) battle->Init(isEndless);
    }
    void EndBattle() override {
        Hostrun::World* world = Hostrun::World::Current();  // not made just to be ended
        // With no world, or no battle started in it, this is null and ending does nothing.
        if (BattleMgr* battle = world ? world->FindBehaviour<BattleMgr>() : nullptr) {
            // Clean needs the manager alive, so it runs before the manager's scenit is destroyed.
            battle->Clean();
            Hostrun::Scenit::Destroy(battle->scenit());
        }
    }
};

// The seam's default panels, plus the framework's toast.
class Screens final : public PanelManagerScreens {
public:
    void ShowMsg(std::string_view text) override { Ostra::FloatMessage::S().ShowMsg(std::string(text)); }
};

class Effects final : public IBattleEffects {
public:
    void PlayPosEffect(std::string_view effName, Hostrun::Vec3 position) override {
        EffectControl::S()->PlayPosEffect(std::string(effName), position, false);
    }
};

class HpBars final : public IBattleHpBars {
public:
    Hostrun::Behaviour* AllocateHp(Hostrun::Scenit& follow, bool isPlayer) override {
        WorldUIPanel* panel = WorldUIPanel::S();
        // Without the panel the unit simply gets no bar, as with the seam's default.
        return panel ? panel->AllocateHp(&follow, isPlayer) : nullptr;
    }
    // The cast is unchecked: `bar` must be a WorldUI_Hp, so pass only bars that this side
    // allocated.
    void SetValue(Hostrun::Behaviour& bar, float value) override { static_cast<WorldUI_Hp&>(bar).SetValue(value); }
};

}  // namespace

void StartBattle() {
    // Static because the seams keep plain pointers, which would dangle if these objects ended with
    // the call. A repeated call installs the same addresses again.
    static FlowSide flow;
    static Screens screens;
    static Effects effects;
    static HpBars bars;
    BattleLibrary::Start();
    RegisterBattleViewTypes();
    IBattleSeam::Install(&flow);
    BattleSeams::InstallScreens(&screens);
    BattleSeams::InstallEffects(&effects);
    BattleSeams::InstallHpBars(&bars);
}

}  // namespace Tambro::Game
