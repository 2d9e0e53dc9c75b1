#pragma once
// Test support of the battle tests: a headless world with a 1080 x 1920 root
// canvas, small game tables, unit templates and formations in a resource
// folder of the test's own, a fresh save record, the seams recorded, and a
// controller that marches in and strikes in place of the real ones. Not for
// the program itself.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/BuiltIns.h"
#include "framework/core/events/EventSystem.h"
#include "game/flow/ids/EventID.h"
#include "game/battle/manager/BattleMgr.h"
#include "game/battle/manager/TipsLine.h"
#include "framework/core/math/RandomHelper.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/pool/InstancePools.h"
#include "game/battle/rules/BattleData.h"
#include "game/flow/save/PlayerInfoMgr.h"
#include "framework/data/saves/DataTestSupport.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "game/battle/seams/BattleSeams.h"
#include "game/battle/start/BattleLibrary.h"
#include "platform/testing/AssetTestSupport.h"
#include "game/flow/testing/GameTableTestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "game/battle/units/Basement.h"
#include "game/battle/units/EnemySolider.h"
#include "game/battle/units/PlayerSolider.h"
#include "game/flow/util/EngineRandom.h"

namespace Tambro::Game::Testing {

// Marches in over `marchSeconds` of game time (at once for 0), then, like a
// plain ranged controller, lets the unit's timer attack; a strike hits the
// unit's target directly. Without a target it asks its unit for a random one
// every tick (what the melee AI would do for a unit on the field).
class TestSoliderCtrl : public Hostrun::Behaviour, public ISoliderAnimCtrl {
public:
    static inline float marchSeconds = 1;

    std::shared_ptr<SoliderBase> context;
    std::vector<std::string> calls;
    float marchTo = 0;
    float marchLeft = -1;
    int ticks = 0;
    // Whether a tick without a target asks the unit for a random one.
    bool seeks = true;
    // Whether the unit dies at its next tick.
    bool diesOnTick = false;

    void MoveToStart(std::shared_ptr<SoliderBase> unit, Hostrun::Vec3 position) override {
        calls.push_back("MoveToStart");
        context = std::move(unit);
        marchTo = position.x;
        marchLeft = marchSeconds;
        if (marchLeft <= 0) Arrive();
    }
    void OnFrame() override {
        if (marchLeft < 0 || !context) return;
        marchLeft -= Hostrun::Clock::DeltaTime();
        if (marchLeft <= 0) Arrive();
    }
    void Tick(float) override {
        ++ticks;
        if (!context) return;  // placed by hand before its march began
        if (diesOnTick) return context->data().hp(0);
        if (seeks && !context->data().hasTarget()) context->GetRandomTarget();
    }
    void Idle() override { calls.push_back("Idle"); }
    void Move() override { calls.push_back("Move"); }
    void Attack() override { calls.push_back("Attack"); }
    void OpenFire() override {
        calls.push_back("OpenFire");
        auto target = context->data().target();
        if (target && target->data().hp() > 0)
            Ostra::EventSystem::S().Send(EventID::OnAttackRole,
                                         {Hostrun::Boxed(target->id()), Hostrun::Boxed(context->data().atk())});
    }

private:
    void Arrive() {
        marchLeft = -1;
        Hostrun::Vec3 local = scenit()->localPosition();
        local.x = marchTo;
        scenit()->SetLocalPosition(local);
        SoliderData& data = context->data();
        data.isInit = true;
        data.canAttack = true;
        data.attackTime = data.config().atkTime();
    }
};

// The bar on a pooled instance; remembers what it was shown.
class TestHpBar : public Hostrun::Behaviour {
public:
    std::vector<float> values;
};

// What the battle asked of the screens, effects and bars.
class RecordedSeams : public IBattleScreens, public IBattleEffects, public IBattleHpBars {
public:
    struct Panel {
        UIID id;
        std::vector<Hostrun::Boxed> args;
    };
    struct Effect {
        std::string name;
        Hostrun::Vec3 position;
    };

    std::vector<std::string> toasts;
    std::vector<Panel> opened;
    std::vector<UIID> closed;
    std::vector<Effect> effects;
    std::vector<bool> barSides;
    Hostrun::Handle<Hostrun::Scenit> barTemplate;

    RecordedSeams() {
        BattleSeams::InstallScreens(this);
        BattleSeams::InstallEffects(this);
        BattleSeams::InstallHpBars(this);
    }
    ~RecordedSeams() override {
        BattleSeams::InstallScreens(nullptr);
        BattleSeams::InstallEffects(nullptr);
        BattleSeams::InstallHpBars(nullptr);
    }

