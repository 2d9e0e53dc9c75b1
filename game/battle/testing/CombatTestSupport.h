#pragma once
// Test support of the tests of the battle's real controllers and
// projectiles: the battle fixture with soldier rows that name real unit
// templates (the controller kinds, the melee units) and projectile
// templates of every kind, a skeleton with the three body animations, and a
// battle without enemy rounds, so that nothing but the test moves. Not for
// the program itself.
#include <string>

#include "game/battle/bullets/Bullets.h"
#include "game/battle/ctrls/SoliderKinds.h"
#include "game/battle/effects/EffectControl.h"
#include "game/battle/melee/CloseCombatCtrls.h"
#include "game/battle/testing/BattleTestSupport.h"
#include "platform/tween/Tweens.h"

namespace Tambro::Game::Testing {

// Soldier rows with every column the controllers and projectiles read.
inline void LoadCombatSoldiers(std::initializer_list<std::string_view> rows) {
    TDSoldiersConfigTable::Parse(TableText(
        "ID\tIsSolider\tMaxNum\tPrefab\tBullet\tMoveSpeed\tAtkTime\tAtk\tAtkTimeOffset\tHeightOffset\tBulletSpeed\t"
        "AtkCount\tAtkRange\tHp\tPower\tReward\tDelayTime\tIsFarAtk\tStage\tShapes",
        "int\tbool\tint\tstring\tstring\tfloat\tfloat\tfloat\tfloat\tfloat\tfloat\tint\tfloat\tfloat\tint\tint\tfloat\t"
        "bool\tint\tint",
        rows));
}

class CombatFixture : public BattleFixture {
protected:
    // Player rows 1 to 10, enemy rows 101 to 103, the base rows 10000 and
    // 10001.
    CombatFixture() {
        LoadCombatSoldiers({
            // id  sol max prefab bullet speed atkTime atk offset height bulletSpeed count range hp power reward delay far
            "1\t1\t3\tReal_Ranged\tShot_Base\t1\t1\t10\t0.2\t0\t5\t1\t1\t100\t1\t0\t0\t1\t1\t1",
            "2\t1\t3\tReal_Melee\t\t2\t1\t10\t0.3\t0\t0\t1\t0\t100\t1\t0\t0\t0\t1\t1",
            "3\t1\t3\tReal_Cart\t\t1\t0.05\t10\t0\t0\t0\t1\t0\t100\t1\t0\t0\t1\t1\t1",
            "4\t1\t3\tReal_Plane\tShot_Bomb\t1\t0.05\t10\t0\t0\t0.5\t3\t1\t100\t1\t0\t0\t1\t1\t1",
            "5\t1\t3\tReal_Rocket\tShot_Missile\t1\t1\t10\t0\t0\t5\t3\t1\t100\t1\t0\t0\t1\t1\t1",
            "6\t1\t3\tReal_Shotgun\tShot_Pellet\t1\t1\t10\t0\t0\t10\t5\t0.2\t100\t1\t0\t0\t1\t1\t1",
            "7\t1\t3\tReal_Ranged\tShot_Fire\t1\t1\t10\t0\t0\t0\t3\t0\t100\t1\t0\t0\t1\t1\t1",
            "8\t1\t3\tReal_Ranged\tShot_Grenade\t1\t1\t10\t0\t2\t5\t1\t1\t100\t1\t0\t0\t1\t1\t1",
            "9\t1\t3\tReal_Ranged\tShot_Laser\t1\t1\t10\t0\t0\t0\t1\t0\t100\t1\t0\t0\t1\t1\t1",
            "10\t1\t3\tReal_Cart\t\t1\t100\t10\t0\t0\t0\t1\t0\t100\t1\t0\t0\t1\t1\t1",
            "101\t0\t0\tReal_Ranged\tShot_Stone\t1\t1\t10\t0\t0\t5\t1\t1\t100\t0\t5\t0\t1\t1\t1",
            "102\t0\t0\tReal_Melee\t\t2\t1\t10\t0.3\t0\t0\t1\t0\t100\t0\t5\t0\t0\t1\t1",
            "103\t0\t0\tReal_Ranged\tShot_Bomb\t1\t1\t10\t0\t0\t0.5\t1\t1.5\t100\t0\t5\t0\t1\t1\t1",
            "10000\t0\t0\tBasement\t\t0\t0\t0\t0\t0\t0\t0\t0\t3000\t0\t0\t0\t0\t0\t1",
            "10001\t0\t0\tBasement\t\t0\t0\t0\t0\t0\t0\t0\t0\t1000\t0\t0\t0\t0\t1\t1",
        });
        LoadLevels({"0\t\t100", "1\t\t100", "2\t\t100", "3\t\t100"});
        WriteCombatResources();
    }

