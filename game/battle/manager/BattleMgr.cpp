/*
 * Runs a battle from set-up to result. Init picks the rules data, places the background and the
 * base, and registers the event handlers; these spawn squads from formation files, remove the dead
 * and settle the outcome, while OnFrame ticks the rules and both sides. m_Data holds the units and
 * the state of the battle and exists from Init to Clean, so the handlers and queries test it
 * first. The fall of the base and a completed game both end in Decide, whose isGameEnd flag stops
 * the ticking. Delayed endings carry the battle's number, so they cannot act on a later battle.
 */
#include "game/battle/manager/BattleMgr.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/assets/Asset.h"
#include "platform/assets/Template.h"
#include "game/battle/events/EventArgs.h"
#include "framework/core/events/EventSystem.h"
#include "framework/data/i18n/TDLanguage.h"
#include "game/flow/ids/EventID.h"
#include "framework/core/log/Log.h"
#include "game/battle/manager/Battlefield.h"
#include "game/battle/manager/Formation.h"
#include "framework/core/math/RandomHelper.h"
#include "platform/pool/InstancePools.h"
#include "framework/data/resources/ResLoader.h"
#include "game/battle/rules/BattleData.h"
#include "game/battle/rules/EndlessData.h"
#include "game/battle/rules/NewPlayData.h"
#include "game/flow/save/PlayerInfoMgr.h"
#include "game/battle/seams/BattleSeams.h"
#include "framework/core/time/CustomExtensionsTime.h"
#include "framework/core/time/Timer.h"
#include "game/battle/units/Basement.h"
#include "game/battle/units/EnemySolider.h"
#include "game/battle/units/PlayerSolider.h"
#include "game/flow/util/EngineRandom.h"