    void ShowMsg(std::string_view text) override { toasts.emplace_back(text); }
    void OpenTopPanel(UIID id, std::vector<Hostrun::Boxed> args) override { opened.push_back({id, std::move(args)}); }
    void ClosePanelAsUIID(UIID id) override { closed.push_back(id); }
    void PlayPosEffect(std::string_view name, Hostrun::Vec3 position) override {
        effects.push_back({std::string(name), position});
    }
    Hostrun::Behaviour* AllocateHp(Hostrun::Scenit&, bool isPlayer) override {
        if (!barTemplate.get()) {
            Hostrun::Scenit* tmpl = Hostrun::Scenit::Create("HpBarTemplate");
            tmpl->AddBehaviour<TestHpBar>();
            tmpl->SetActive(false);
            barTemplate = tmpl;
        }
        barSides.push_back(isPlayer);
        Hostrun::Scenit* bar = Hostrun::InstancePools::Current().Spawn(*barTemplate.get());
        return bar ? bar->GetBehaviour<TestHpBar>() : nullptr;
    }
    void SetValue(Hostrun::Behaviour& bar, float value) override {
        if (auto* test = dynamic_cast<TestHpBar*>(&bar)) test->values.push_back(value);
    }

    // The panels opened with this id.
    std::vector<const Panel*> Opened(UIID id) const {
        std::vector<const Panel*> out;
        for (const Panel& p : opened)
            if (p.id == id) out.push_back(&p);
        return out;
    }
};

// The argument lists of the game events sent while it lives, by key.
class EventTrace {
public:
    explicit EventTrace(std::initializer_list<EventID> keys) : m_Keys(keys) {
        for (EventID key : m_Keys) Ostra::EventSystem::S().Register(key, m_Listener);
    }
    ~EventTrace() {
        for (EventID key : m_Keys) Ostra::EventSystem::S().UnRegister(key, m_Listener);
    }
    EventTrace(const EventTrace&) = delete;