    void WriteCombatResources() {
        resources.Write("Battle/Units/Body.json",
                        R"({"animations": {"idle": {"duration": 1}, "move": {"duration": 0.5},
                                           "attack": {"duration": 0.4}}})");
        const std::string body = R"({"type": "SkeletalAnimator", "data": "Battle/Units/Body"})";
        auto unit = [&](const char* name, const char* ctrl) {
            resources.Write(std::string("Battle/Units/") + name + ".template",
                            std::string(R"({"behaviours": [{"type": "SpriteRenderer"}, )") + body +
                                (ctrl ? std::string(", {\"type\": \"") + ctrl + "\", \"muzzle\": \"Muzzle\"}" : "") +
                                R"(], "children": [{"name": "Muzzle", "position": [0.3, 0.2, 0]},
                                                   {"name": "fire", "behaviours": [{"type": "ParticleSystem"}]},
                                                   {"name": "move", "behaviours": [{"type": "ParticleSystem"}]}]})");
        };
        unit("Real_Ranged", "SoliderAnimCtrl");
        unit("Real_Cart", "SoliderHourseCarAnimCtrl");
        unit("Real_Plane", "SoliderPlaneAnimCtrl");
        unit("Real_Rocket", "SoliderRocketAnimCtrl");
        unit("Real_Shotgun", "SoliderShotgunAnimCtrl");
        unit("Real_Melee", nullptr);
        // Projectiles: a picture and, but for the flame, laser and pellet, an
        // explosion.
        auto shot = [&](const char* name, const char* kind, bool bomb) {
            resources.Write(std::string("Effects/") + name + ".template",
                            std::string(R"({"name": ")") + name + R"(", "behaviours": [{"type": ")" + kind +
                                R"(", "render": "Picture")" + (bomb ? R"(, "bomb": "Bomb")" : "") +
                                R"(}], "children": [{"name": "Picture", "behaviours": [{"type": "SpriteRenderer"}]},
                                                   {"name": "Bomb", "active": false,
                                                    "behaviours": [{"type": "ParticleSystem"}]}]})");
        };
        shot("Shot_Base", "BulletBase", true);
        shot("Shot_Bomb", "BulletBomb", true);
        shot("Shot_Fire", "BulletFire", true);
        shot("Shot_Grenade", "BulletGrenade", true);
        shot("Shot_Laser", "BulletLaser", false);
        shot("Shot_Missile", "BulletMissile", true);
        shot("Shot_Pellet", "BulletShotgun", false);
        shot("Shot_Stone", "BulletStone", true);
    }

    // A battle without enemy rounds.
    void StartQuietBattle() { Mgr().Init(false); }

    // Instances of the projectile template `name` that are out of their pool.
    static size_t Flying(const std::string& name) {
        Hostrun::Scenit* prefab = EffectControl::S()->GetEffPrefab(name);
        return prefab ? Hostrun::InstancePools::Current().SpawnedCount(*prefab) : 0;
    }
    // A projectile of template `name` shot by `shooter` from its model.
    BulletBase* Shoot(const std::shared_ptr<SoliderBase>& shooter, const std::string& name) {
        Hostrun::Scenit* prefab = EffectControl::S()->GetEffPrefab(name);
        Hostrun::Scenit* instance = prefab ? Hostrun::InstancePools::Current().Spawn(*prefab) : nullptr;
        BulletBase* bullet = instance ? instance->GetBehaviour<BulletBase>() : nullptr;
        if (!bullet) return nullptr;
        instance->SetParent(Mgr().scenit());
        bullet->Init(shooter, shooter->trsModel());
        return bullet;
    }
    template <class Ctrl>
    static Ctrl* CtrlAs(const SoliderBase& unit) {
        return dynamic_cast<Ctrl*>(unit.animCtrl());
    }
    // A unit that stays where it is put and shoots only when the test says:
    // its march and its delayed start stopped (a melee unit's machine made
    // but in no state), its controller given the unit, its attack timer off.
    template <class Unit>
    static std::shared_ptr<Unit> Standing(std::shared_ptr<Unit> unit) {
        const Hostrun::Vec3 at = unit->trsModel()->position();
        auto* ctrl = dynamic_cast<SoliderAnimCtrl*>(unit->animCtrl());
        if (ctrl && !ctrl->context()) {
            ctrl->StopAllRoutines();
            ctrl->MoveToStart(unit, at);
        }
        Hostrun::Tweens::Kill(unit->trsModel());
        unit->trsModel()->SetPosition(at);
        unit->data().canAttack = false;
        return unit;
    }
    // A unit that has marched in at `at`: its march completed (a melee unit
    // then patrols), then moved there.
    template <class Unit>
    static std::shared_ptr<Unit> Arrived(std::shared_ptr<Unit> unit, Hostrun::Vec3 at) {
        auto* ctrl = dynamic_cast<SoliderAnimCtrl*>(unit->animCtrl());
        if (ctrl && !ctrl->context()) {
            ctrl->StopAllRoutines();
            ctrl->MoveToStart(unit, at);
        }
        Hostrun::Tweens::Kill(unit->trsModel(), true);
        unit->trsModel()->SetPosition(at);
        return unit;
    }
    std::shared_ptr<PlayerSolider> Player(int32_t row, Hostrun::Vec3 at) { return Standing(AddPlayer(row, at)); }
    std::shared_ptr<EnemySolider> Enemy(int32_t row, Hostrun::Vec3 at) { return Standing(AddEnemy(row, at)); }
};

}  // namespace Tambro::Game::Testing
