/*
 * Carries what all units share: model and sound set-up, controller choice, the attack timer, and
 * the reactions to damage and death events. Tick drives the controller, then the timer, which
 * calls Attack and, after an offset, OpenFire. Damage arrives as an event and goes through the hp
 * setter, which cleans the unit up at zero and announces the death; units aiming at it then drop
 * their target. Event handlers are bound to the raw object, so they must be unregistered before it
 * is destroyed.
 */
#include "game/battle/units/SoliderBase.h"

#include "platform/assets/Template.h"
#include "framework/ui/audio/AudioMgr.h"
#include "game/battle/events/EventArgs.h"
#include "framework/core/events/EventSystem.h"
#include "game/flow/ids/EventID.h"
#include "framework/core/log/Log.h"
#include "platform/pool/InstancePools.h"
#include "framework/data/resources/ResLoader.h"
#include "game/battle/manager/BattleMgr.h"
#include "game/battle/manager/Battlefield.h"
#include "game/battle/melee/CloseCombatCtrls.h"
#include "game/battle/rules/BattleData.h"
#include "game/battle/units/EnemySolider.h"
#include "game/flow/gameplay/GameSounds.h"
#include "game/flow/tables/TDUpgradeConfig.h"
#include "platform/anim/Skeletal.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "game/flow/util/GameExtensions.h"