    std::vector<std::vector<Hostrun::Boxed>> Of(EventID key) const {
        std::vector<std::vector<Hostrun::Boxed>> out;
        for (const auto& [k, args] : m_Sent)
            if (k == static_cast<int32_t>(key)) out.push_back(args);
        return out;
    }
    size_t Count(EventID key) const { return Of(key).size(); }
    // The integer arguments of each send of `key`.
    std::vector<std::vector<int32_t>> Ints(EventID key) const {
        std::vector<std::vector<int32_t>> out;
        for (const auto& args : Of(key)) {
            std::vector<int32_t> ints;
            for (const Hostrun::Boxed& a : args) ints.push_back(a.As<int32_t>());
            out.push_back(ints);
        }
        return out;
    }
    void Clear() { m_Sent.clear(); }

private:
    std::vector<EventID> m_Keys;
    std::vector<std::pair<int32_t, std::vector<Hostrun::Boxed>>> m_Sent;
    Ostra::OnEvent m_Listener{[this](int32_t key, std::span<const Hostrun::Boxed> args) {
        m_Sent.emplace_back(key, std::vector<Hostrun::Boxed>(args.begin(), args.end()));
    }};
};

// Soldier rows: id, deployable, group cap, template, seconds per attack,
// attack, shot delay, hp, power, reward, march delay, ranged, stage, shape.
inline void LoadSoldiers(std::initializer_list<std::string_view> rows) {
    TDSoldiersConfigTable::Parse(
        TableText("ID\tIsSolider\tMaxNum\tPrefab\tAtkTime\tAtk\tAtkTimeOffset\tHp\tPower\tReward\tDelayTime\tIsFarAtk\t"
                  "Stage\tShapes",
                  "int\tbool\tint\tstring\tfloat\tfloat\tfloat\tfloat\tint\tint\tfloat\tbool\tint\tint", rows));
}

// Level rows: id, enemies, seconds between spawns.
inline void LoadLevels(std::initializer_list<std::string_view> rows) {
    TDLevelConfigTable::Parse(TableText("ID\tEnemies\tRefreshTime", "int\tstring\tfloat", rows));
}

inline void LoadShapes(std::initializer_list<std::string_view> rows) {
    TDShapeTable::Parse(TableText("ID\tCount", "int\tint", rows));
}

// The tables of the battle tests:
// - player soldiers 1 (ranged, one per group) and 2 (melee, two per group),
//   1000 the sign-in soldier, 41 a first-play soldier;
// - enemies 101 (ranged) and 102 (melee), 103 a ranged wall that hits hard;
// - bases 10000 to 10002;
// - levels 0 (first play) to 3, each two rounds of one single enemy;
// - shapes 1, 2, 3 and 5; stages 1 (from level 0) and 2 (from level 2);
//   three rungs of each upgrade ladder.
inline void LoadBattleTables() {
    LoadSoldiers({
        "1\t1\t2\tSolider_Ranged\t1\t50\t0.2\t100\t10\t0\t0\t1\t1\t1",
        "2\t1\t2\tSolider_Melee\t1\t30\t0.3\t100\t5\t0\t0\t0\t1\t2",
        "1000\t1\t1\tSolider_Ranged\t1\t40\t0.2\t200\t20\t0\t0\t1\t0\t1",
        "41\t1\t3\tSolider_Ranged\t1\t50\t0.2\t100\t5\t0\t0\t1\t0\t1",
        "101\t0\t0\tEnemy_Ranged\t1\t10\t0.2\t50\t0\t5\t0.2\t1\t1\t1",
        "102\t0\t0\tEnemy_Melee\t1\t10\t0.2\t50\t0\t7\t0.5\t0\t1\t1",
        "103\t0\t0\tEnemy_Ranged\t1\t500\t0\t100000\t0\t1\t0\t1\t1\t1",
        "10000\t0\t0\tBasement\t0\t0\t0\t3000\t0\t0\t0\t0\t0\t1",
        "10001\t0\t0\tBasement\t0\t0\t0\t1000\t0\t0\t0\t0\t1\t1",
        "10002\t0\t0\tBasement\t0\t0\t0\t1300\t0\t0\t0\t0\t2\t1",
    });
    LoadLevels({"0\t101,1,1,1;101,1,1,1\t2", "1\t101,1,1,1;101,1,1,1\t2", "2\t101,1,1,1;101,1,1,1\t2",
                "3\t101,1,1,1;101,1,1,1\t2"});
    LoadShapes({"1\t1", "2\t2", "3\t3", "5\t5"});
    TDStageTable::Parse(TableText("ID\tLevel", "int\tint", {"1\t0", "2\t2"}));
    TDUpgradeAtkConfigTable::Parse(TableText("Lv\tAtkAdd", "int\tfloat", {"1\t1", "2\t1.2", "3\t1.5"}));
    TDUpgradeHpConfigTable::Parse(
        TableText("Lv\tHpAdd\tBasementHpAdd", "int\tfloat\tfloat", {"1\t1\t1", "2\t1.2\t1.5", "3\t1.3\t2"}));
    TDUpgradeMaxConfigTable::Parse(TableText("Lv\tMaxAdd", "int\tint", {"1\t0", "2\t1", "3\t2"}));
}

// A formation file's text from its slots.
inline std::string FormationText(std::initializer_list<std::pair<double, double>> slots) {
    std::string text = "{\"pos\": [";
    bool first = true;
    for (auto [x, y] : slots) {
        text += (first ? "" : ", ") + std::string("{\"x\": ") + std::to_string(x) + ", \"y\": " + std::to_string(y) + "}";
        first = false;
    }
    return text + "]}";
}

// A world ready for battles: see the file's head. The record is a fresh
// one of a player who is not new, at level 1 of stage 1, with the slots
// {1, 2, -1}. Every test ends with BattleMgr::Clean.
class BattleFixture : public ::testing::Test {
protected:
    BattleFixture() {
        BattleLibrary::Start();
        Hostrun::Registry<Hostrun::Behaviour>::Global().Add<TestSoliderCtrl>();
        TestSoliderCtrl::marchSeconds = 1;
        Hostrun::BuiltIns::SetFolder(resources.path());
        WriteResources();
        Hostrun::Scenit* canvas = Hostrun::Scenit::Create("Canvas");
        canvas->AddBehaviour<Hostrun::RectTransform>();
        canvas->AddBehaviour<Hostrun::Canvas>();
        Hostrun::Canvas::ForceUpdateCanvases();
        LoadBattleTables();
        PlayerInfoMgr::ForgetForTests();
        handler.emplace();
        GameData& r = Record();
        r.isNewPlayer = false;
        r.currentLevel = 1;
        r.curStage = 1;
        r.solidersDatas.chooseSoliders = {1, 2, -1};
        Ostra::RandomHelper::seed = 12345;
        EngineRandom::InitState(7);
    }
    ~BattleFixture() override {
        if (BattleMgr* mgr = BattleMgr::S()) mgr->Clean();
        PlayerInfoMgr::ForgetForTests();
        ClearGameTables();
        Hostrun::BuiltIns::SetFolder("");
    }

    static GameData& Record() { return *PlayerInfoMgr::data(); }
    static BattleMgr& Mgr() { return *BattleMgr::S(); }
    static BattleData& Data() { return *BattleMgr::S()->data(); }