namespace Tambro::Game {

namespace {

using Hostrun::Boxed;
using Hostrun::Vec3;
using Ostra::OnEvent;

constexpr int32_t kBaseRow = 10000;
constexpr int32_t kSignInSolider = PlayerSolider::kSignInSolider;
constexpr float kTipsLineX = 3;

template <class Unit>
bool IsCandidate(const Unit& unit) {
    return unit.data().isInit && unit.trsModel();
}

// The unit must have a model, which is read here without a test. Callers check it first, through
// IsCandidate, InReach or the condition in Nearest.
float DistanceTo(const SoliderBase& unit, Vec3 centre) { return (unit.trsModel()->position() - centre).Length(); }

// Used for the base, which has no isInit and so would fail IsCandidate. A unit exactly at the
// radius is in reach.
bool InReach(const SoliderBase& unit, Vec3 centre, float radius) {
    return unit.trsModel() && DistanceTo(unit, centre) <= radius;
}

// The nearest candidate; a later one wins only when strictly nearer.
template <class Unit>
std::shared_ptr<Unit> Nearest(const std::vector<std::shared_ptr<Unit>>& units, Vec3 centre, bool candidatesOnly) {
    std::shared_ptr<Unit> best;
    float bestDistance = 0;
    for (const auto& unit : units) {
        // Even the looser test demands a model, because DistanceTo reads it.
        if (candidatesOnly ? !IsCandidate(*unit) : !unit->trsModel()) continue;
        const float d = DistanceTo(*unit, centre);
        if (!best || d < bestDistance) {
            best = unit;
            bestDistance = d;
        }
    }
    return best;
}

template <class Unit>
std::shared_ptr<Unit> PickRandom(const std::vector<std::shared_ptr<Unit>>& units) {
    if (units.empty()) return nullptr;
    // The index relies on an exclusive upper bound: for three units the draw has to be 0, 1 or 2.
    return units[static_cast<size_t>(Ostra::RandomHelper::Range(0, static_cast<int32_t>(units.size())))];
}

// A random one among the melee units, else among all.
template <class Unit>
std::shared_ptr<Unit> PickRandomMeleeFirst(const std::vector<std::shared_ptr<Unit>>& units) {
    std::vector<std::shared_ptr<Unit>> melee;
    for (const auto& unit : units)
        if (!unit->data().config().isFarAtk()) melee.push_back(unit);
    return PickRandom(melee.empty() ? units : melee);
}

template <class Unit>
std::vector<std::shared_ptr<Unit>> Candidates(const std::vector<std::shared_ptr<Unit>>& units) {
    std::vector<std::shared_ptr<Unit>> out;
    for (const auto& unit : units)
        if (IsCandidate(*unit)) out.push_back(unit);
    return out;
}

template <class Unit>
std::vector<std::shared_ptr<Unit>> InRange(const std::vector<std::shared_ptr<Unit>>& units, Vec3 centre,
                                           float radius) {
    std::vector<std::shared_ptr<Unit>> out;
    for (const auto& unit : units)
        if (IsCandidate(*unit) && DistanceTo(*unit, centre) <= radius) out.push_back(unit);
    return out;
}

// A null loader, a failed load and an asset of another type all end in a log entry and null. The
// callers here ignore the result, so a battle goes on without its background or tips line.
Hostrun::Scenit* InstantiateAt(Ostra::ResLoader* loader, const std::string& res, Vec3 position,
                               Hostrun::Scenit* parent) {
    auto* tmpl = dynamic_cast<Hostrun::TemplateAsset*>(loader ? loader->LoadSync(res) : nullptr);
    if (!tmpl) {
        Ostra::Log::e("BattleMgr: {0} is no template", res);
        return nullptr;
    }
    Hostrun::Scenit* instance = tmpl->Instantiate(parent);
    instance->SetPosition(position);
    instance->SetRotation(Hostrun::Quat::Identity());
    return instance;
}

// Needs a save record, since it is dereferenced unchecked. Init returns before it creates m_Data
// or registers a handler when there is none, and the later callers build on that.
GameData& Record() { return *PlayerInfoMgr::data(); }

}  // namespace

BattleMgr::~BattleMgr() = default;

void BattleMgr::Init(bool isEndless) {
    if (!PlayerInfoMgr::data()) {
        Ostra::Log::e("BattleMgr: no save record, no battle");
        return;
    }
    if (!m_BattleLoader) m_BattleLoader = Ostra::ResLoader::Allocate("BattleMgr");
    // The new-player rules win over `isEndless`: a new player gets them whichever mode was asked
    // for.
    if (Record().isNewPlayer)
        m_Data = std::make_unique<NewPlayData>();
    else if (isEndless)
        m_Data = std::make_unique<EndlessData>();
    else
        m_Data = std::make_unique<BattleData>();
    // A new number for each battle; AfterEndingDelay compares it to drop calls left over from an
    // earlier one.
    ++m_Battle;
    InstantiateAt(m_BattleLoader, Battlefield::AssetRes("SceneBg_01"), {0, 0, Battlefield::kBackgroundZ}, scenit());

    // Each stage has its own base row: stage 3 reads row 10003, while a new player gets row 10000
    // whatever the stage. Without a row the battle starts with no base, which is why later code
    // tests basement() for null.
    const int32_t baseRow = kBaseRow + (Record().isNewPlayer ? 0 : Record().curStage);
    if (const TDSoldiersConfig* row = TDSoldiersConfigTable::GetData(baseRow)) {
        m_Data->CreateBasement(Basement::Create(Record().atkLevel, Record().hpLevel, *row,
                                                {Battlefield::BaseX(), 0, Battlefield::kBaseZ}, scenit(),
                                                m_BattleLoader));
    } else {
        Ostra::Log::e("BattleMgr: no base row {0}", baseRow);
    }
    // Last, so that the handlers find the rules data and the base in place.
    RegisterEvents();
}

void BattleMgr::Clean() {
    if (m_BattleLoader) {
        m_BattleLoader->ReleaseAllRes();
        m_BattleLoader->Recycle2Cache();
        // Null makes the next Init allocate a new loader instead of using one already handed back
        // to the cache.
        m_BattleLoader = nullptr;
    }
    if (Hostrun::World::Current()) Hostrun::InstancePools::Current().DespawnAll();
    if (m_Data) {
        // Copies: a clean-up must not walk a list that changes under it.
        const auto enemies = m_Data->lstEnemySolier();
        const auto players = m_Data->lstPlayerSolier();
        for (const auto& unit : enemies) unit->Clean();
        for (const auto& unit : players) unit->Clean();
        if (m_Data->basement()) m_Data->basement()->Clean();
    }
    UnRegisterEvents();
    // Ends the assist squads still waiting in StartCreateAssist, which would otherwise go on into
    // the next battle.
    StopAllRoutines();
    m_Data.reset();
}

void BattleMgr::OnDestroyed() {
    // A manager destroyed without Clean leaves nothing on the global bus (the
    // units stop listening as they go).
    UnRegisterEvents();
    m_Data.reset();
}

// Gives each handler method a plain function that binds it to a manager. The table below can
// therefore be constant and shared, with the manager supplied at registration.
template <auto Method>
OnEvent Listener(BattleMgr* mgr) {
    return OnEvent::Bind<Method>(mgr);
}

// In the order Init registers them.
constexpr std::pair<EventID, OnEvent (*)(BattleMgr*)> kHandlers[] = {
    {EventID::OnChooseNextSolider, &Listener<&BattleMgr::OnChooseNextSolider>},
    {EventID::OnCreateNewEnemy, &Listener<&BattleMgr::OnCreateNewEnemy>},
    {EventID::OnSoliderDeath, &Listener<&BattleMgr::OnSoliderDeath>},
    {EventID::OnGameCompleted, &Listener<&BattleMgr::OnGameCompleted>},
    {EventID::OnEndlessGiveUp, &Listener<&BattleMgr::OnEndlessGiveUp>},
    {EventID::OnDoublePower, &Listener<&BattleMgr::OnDoublePower>},
    {EventID::OnKillAllEnemies, &Listener<&BattleMgr::OnKillAllEnemies>},
    {EventID::OnCreateAssistSolider, &Listener<&BattleMgr::OnCreateAssistSolider>},
};

void BattleMgr::RegisterEvents() {
    // The flag keeps a second Init without a Clean from registering twice, which would run each
    // handler twice per event.
    if (m_Registered) return;
    m_Registered = true;
    for (const auto& [key, listener] : kHandlers)
        Ostra::EventSystem::S().Register(key, listener(this));
}

void BattleMgr::UnRegisterEvents() {
    // Clean and OnDestroyed may both come here; the second call finds the flag down and does
    // nothing.
    if (!m_Registered) return;
    m_Registered = false;
    for (const auto& [key, listener] : kHandlers)
        Ostra::EventSystem::S().UnRegister(key, listener(this));
}

void BattleMgr::OnFrame() {
    const float delta = Hostrun::Clock::DeltaTime();
    // Once the battle is decided, the rules, the units and the countdown for refusal messages all
    // stand still.
    if (m_Data && m_Data->isGameEnd) return;
    if (m_Data) {
        m_Data->Tick(delta);
        // By index over the live lists: a unit that dies meanwhile leaves at
        // once, and the one after it is not ticked this frame.
        const auto& players = m_Data->lstPlayerSolier();
        for (size_t i = 0; i < players.size(); ++i) {
            // A copy of the pointer, not a reference into the list, so the unit stays alive until
            // its Tick returns even if it is removed meanwhile.
            const std::shared_ptr<PlayerSolider> unit = players[i];
            unit->Tick(delta);
        }
        const auto& enemies = m_Data->lstEnemySolier();
        for (size_t i = 0; i < enemies.size(); ++i) {
            const std::shared_ptr<EnemySolider> unit = enemies[i];
            unit->Tick(delta);
        }
    }
    // Runs on below zero; OnChooseNextSolider shows a refusal only while this is negative.
    m_ShowMaxTipsTime -= delta;
}

// Queries

std::shared_ptr<EnemySolider> BattleMgr::GetNearestEnemySolider(Vec3 centre) const {
    return m_Data ? Nearest(m_Data->lstEnemySolier(), centre, true) : nullptr;
}

// The position is not used: any candidate may be drawn wherever it stands, melee units first.
std::shared_ptr<EnemySolider> BattleMgr::GetRandomEnemySolider(Vec3) const {
    return m_Data ? PickRandomMeleeFirst(Candidates(m_Data->lstEnemySolier())) : nullptr;
}

std::shared_ptr<SoliderBase> BattleMgr::GetNearestPlayerSolider(Vec3 centre) const {
    if (!m_Data) return nullptr;
    // The base is the fallback, returned at whatever distance when no player unit is a candidate.
    // The result is null when there is no base either.
    if (auto unit = Nearest(m_Data->lstPlayerSolier(), centre, true)) return unit;
    return m_Data->basement();
}

std::shared_ptr<SoliderBase> BattleMgr::GetRandomPlayerSolider(Vec3) const {
    if (!m_Data) return nullptr;
    if (auto unit = PickRandom(Candidates(m_Data->lstPlayerSolier()))) return unit;
    return m_Data->basement();
}

std::vector<std::shared_ptr<EnemySolider>> BattleMgr::GetEnemySolidersRange(Vec3 centre, float radius) const {
    return m_Data ? InRange(m_Data->lstEnemySolier(), centre, radius) : std::vector<std::shared_ptr<EnemySolider>>{};
}

std::vector<std::shared_ptr<SoliderBase>> BattleMgr::GetPlayerSolidersRange(Vec3 centre, float radius) const {
    std::vector<std::shared_ptr<SoliderBase>> out;
    if (!m_Data) return out;
    for (const auto& unit : InRange(m_Data->lstPlayerSolier(), centre, radius)) out.push_back(unit);
    const std::shared_ptr<Basement>& base = m_Data->basement();
    // The base is a target only when the field holds no player unit at all. With one unit standing
    // outside the radius the list stays empty, even if the base is within it.
    if (out.empty() && m_Data->GetPlayerSolidersCount() == 0 && base && InReach(*base, centre, radius))
        out.push_back(base);
    return out;
}

std::shared_ptr<EnemySolider> BattleMgr::GetEnemySolidersRangeNearest(Vec3 centre, float radius) const {
    const auto inReach = GetEnemySolidersRange(centre, radius);
    // A single enemy in reach is returned as it is; from two on, the choice is a random draw that
    // prefers melee units, not a comparison of distances.
    if (inReach.size() <= 1) return inReach.empty() ? nullptr : inReach.front();
    return PickRandomMeleeFirst(inReach);
}

std::shared_ptr<SoliderBase> BattleMgr::GetPlayerSolidersRangeNearest(Vec3 centre, float radius) const {
    // Only the base has no isInit: it is the one candidate not among the players.
    return Nearest(GetPlayerSolidersRange(centre, radius), centre, false);
}

// Spawning

bool BattleMgr::SpawnGroup(Side side, const TDSoldiersConfig& config, int32_t shape, int32_t enemyLv, float& lane) {
    // The lane is the squad's world height, drawn in canvas pixels, centred and divided by 100. On
    // a canvas 1080 high, players draw 20 to 1060, which gives -5.2 to 5.2, and enemies 100 to
    // 980, which gives -4.4 to 4.4. The sign-in soldier draws world units directly. `lane` is
    // written even when the spawn fails, so callers go by the return value.
    const float height = Battlefield::CanvasSize().y;
    if (side != Side::Enemy && config.iD() == kSignInSolider)
        lane = EngineRandom::Range(-3.f, 2.f);
    else if (side != Side::Enemy)
        lane = (Ostra::RandomHelper::Range(20.f, height - 20) - height / 2) / 100;
    else
        lane = (Ostra::RandomHelper::Range(100.f, height - 100) - height / 2) / 100;

    const std::string res = Battlefield::FormationRes(shape);
    auto* file = dynamic_cast<Hostrun::FileAsset*>(m_BattleLoader ? m_BattleLoader->LoadSync(res) : nullptr);
    if (!file) {
        Ostra::Log::e("BattleMgr: no formation {0}", res);
        return false;
    }
    std::string error;
    std::optional<FormationData> formation = FormationData::Parse(file->text(), &error);
    if (!formation) {
        Ostra::Log::e("BattleMgr: formation {0} does not read: {1}", res, error);
        return false;
    }
    // Has to precede the loops below, which read the slots and the lane to place the units.
    formation->ShiftIntoBand(lane);
    // Drawn once for the squad, so all its units are given the same x, at most half a unit from
    // the entry x.
    const float jitter = EngineRandom::Range(-0.5f, 0.5f);

    if (side == Side::Enemy) {
        const float x1 = Battlefield::EnemyEntryX();
        const int32_t level = m_Data->config() ? m_Data->config()->iD() : 0;
        for (const PosData& slot : formation->pos) {
            // Enemy formations are mirrored: the slot's x is subtracted here and added for the
            // players. In lane 0.5, slot (2, 1) puts an enemy at x1 - 2 and a player unit at x0 +
            // 2, both at height 1.5.
            const Vec3 pos{x1 - static_cast<float>(slot.x), lane + static_cast<float>(slot.y), Battlefield::kUnitZ};
            m_Data->CreateEnemySolider(
                EnemySolider::Create(level, enemyLv, enemyLv, config, pos, x1 + jitter, scenit(), m_BattleLoader));
        }
        return true;
    }
    const float x0 = Battlefield::PlayerEntryX();
    for (const PosData& slot : formation->pos) {
        const Vec3 pos{x0 + static_cast<float>(slot.x), lane + static_cast<float>(slot.y), Battlefield::kUnitZ};
        auto unit = PlayerSolider::Create(Record().atkLevel, Record().hpLevel, config, pos, x0 + jitter, scenit(),
                                          m_BattleLoader);
        // Player and assist squads are built alike, with the levels from the save record; they
        // differ in the call that hands them to the rules data.
        if (side == Side::Player)
            m_Data->CreatePlayerSolider(std::move(unit));
        else
            m_Data->CreateAssistSolider2(std::move(unit));
    }
    return true;
}

void BattleMgr::PlaceTipsLine(float lane) {
    // Starts at the canvas's left edge, half its width at 100 pixels per unit, and moves in by
    // kTipsLineX: a width of 1920 gives -9.6 + 3 = -6.6.
    InstantiateAt(m_BattleLoader, Battlefield::AssetRes("TipsLinePrefab"),
                  {-Battlefield::CanvasSize().x / 200 + kTipsLineX, lane, Battlefield::kUnitZ}, scenit());
}

void BattleMgr::OnChooseNextSolider(int32_t, std::span<const Boxed> args) {
    if (args.empty() || !m_Data) return;
    // The choice is recorded before the checks, and chooseSolider() below reads it back.
    m_Data->ChooseSolider(EventArgs::Int(args, 0));
    const char* refusal = nullptr;
    // The count is tested first, and the power check is not called at all when the count already
    // refuses.
    if (!m_Data->CreateSoliderByMaxCount())
        refusal = "tips_maximum";
    else if (!m_Data->CreateSoliderByPower())
        refusal = "tips_energy";
    if (refusal) {
        // Holds back repeated messages: tapping on while refused shows one per kTipsInterval,
        // though each of these attempts is still refused.
        if (m_ShowMaxTipsTime < 0) {
            m_ShowMaxTipsTime = kTipsInterval;
            BattleSeams::screens().ShowMsg(Ostra::TDLanguageTable::Get(refusal));
        }
        return;
    }
    const TDSoldiersConfig& chosen = *m_Data->chooseSolider();
    float lane = 0;
    // The level 0 has no effect here, since SpawnGroup reads it for enemies only.
    if (SpawnGroup(Side::Player, chosen, chosen.shapes(), 0, lane)) PlaceTipsLine(lane);
}

void BattleMgr::OnCreateNewEnemy(int32_t, std::span<const Boxed> args) {
    if (args.empty() || !m_Data) return;
    // The event carries a whole LevelEnemyInfo; any other payload, or an id without a row, is
    // ignored. The lane is not used afterwards, as enemy squads get no tips line.
    const LevelEnemyInfo* entry = args[0].TryGet<LevelEnemyInfo>();
    if (!entry) return;
    const TDSoldiersConfig* row = TDSoldiersConfigTable::GetData(entry->id);
    if (!row) return;
    float lane = 0;
    SpawnGroup(Side::Enemy, *row, entry->shape, entry->lv, lane);
}

Hostrun::Routine BattleMgr::StartCreateAssist(int32_t id, const TDSoldiersConfig* config, int32_t num,
                                              int32_t curNum) {
    // Each run waits, spawns one squad and starts the next run while squads remain. With `num` 3
    // the count goes 1, 2, 3 and stops, so the squads come one interval apart, the first after one
    // interval. A `num` of 0 or 1 gives one squad.
    ++curNum;
    co_await Hostrun::WaitSeconds(kAssistInterval);
    CreateAssistSolider(id, config);
    if (curNum < num) StartRoutine(StartCreateAssist(id, config, num, curNum));
}

void BattleMgr::CreateAssistSolider(int32_t, const TDSoldiersConfig* config) {
    // Tested again here because this runs after a wait, and because OnCreateAssistSolider passes
    // on a null config when the id has no row.
    if (!m_Data || !config) return;
    float lane = 0;
    if (SpawnGroup(Side::Assist, *config, config->shapes(), 0, lane)) PlaceTipsLine(lane);
}

void BattleMgr::OnCreateAssistSolider(int32_t, std::span<const Boxed> args) {
    if (args.empty()) return;
    const int32_t id = EventArgs::Int(args, 0);
    StartRoutine(StartCreateAssist(id, TDSoldiersConfigTable::GetData(id), EventArgs::Int(args, 1), 0));
}

// The end of the battle

void BattleMgr::OnSoliderDeath(int32_t, std::span<const Boxed> args) {
    if (args.empty() || !m_Data) return;
    const int32_t id = EventArgs::Int(args, 0);
    for (const auto& unit : m_Data->lstEnemySolier()) {
        if (unit->id() != id) continue;
        // `unit` refers into the list that RemoveEnemySolider changes, so this copy keeps the dead
        // unit valid to the end. The return straight after matters too: the loop must not go on
        // over the changed list.
        const std::shared_ptr<EnemySolider> dead = unit;
        m_Data->EnemyDeath(dead->data().config(), dead->passlevel);
        dead->Destroy();
        m_Data->RemoveEnemySolider(*dead);
        return;
    }
    for (const auto& unit : m_Data->lstPlayerSolier()) {
        if (unit->id() != id) continue;
        const std::shared_ptr<PlayerSolider> dead = unit;
        m_Data->PlayerDeath(dead->data().config());
        dead->Destroy();
        m_Data->RemovePlayerSolider(*dead);
        return;
    }
    // An id found on neither side may be the base's. Its death counts only while the battle is
    // undecided, so a second report opens no second result.
    if (!m_Data->isGameEnd && m_Data->basement() && m_Data->basement()->id() == id) DecideByBase();
}

void BattleMgr::DecideByBase() {
    if (m_Data->isEndless())
        Decide(UIID::ResultEndlessPanel, {Boxed(m_Data->passlevel()), Boxed(m_Data->reward())});
    else
        Decide(UIID::ResultPanel, {Boxed(false), Boxed(m_Data->reward())});
}

void BattleMgr::OnGameCompleted(int32_t, std::span<const Boxed>) {
    if (!m_Data || m_Data->isGameEnd) return;
    Decide(UIID::ResultPanel, {Boxed(true), Boxed(m_Data->reward())});
}

void BattleMgr::Decide(UIID result, std::vector<Boxed> args) {
    // Set before any panel opens, so code that runs from there already finds the battle decided.
    m_Data->isGameEnd = true;
    // The level with id 0 takes the new-player ending, and the result panel and its arguments are
    // dropped. Without a config the panel opens.
    if (m_Data->config() && m_Data->config()->iD() == 0)
        OverNewPlayerGame();
    else
        BattleSeams::screens().OpenTopPanel(result, std::move(args));
}

void BattleMgr::AfterEndingDelay(std::function<void(BattleData&)> call) {
    Ostra::Timer* host = Ostra::Timer::S();
    if (!host) return;
    const uint64_t battle = m_Battle;
    Ostra::CustomExtensions::CallWithDelay(
        host,
        Hostrun::Guarded(this,
                         [battle, call = std::move(call)](BattleMgr& mgr) {
                             // If battle 4 was cleaned up and battle 5 began during the delay,
                             // m_Data exists again but the numbers differ, so the call is dropped.
                             if (mgr.m_Data && mgr.m_Battle == battle) call(*mgr.m_Data);
                         }),
        kEndingDelay);
}

void BattleMgr::OverNewPlayerGame() {
    GameData* record = PlayerInfoMgr::data();
    if (!record || !record->isNewPlayer) return;
    BattleSeams::screens().ClosePanelAsUIID(UIID::TestGuidePanel);
    // Clearing the flag makes a second call return above and lets the next Init choose the regular
    // rules.
    record->isNewPlayer = false;
    record->solidersDatas.chooseSoliders = {0};
    record->SetDataDirty();
    BattleSeams::effects().PlayPosEffect("VFX_War_KillAll_0", {0, 0, 0});
    AfterEndingDelay([](BattleData& data) {
        // A copy, so the loop does not depend on the live list staying unchanged while hit points
        // are set to 0.
        const auto players = data.lstPlayerSolier();
        for (const auto& unit : players) unit->data().hp(0);
        data.isGameEnd = true;
        BattleSeams::screens().OpenTopPanel(UIID::NewPlayComicPanel, {});
    });
}

void BattleMgr::OnEndlessGiveUp(int32_t, std::span<const Boxed>) {
    if (!m_Data || !m_Data->isEndless() || !m_Data->basement()) return;
    const std::shared_ptr<Basement> base = m_Data->basement();
    base->data().hp(0);
    // Giving up takes the same way as losing the base: OnSoliderDeath matches this id and
    // DecideByBase opens the endless result. If the battle is already decided, the check there
    // stops it.
    Ostra::EventSystem::S().Send(EventID::OnSoliderDeath, {Boxed(base->id())});
}

void BattleMgr::OnDoublePower(int32_t, std::span<const Boxed>) {
    if (m_Data) m_Data->UpgradePowerReset();
}

void BattleMgr::OnKillAllEnemies(int32_t, std::span<const Boxed>) {
    if (!m_Data) return;
    // The effect goes by stage, so stage 3 plays VFX_War_KillAll_3.
    BattleSeams::effects().PlayPosEffect("VFX_War_KillAll_" + std::to_string(Record().curStage), {0, 0, 0});
    AfterEndingDelay([](BattleData& data) {
        // The list is read when the delay is over, so enemies that arrived during it are hit as
        // well.
        const auto enemies = data.lstEnemySolier();
        for (const auto& unit : enemies) unit->data().hp(0);
    });
}

}  // namespace Tambro::Game