namespace Tambro::Game {

namespace {

// A level without a row leaves the stat unscaled: attack 20 with a factor of 1.5 gives 30, with no
// row 20.
float AtkFactor(int32_t lv) {
    const TDUpgradeAtkConfig* row = TDUpgradeAtkConfigTable::GetData(lv);
    return row ? row->atkAdd() : 1.f;
}

float HpFactor(int32_t lv) {
    const TDUpgradeHpConfig* row = TDUpgradeHpConfigTable::GetData(lv);
    return row ? row->hpAdd() : 1.f;
}

}  // namespace

// Needs a unit already owned by a shared_ptr, since shared_from_this throws otherwise; do not call
// it from a constructor.
void SoliderData::hp(float value) {
    // The death below may drop the battle's last reference to the unit.
    const std::shared_ptr<SoliderBase> keep = m_Context->shared_from_this();
    m_Hp = value;
    if (value > m_MaxHp) {
        m_Hp = m_MaxHp;
    } else if (value <= 0) {
        m_Hp = 0;
        // Clean comes before the event, so the dying unit has stopped listening and given up its
        // bar when others hear of the death. The bar update below then finds none and is skipped.
        m_Context->Clean();
        Ostra::EventSystem::S().Send(EventID::OnSoliderDeath, {Hostrun::Boxed(m_Context->id())});
    }
    if (Hostrun::Behaviour* bar = m_Context->hpUI())
        BattleSeams::hpBars().SetValue(*bar, m_MaxHp > 0 ? m_Hp / m_MaxHp : 0.f);
}

SoliderBase::SoliderBase(const TDSoldiersConfig& config, int32_t atkLv, int32_t hpLv, Ostra::ResLoader* resLoader)
    : m_ResLoader(resLoader), m_Data(*this, config, config.hp() * HpFactor(hpLv), config.atk() * AtkFactor(atkLv)) {}

// Covers units dropped without Clean; after Clean it does nothing.
SoliderBase::~SoliderBase() { StopListening(); }

void SoliderBase::Build(Hostrun::Vec3 pos, Hostrun::Scenit* parent) {
    const TDSoldiersConfig& config = m_Data.config();
    Hostrun::Asset* asset = m_ResLoader ? m_ResLoader->LoadSync(Battlefield::UnitRes(config.prefab())) : nullptr;
    if (auto* tmpl = dynamic_cast<Hostrun::TemplateAsset*>(asset)) {
        Hostrun::Scenit* model = tmpl->Instantiate(parent);
        model->SetPosition(pos);
        model->SetRotation(Hostrun::Quat::Identity());
        m_Model = model;
    } else {
        Ostra::Log::e("Solider {0} has no model: {1} is no template", config.iD(), config.prefab());
    }
    if (!config.idleSound().empty())
        if (Ostra::AudioMgr* audio = Ostra::AudioMgr::S())
            m_SoundIndex = audio->PlaySound(SoundRes(config.idleSound()), true, nullptr, -1);
    // Last, because aiming searches around the model's position, which must be set by now.
    GetTarget();
}

// The handle stores a Behaviour, so the interface is reached by a cross-cast; an empty handle
// gives null.
ISoliderAnimCtrl* SoliderBase::animCtrl() const { return dynamic_cast<ISoliderAnimCtrl*>(m_AnimCtrl.get()); }

void SoliderBase::AllocateHp(bool isPlayer) {
    if (Hostrun::Scenit* model = trsModel()) m_HpUI = BattleSeams::hpBars().AllocateHp(*model, isPlayer);
}

void SoliderBase::TakeController() {
    Hostrun::Scenit* model = trsModel();
    if (!model) return;
    if (m_Data.config().isFarAtk()) {
        if (auto* ctrl = model->GetBehaviour<ISoliderAnimCtrl>()) m_AnimCtrl = dynamic_cast<Hostrun::Behaviour*>(ctrl);
    } else {
        // The side is read here, so m_IsPlayer must be set before this call.
        SoliderCloseCombatAnimCtrl* melee = m_IsPlayer
                                                ? static_cast<SoliderCloseCombatAnimCtrl*>(
                                                      model->AddBehaviour<SoliderPlayerCloseCombatAnimCtrl>())
                                                : model->AddBehaviour<SoliderEnemyCombatAnimCtrl>();
        // A missing child or particle system gives null, which is handed to the controller as it
        // is.
        auto particles = [model](std::string_view child) -> Hostrun::ParticleSystem* {
            Hostrun::Scenit* found = model->FindChild(child);
            return found ? found->GetBehaviour<Hostrun::ParticleSystem>() : nullptr;
        };
        melee->m_AnimBody = model->GetBehaviourInChildren<Hostrun::SkeletalAnimator>(true);
        melee->parFire(particles("fire"));
        melee->parMove(particles("move"));
        m_AnimCtrl = melee;
    }
    if (!animCtrl())
        Ostra::Log::w("Solider {0} has no controller and stays off the field", m_Data.config().iD());
}

void SoliderBase::Tint(Hostrun::Color color) {
    if (Hostrun::Scenit* model = trsModel())
        if (auto* renderer = model->GetBehaviourInChildren<Hostrun::SpriteRenderer>(true)) renderer->color = color;
}

void SoliderBase::Aim(const std::function<std::shared_ptr<SoliderBase>(BattleMgr&, Hostrun::Vec3)>& query) {
    BattleMgr* mgr = BattleMgr::S();
    Hostrun::Scenit* model = trsModel();
    // Overwrites the old target even when the query finds nobody.
    m_Data.target(mgr && model ? query(*mgr, model->position()) : nullptr);
}

void SoliderBase::AimAtNearestFoe() {
    Aim([isPlayer = m_IsPlayer](BattleMgr& mgr, Hostrun::Vec3 at) -> std::shared_ptr<SoliderBase> {
        if (isPlayer) return mgr.GetNearestEnemySolider(at);
        return mgr.GetNearestPlayerSolider(at);
    });
}

void SoliderBase::FireGetTarget() {
    if (m_Data.config().isFarAtk()) AimAtNearestFoe();
}

void SoliderBase::SetId(int32_t id) {
    m_Id = id;
    // A second call changes the id only; registering again would be a duplicate.
    if (m_Listening) return;
    m_Listening = true;
    Ostra::EventSystem::S().Register(EventID::OnAttackRole,
                                     Ostra::OnEvent::Bind<&SoliderBase::OnAttackRole>(this));
    Ostra::EventSystem::S().Register(EventID::OnSoliderDeath,
                                     Ostra::OnEvent::Bind<&SoliderBase::OnSoliderDeath>(this));
}

void SoliderBase::StopListening() {
    if (!m_Listening) return;
    m_Listening = false;
    // Must name the same method and object as the registration in SetId.
    Ostra::EventSystem::S().UnRegister(EventID::OnAttackRole,
                                       Ostra::OnEvent::Bind<&SoliderBase::OnAttackRole>(this));
    Ostra::EventSystem::S().UnRegister(EventID::OnSoliderDeath,
                                       Ostra::OnEvent::Bind<&SoliderBase::OnSoliderDeath>(this));
}

void SoliderBase::Destroy() {
    if (Hostrun::Scenit* model = trsModel()) Hostrun::Scenit::Destroy(model);
}

void SoliderBase::Tick(float deltaTime) {
    ISoliderAnimCtrl* ctrl = animCtrl();
    if (m_Data.isInit && m_Data.hp() > 0 && ctrl) ctrl->Tick(deltaTime);
    if (!m_Data.canAttack || m_Data.hp() <= 0) return;
    // Without a target both timers stand still, so a pending shot waits too. Only a ranged unit
    // looks for a new target here.
    if (!m_Data.hasTarget()) {
        FireGetTarget();
        return;
    }
    const TDSoldiersConfig& config = m_Data.config();
    m_Data.attackTime += deltaTime;
    if (m_Data.attackTime >= config.atkTime()) {
        // Time beyond the interval is dropped, not carried over.
        m_Data.attackTime = 0;
        Attack();
    }
    // Runs in the same tick as Attack. With atkTime 1, offset 0.5 and ticks of 0.25, the attack
    // starts on the fourth tick, which already counts 0.25, and the shot follows on the fifth. An
    // offset longer than atkTime would never be reached, as each Attack restarts the count.
    if (m_ReadyToFire) {
        m_FireOffset += deltaTime;
        if (m_FireOffset >= config.atkTimeOffset()) OpenFire();
    }
}

void SoliderBase::Attack() {
    if (ISoliderAnimCtrl* ctrl = animCtrl()) ctrl->Attack();
    m_FireOffset = 0;
    m_ReadyToFire = true;
}

void SoliderBase::OpenFire() {
    FireGetTarget();
    if (ISoliderAnimCtrl* ctrl = animCtrl()) ctrl->OpenFire();
    m_ReadyToFire = false;
}

void SoliderBase::OnAttackRole(int32_t, std::span<const Hostrun::Boxed> args) {
    if (args.size() < 2 || !GameExtensions::IsSameEntity(m_Id, args)) return;
    // Goes through the setter so that clamping, death and the bar are handled: 30 hp less 50
    // damage is stored as 0 and the unit dies.
    m_Data.hp(m_Data.hp() - EventArgs::Float(args, 1));
}

void SoliderBase::OnSoliderDeath(int32_t, std::span<const Hostrun::Boxed> args) {
    if (args.empty()) return;
    // Held by shared_ptr so the target stays valid while its id is compared.
    const std::shared_ptr<SoliderBase> target = m_Data.target();
    if (!target || !GameExtensions::IsSameEntity(target->id(), args)) return;
    m_Data.target(nullptr);
    // A unit still marching in is not sent to idle, which would interrupt its entry.
    if (m_Data.isInit)
        if (ISoliderAnimCtrl* ctrl = animCtrl()) ctrl->Idle();
}

void SoliderBase::ReturnHpBar() {
    if (Hostrun::Behaviour* bar = m_HpUI.get()) {
        // The manager's clean-up may have returned every pooled instance already.
        Hostrun::InstancePools& pools = Hostrun::InstancePools::Current();
        if (pools.IsSpawned(bar->scenit())) pools.Despawn(bar->scenit());
    }
    // Cleared so that later hp changes touch no returned bar and a second call does nothing.
    m_HpUI = nullptr;
}

void SoliderBase::Clean() {
    ReturnHpBar();
    // -1 means no idle sound was started.
    if (m_SoundIndex != -1)
        if (Ostra::AudioMgr* audio = Ostra::AudioMgr::S()) audio->Pause(m_SoundIndex);
    m_Data.target(nullptr);
    StopListening();
}

}  // namespace Tambro::Game
