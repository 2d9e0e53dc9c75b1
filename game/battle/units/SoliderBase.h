#pragma once
// A fighter on the battlefield: a player soldier, an enemy or the player's
// base. Units are made by the battle manager through their classes' Create
// (always held by std::shared_ptr: targets, controllers and projectiles keep
// them by weak or shared pointer, so a unit that died and left the lists
// stays readable while anything still holds it).
//
// Units never call each other: damage is the event OnAttackRole [target id,
// damage] and a death OnSoliderDeath [unit id]; from SetId until Clean every
// unit listens to both and reacts to its own id or its target's. Main
// thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/scene/Boxed.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scenit.h"
#include "game/battle/seams/BattleSeams.h"
#include "game/flow/tables/TDSoldiersConfig.h"
#include "game/battle/units/ISoliderAnimCtrl.h"
#include "game/battle/units/SoliderData.h"

namespace Ostra {
class ResLoader;
}

namespace Tambro::Game {

class BattleMgr;

class SoliderBase : public std::enable_shared_from_this<SoliderBase> {
public:
    virtual ~SoliderBase();
    SoliderBase(const SoliderBase&) = delete;
    SoliderBase& operator=(const SoliderBase&) = delete;

    // The model, an instance of the row's template; null when it did not load.
    Hostrun::Scenit* trsModel() const { return m_Model.get(); }
    bool isPlayer() const { return m_IsPlayer; }
    bool isBasement() const { return m_IsBasement; }
    // -1 until registered with the rules state.
    int32_t id() const { return m_Id; }
    SoliderData& data() { return m_Data; }
    const SoliderData& data() const { return m_Data; }
    // The HP bar, or null (none given, or returned at the clean-up).
    Hostrun::Behaviour* hpUI() const { return m_HpUI.get(); }
    ISoliderAnimCtrl* animCtrl() const;
    // Id of the looping idle sound, -1 for none.
    int32_t soundIndex() const { return m_SoundIndex; }

    // Stores the id and starts listening to OnAttackRole and OnSoliderDeath.
    void SetId(int32_t id);
    // Destroys the model's scenit.
    void Destroy();
    // Every battle tick (players and enemies; never the base): the
    // controller while in and alive, then the attack timer.
    void Tick(float deltaTime);

    // Detaches the unit from the battle: bar back to its pool, idle sound
    // paused, target none, no more listening.
    virtual void Clean();
    // Target choice through the battle manager's queries around the model;
    // none without a model. GetTarget and GetRandomTarget are empty here.
    virtual void GetTarget() {}
    virtual void GetRandomTarget() {}
    // Before a shot: a ranged unit aims at its nearest foe (AimAtNearestFoe),
    // a melee unit (and the base) keeps its target.
    virtual void FireGetTarget();
    // The controller's attack; the shot is pending from now.
    virtual void Attack();
    // Re-aims, then the controller's shot.
    virtual void OpenFire();
    virtual void OnAttackRole(int32_t eventID, std::span<const Hostrun::Boxed> args);
    virtual void OnSoliderDeath(int32_t eventID, std::span<const Hostrun::Boxed> args);

protected:
    // Stats from the row and the upgrade rows of the two levels.
    SoliderBase(const TDSoldiersConfig& config, int32_t atkLv, int32_t hpLv, Ostra::ResLoader* resLoader);

    // The common construction after the stats: the model at `pos` under
    // `parent`, the idle sound, then GetTarget (of the most derived class).
    void Build(Hostrun::Vec3 pos, Hostrun::Scenit* parent);
    // The bar of the pool package for the model; none without a model.
    void AllocateHp(bool isPlayer);
    // The template's controller (ranged) or a new melee one of the unit's
    // side, given the model's skeletal animator and its "fire" and "move"
    // particle systems.
    void TakeController();
    // The model's tint (the sprite renderer's colour stands in for "_Color").
    void Tint(Hostrun::Color color);
    // The target becomes what `query` finds around the model's world
    // position; none without a model or a battle manager.
    void Aim(const std::function<std::shared_ptr<SoliderBase>(BattleMgr&, Hostrun::Vec3)>& query);
    // The nearest foe that has marched in: for a player unit an enemy, for
    // an enemy a player unit (the base when there is none).
    void AimAtNearestFoe();
    void StopListening();
    // The bar's scenit back to the pool package; the unit has none from then on.
    void ReturnHpBar();

    bool m_IsPlayer = false;
    bool m_IsBasement = false;
    Ostra::ResLoader* m_ResLoader;
    int32_t m_Id = -1;
    SoliderData m_Data;
    Hostrun::Handle<Hostrun::Scenit> m_Model;
    Hostrun::Handle<Hostrun::Behaviour> m_AnimCtrl;
    Hostrun::Handle<Hostrun::Behaviour> m_HpUI;
    int32_t m_SoundIndex = -1;
    bool m_ReadyToFire = false;
    float m_FireOffset = 0;

private:
    bool m_Listening = false;
};

}  // namespace Tambro::Game