    void WriteResources() {
        resources.Write("Battle/SceneBg_01.template", R"({"name": "SceneBg_01"})");
        resources.Write("Battle/TipsLinePrefab.template",
                        R"({"name": "TipsLinePrefab", "behaviours": [{"type": "TipsLine"}]})");
        resources.Write("Battle/Units/Solider_Ranged.template",
                        R"({"behaviours": [{"type": "SpriteRenderer"}, {"type": "TestSoliderCtrl"}]})");
        resources.Write("Battle/Units/Enemy_Ranged.template",
                        R"({"behaviours": [{"type": "SpriteRenderer"}, {"type": "TestSoliderCtrl"}]})");
        resources.Write("Battle/Units/Solider_Melee.template",
                        R"({"behaviours": [{"type": "SpriteRenderer"}],
                            "children": [{"name": "fire", "behaviours": [{"type": "ParticleSystem"}]},
                                         {"name": "move", "behaviours": [{"type": "ParticleSystem"}]}]})");
        resources.Write("Battle/Units/Enemy_Melee.template", R"({"behaviours": [{"type": "SpriteRenderer"}]})");
        resources.Write("Battle/Units/Basement.template", R"({"behaviours": [{"type": "SpriteRenderer"}]})");
        resources.Write("Formations/pos_1.json", FormationText({{0, 0}}));
        resources.Write("Formations/pos_2.json", FormationText({{0, 0.35}, {0, -0.35}}));
        resources.Write("Formations/pos_3.json", FormationText({{0.45, 0}, {0, 0.45}, {0, -0.45}}));
        resources.Write("Formations/pos_5.json",
                        FormationText({{0.9, 0}, {0.45, 0.45}, {0.45, -0.45}, {0, 0.45}, {0, -0.45}}));
    }

    // Frames of `dt` until `seconds` have passed.
    void Step(double seconds, double dt = 0.05) {
        const int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }
    // A unit of row `id` standing at `at` in the running battle, registered
    // as a chosen group's (players) or a spawned enemy; `in` says whether it
    // has marched in (and may attack). Its own march never ends: the test
    // controller takes a million seconds.
    std::shared_ptr<PlayerSolider> AddPlayer(int32_t id, Hostrun::Vec3 at, bool in = true) {
        TestSoliderCtrl::marchSeconds = 1e6f;
        auto unit = PlayerSolider::Create(Record().atkLevel, Record().hpLevel, TDSoldiersConfigTable::GetSoliderById(id),
                                          at, at.x, Mgr().scenit(), BattleMgr::resLoader());
        Data().CreatePlayerSolider(unit);
        return Placed(unit, at, in);
    }
    std::shared_ptr<EnemySolider> AddEnemy(int32_t id, Hostrun::Vec3 at, bool in = true) {
        TestSoliderCtrl::marchSeconds = 1e6f;
        auto unit = EnemySolider::Create(1, 1, 1, TDSoldiersConfigTable::GetSoliderById(id), at, at.x, Mgr().scenit(),
                                         BattleMgr::resLoader());
        Data().CreateEnemySolider(unit);
        return Placed(unit, at, in);
    }
    template <class Unit>
    static std::shared_ptr<Unit> Placed(std::shared_ptr<Unit> unit, Hostrun::Vec3 at, bool in) {
        if (Hostrun::Scenit* model = unit->trsModel()) model->SetPosition(at);
        unit->data().isInit = in;
        unit->data().canAttack = in;
        return unit;
    }
    // The test controller of a unit, or null.
    static TestSoliderCtrl* CtrlOf(const SoliderBase& unit) { return dynamic_cast<TestSoliderCtrl*>(unit.animCtrl()); }
    // Lane markers on the field.
    static std::vector<Hostrun::Scenit*> TipsLines() {
        std::vector<Hostrun::Scenit*> out;
        for (const auto& child : Mgr().scenit()->children())
            if (!child->destroyPending() && child->GetBehaviour<TipsLine>()) out.push_back(child.get());
        return out;
    }
    // Sends OnAttackRole [id, damage], as a hit does.
    static void Hit(int32_t id, float damage) {
        Ostra::EventSystem::S().Send(EventID::OnAttackRole, {Hostrun::Boxed(id), Hostrun::Boxed(damage)});
    }

    // The player taps the card of soldier `id`.
    static void Tap(int32_t id) { Ostra::EventSystem::S().Send(EventID::OnChooseNextSolider, {Hostrun::Boxed(id)}); }

    Ostra::Testing::TempPersistentFolder folder;
    Hostrun::Testing::TempFolder resources;
    Ostra::Testing::LogRecord log;
    Hostrun::World world;
    RecordedSeams seams;
    std::optional<PlayerInfoMgr> handler;
};

}  // namespace Tambro::Game::Testing
