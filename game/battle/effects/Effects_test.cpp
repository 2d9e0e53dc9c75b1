/*
 * Tests how effects are loaded, pooled, timed and returned, how renderers are ordered by height,
 * and how sorting orders are set on a tree of objects. Templates are written as JSON with
 * WriteTemplate and then loaded by name like real ones. Time is stepped by hand through Frame and
 * Run, so a return to the pool can be pinned to a frame. A controller pointer stays usable after
 * its effect has gone back, which lets the tests compare it with the one the next play returns.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/assets/BuiltIns.h"
#include "platform/assets/Template.h"
#include "game/battle/effects/EffectControl.h"
#include "game/battle/effects/ParticleCtrller.h"
#include "game/battle/effects/ParticleMgr.h"
#include "game/battle/effects/PosRendererSorter.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/pool/InstancePools.h"
#include "platform/render/Render.h"
#include "platform/scene/Scenit.h"
#include "game/battle/testing/BattleViewTestSupport.h"

namespace Tambro::Game {
namespace {

using Hostrun::InstancePools;
using Hostrun::Scenit;
using nlohmann::json;

// The name "fx" does not matter to the tests: EffectControl renames the template to the name it
// was asked for.
json Effect(json behaviours, json children = json::array()) {
    return {{"name", "fx"}, {"behaviours", std::move(behaviours)}, {"children", std::move(children)}};
}

class EffectControlTest : public Testing::BattleViewWorld {
protected:
    void SetUp() override { EffectControl::S()->InitEffectControl(); }
    EffectControl& fx() { return *EffectControl::S(); }
    // A null controller counts as not spawned, so a failed play fails an EXPECT_TRUE instead of
    // crashing.
    static bool Spawned(ParticleCtrller* c) { return c && InstancePools::Current().IsSpawned(c->scenit()); }
};

TEST_F(EffectControlTest, TemplatesLoadOnceAndWaitInactiveUnderTheKeptRoot) {
    WriteTemplate("Effects/Flash", Effect(json::array()));
    Scenit* root = fx().effRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "GameEffectRoot");
    EXPECT_EQ(root->position(), (Hostrun::Vec3{5000, 5000, 5000}));
    EXPECT_TRUE(root->keptAcrossLoads());

    Scenit* first = fx().GetEffPrefab("Flash");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(fx().GetEffPrefab("Flash"), first) << "the same name twice is loaded once";
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->parent(), root);
    EXPECT_EQ(first->name(), "Flash");

    // A battle's end loads another scene: the root, the templates and the
    // pooled instances stay.
    ParticleCtrller* played = fx().PlayPosEffect("Flash", {}, false);
    // An effect without systems or clips has a run time of 0, so one frame sends it back. It has
    // to be in the pool before the scene changes, since the last check expects that same copy.
    Frame(0.25);
    ASSERT_FALSE(Spawned(played));
    world.RegisterScene("Home", [] { Scenit::Create("HomeLogic"); });
    world.LoadScene("Home");
    Frame();
    ASSERT_NE(world.Find("HomeLogic"), nullptr) << "the scene was loaded";
    // The same address after the load shows that the template was kept, not loaded again under its
    // name.
    EXPECT_EQ(fx().GetEffPrefab("Flash"), first);
    EXPECT_EQ(fx().PlayPosEffect("Flash", {}, false), played) << "the pooled copy too";
}

TEST_F(EffectControlTest, AMissingTemplateLogsEachTimeAndGivesNothing) {
    EXPECT_EQ(fx().GetEffPrefab("Nope"), nullptr);
    EXPECT_EQ(fx().PlayPosEffect("Nope", {}, false), nullptr);
    EXPECT_EQ(fx().PlayPosEffect("", {}, false), nullptr);
    int logged = 0;
    for (const std::string& line : errors.lines) logged += line.find("Nope not found") != std::string::npos;
    // GetEffPrefab and PlayPosEffect each try the load once, which makes two lines. The empty name
    // returns before the loader is asked and logs nothing.
    EXPECT_EQ(logged, 2) << "nothing is cached for a name that failed";
}

TEST_F(EffectControlTest, APositionedEffectIsAPooledInstanceAtItsPointWithALifetime) {
    // The template leaves out startLifetime, so the 5 expected below comes from the system's
    // default, which outweighs the duration of 1.
    WriteTemplate("Effects/Boom", Effect(json::array({{{"type", "ParticleSystem"}, {"loop", false}, {"duration", 1}}})));
    ParticleCtrller* c = fx().PlayPosEffect("Boom", {1, 2, 0}, true);
    ASSERT_NE(c, nullptr);
    Scenit* s = c->scenit();
    EXPECT_TRUE(s->activeInHierarchy());
    EXPECT_EQ(s->parent(), fx().effRoot());
    EXPECT_EQ(s->position(), (Hostrun::Vec3{1, 2, 0}));
    EXPECT_EQ(s->localScale(), (Hostrun::Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(c->maxTime(), 5) << "delay 0 + the larger of lifetime 5 and duration 1";
    EXPECT_TRUE(Spawned(c));
}

TEST_F(EffectControlTest, AWarmUpBoundsThePoolAtItsLimit) {
    WriteTemplate("Effects/Spark", Effect(json::array()));
    fx().PreLoadWithPool("Spark", 1);
    Scenit* tmpl = fx().GetEffPrefab("Spark");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(InstancePools::Current().CachedCount(*tmpl), 1u) << "the warm-up instance waits in the pool";
    // Takes the one instance the warm-up left. No frame is stepped before the next play, so it is
    // still out and the pool has nothing more to give.
    ParticleCtrller* one = fx().PlayPosEffect("Spark", {}, false);
    EXPECT_NE(one, nullptr);
    EXPECT_EQ(fx().PlayPosEffect("Spark", {}, false), nullptr) << "capacity 1 reached";

    // Without a limit GenEffWithPool only loads.
    WriteTemplate("Effects/Smoke", Effect(json::array()));
    // A limit of 0 turns the warm-up off in Load, so no instance is made and the cached count
    // stays 0.
    fx().GenEffWithPool("Smoke", 0);
    EXPECT_EQ(InstancePools::Current().CachedCount(*fx().GetEffPrefab("Smoke")), 0u);
}

// Game seconds from the spawn to the return to the pool, in frames of 0.25 s
// (exact in binary, so the run times below are hit on the frame).
struct Lifetime {
    const char* what;
    json behaviours;
    double stillOutAt;  // spawned at this time
    double backBy;      // returned by this time
};

// The run time is the delay plus the larger of lifetime and duration, or the clip's length. Delay
// 0.5 with lifetime 1 and duration 0.5 gives 1.5: the effect must still be out at 1.25, and has
// until 2.5 for its last particles to die. The prewarmed loop has a run time of 1 and 5 s more, so
// it is out at 6 and back by 6.25.
TEST_F(EffectControlTest, AnEffectGoesBackWhenItsRunTimeIsOverAndItsParticlesDied) {
    const Lifetime cases[] = {
        {"no systems, no clips: run time 0, back on the first frame", json::array(), 0, 0.25},
        {"a clip of 1.5 s", json::array({{{"type", "ClipAnimation"}, {"clip", "a"}, {"clips", {{{"name", "a"}, {"length", 1.5}}}}}}),
         1.25, 1.5},
        {"delay 0.5 + lifetime 1 of a system that does not loop",
         json::array({{{"type", "ParticleSystem"}, {"loop", false}, {"duration", 0.5}, {"startDelay", 0.5},
                       {"startLifetime", 1}}}),
         1.25, 2.5},
        {"a looping system: its loop is turned off, its last cycle and particles end it",
         json::array({{{"type", "ParticleSystem"}, {"loop", true}, {"duration", 1}, {"startLifetime", 1}}}), 1.75, 3},
        {"a looping, prewarmed system keeps playing: back 5 s after its run time of 1 s",
         json::array({{{"type", "ParticleSystem"}, {"loop", true}, {"prewarm", true}, {"duration", 1},
                       {"startLifetime", 1}}}),
         6, 6.25},
    };
    int n = 0;
    for (const Lifetime& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own name, because a template already cached under a name is not
        // loaded again.
        const std::string name = "Case" + std::to_string(n++);
        WriteTemplate("Effects/" + name, Effect(c.behaviours));
        ParticleCtrller* ctrl = fx().PlayPosEffect(name, {}, false);
        ASSERT_NE(ctrl, nullptr);
        double t = 0;
        for (; t < c.stillOutAt - 1e-9; t += 0.25) Frame(0.25);
        EXPECT_TRUE(Spawned(ctrl)) << "at " << t;
        // Goes on from the t reached above, so backBy is counted from the spawn and not from the
        // first check.
        for (; t < c.backBy - 1e-9; t += 0.25) Frame(0.25);
        EXPECT_FALSE(Spawned(ctrl)) << "at " << t;
    }
}

TEST_F(EffectControlTest, ALoopTurnedOffByTheStopLoopsAgainAtTheNextSpawn) {
    // The template does not mention "loop": a system loops by default, and that is the state the
    // second spawn must bring back.
    WriteTemplate("Effects/Loop", Effect(json::array({{{"type", "ParticleSystem"}, {"duration", 1}, {"startLifetime", 1}}})));
    ParticleCtrller* c = fx().PlayPosEffect("Loop", {}, false);
    ASSERT_NE(c, nullptr);
    auto* ps = c->scenit()->GetBehaviour<Hostrun::ParticleSystem>();
    // 1.25 s is just past the run time of 1 s, so the stop has happened while the effect may still
    // be out. Another 2 s let the last particles die and the instance return.
    Run(1.25, 0.25);
    EXPECT_FALSE(ps->main.loop);
    EXPECT_FALSE(ps->emission.enabled);
    Run(2, 0.25);
    ASSERT_FALSE(Spawned(c));
    ParticleCtrller* again = fx().PlayPosEffect("Loop", {}, false);
    // The checks below mean something only for the same instance, since a new copy would loop
    // anyway. `ps` also stays valid because of this.
    ASSERT_EQ(again, c) << "the pool gives the same instance back";
    EXPECT_TRUE(ps->main.loop);
    EXPECT_TRUE(ps->emission.enabled);
}

TEST_F(EffectControlTest, UnlimitedBeforeEnablingLastsUntilStoppedAndOnlyOnce) {
    WriteTemplate("Effects/Aura", Effect(json::array()));
    ParticleCtrller* c = fx().PlayPosEffect("Aura", {}, false);
    Frame(0.25);
    ASSERT_FALSE(Spawned(c));

    // Set while the instance lies in the pool, because the run time is worked out when the next
    // spawn enables it. The -1 expected below stands for no limit.
    c->SetMaxTimeUseless(true);
    ASSERT_EQ(fx().PlayPosEffect("Aura", {}, false), c);
    EXPECT_EQ(c->maxTime(), -1);
    Run(30, 0.5);
    EXPECT_TRUE(Spawned(c)) << "no limit";
    // No frame is stepped between this call and the check, so the return to the pool is immediate.
    c->DestroyEffect(true);
    EXPECT_FALSE(Spawned(c));

    ASSERT_EQ(fx().PlayPosEffect("Aura", {}, false), c);
    // The unlimited flag was used up by the spawn before. With no systems or clips the computed
    // run time is 0, and one frame ends the effect again.
    EXPECT_EQ(c->maxTime(), 0) << "the next enabling computes its run time again";
    Frame(0.25);
    EXPECT_FALSE(Spawned(c));
}

TEST_F(EffectControlTest, RunTimeChangesAndTheEndCallback) {
    WriteTemplate("Effects/Ring", Effect(json::array({{{"type", "ClipAnimation"}, {"clip", "a"},
                                                        {"clips", {{{"name", "a"}, {"length", 10}}}}}})));
    // The clip lasts 10 s, so a return after about 1 s or 0.5 s can only come from the changed run
    // time.
    ParticleCtrller* c = fx().PlayPosEffect("Ring", {}, false);
    int ended = 0;
    c->overCallback = [&] { ++ended; };
    Run(1, 0.25);
    c->ResetMaxTimeUseful(-1);  // stop now
    Frame(0.25);
    EXPECT_FALSE(Spawned(c));
    EXPECT_EQ(ended, 1);

    ASSERT_EQ(fx().PlayPosEffect("Ring", {}, false), c);
    // The new value replaces the clip's 10 s, and two frames of 0.25 s reach it. The callback is
    // not set again for this play, so the count must stay at 1.
    c->ResetMaxTimeUseful(0.5f);
    Run(0.5, 0.25);
    EXPECT_FALSE(Spawned(c));
    EXPECT_EQ(ended, 1) << "the callback is cleared after its call";
}

TEST_F(EffectControlTest, LayersAddToTheSortingOrdersRecordedAtCreation) {
    WriteTemplate("Effects/Layered",
                  Effect(json::array({{{"type", "SpriteRenderer"}, {"sortingOrder", 3}}}),
                         json::array({{{"name", "ps"},
                                       {"behaviours", {{{"type", "ParticleSystem"}},
                                                       {{"type", "ParticleSystemRenderer"}, {"sortingOrder", -2}}}}}})));
    ParticleCtrller* c = fx().PlayPosEffect("Layered", {}, false);
    ASSERT_NE(c, nullptr);
    c->SetAllLayers(100);
    // The second call shows that layers do not pile up: the sprite ends at 3 + 200 = 203, not 303,
    // and the particle renderer at -2 + 200 = 198.
    c->SetAllLayers(200);
    EXPECT_EQ(c->scenit()->GetBehaviour<Hostrun::SpriteRenderer>()->sortingOrder, 203);
    EXPECT_EQ(c->scenit()->FindChild("ps")->GetBehaviour<Hostrun::ParticleSystemRenderer>()->sortingOrder, 198);
}

TEST_F(EffectControlTest, TheShippedKillAllEffectsPlayOutAndGoBack) {
    for (const char* name : {"VFX_War_KillAll_0", "VFX_War_KillAll_1", "VFX_War_KillAll_4"}) {
        SCOPED_TRACE(name);
        ParticleCtrller* c = fx().PlayPosEffect(name, {}, false);
        ASSERT_NE(c, nullptr);
        EXPECT_GT(c->maxTime(), 0);
        // Particles may outlive the run time, so 2 s more are allowed for them to die.
        Run(c->maxTime() + 2, 0.1);
        EXPECT_FALSE(Spawned(c));
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
}

// Sorting by height -----------------------------------------------------------------

class PosRendererSorterTest : public Testing::BattleViewWorld {};

// The order is -3000 - 100 x (y + offset), cut to a whole number: y = 1 gives -3100, and y = 0
// with offset 0.5 gives -3050. A lower object gets a larger order and is drawn over a higher one;
// at y = -40 the order is even positive, 1000.
TEST_F(PosRendererSorterTest, LowerObjectsSortOverHigherOnes) {
    const struct {
        float y, offsetY;
        int order;
    } cases[] = {
        {1, 0, -3100},
        {-0.555f, 0, -2944},  // -2944.5 cut toward zero
        {0, 0.5f, -3050},
        {-40, 0, 1000},
    };
    for (const auto& c : cases) {
        Scenit* s = Scenit::Create("unit");
        s->SetPosition({0, c.y, 0});
        auto* r = s->AddBehaviour<Hostrun::SpriteRenderer>();
        auto* sorter = s->AddBehaviour<PosRendererSorter>();
        sorter->m_OffsetY = c.offsetY;
        // Called directly, so the order is computed without stepping a frame.
        sorter->Init();
        EXPECT_EQ(r->sortingOrder, c.order) << "y " << c.y << " offset " << c.offsetY;
    }
}

TEST_F(PosRendererSorterTest, ItReordersEveryTenthOfASecondAndLeavesParticlesAlone) {
    WriteTemplate("Units/Sorted",
                  {{"name", "unit"},
                   {"behaviours", {{{"type", "SpriteRenderer"}}, {{"type", "PosRendererSorter"}, {"deltaCheckTime", 0.1}}}},
                   {"children", {{{"name", "dust"},
                                  {"behaviours", {{{"type", "ParticleSystem"}},
                                                  {{"type", "ParticleSystemRenderer"}, {"sortingOrder", 7}}}}}}}});
    auto* tmpl = Hostrun::BuiltIns::Load<Hostrun::TemplateAsset>("Units/Sorted");
    ASSERT_NE(tmpl, nullptr);
    Scenit* s = tmpl->Instantiate();
    auto* r = s->GetBehaviour<Hostrun::SpriteRenderer>();
    Frame(0.04);
    EXPECT_EQ(r->sortingOrder, -3000) << "the first frame orders";
    s->SetPosition({0, 1, 0});
    // Two frames make 0.08 s since the first ordering, still under the interval of 0.1. The third
    // makes 0.12 and brings the new order.
    Frame(0.04);
    Frame(0.04);
    EXPECT_EQ(r->sortingOrder, -3000) << "within 0.1 s nothing is checked";
    Frame(0.04);
    EXPECT_EQ(r->sortingOrder, -3100);
    // The particle renderer in the child keeps the 7 from its template, although the sprite above
    // it was ordered twice.
    EXPECT_EQ(s->FindChild("dust")->GetBehaviour<Hostrun::ParticleSystemRenderer>()->sortingOrder, 7);
}

TEST_F(PosRendererSorterTest, RunOnceOrdersOnceAndRemovesItself) {
    Scenit* s = Scenit::Create("unit");
    auto* r = s->AddBehaviour<Hostrun::SpriteRenderer>();
    s->AddBehaviour<PosRendererSorter>()->m_RunOnce = true;
    Frame();
    EXPECT_EQ(r->sortingOrder, -3000);
    Frame();
    EXPECT_EQ(s->GetBehaviour<PosRendererSorter>(), nullptr);
    // With the sorter still at work y = 2 would give -3200, and a whole second is far beyond any
    // check interval used here.
    s->SetPosition({0, 2, 0});
    Frame(1);
    EXPECT_EQ(r->sortingOrder, -3000);
}

// Sorting-order setters -------------------------------------------------------------

class ParticleMgrTest : public Testing::BattleViewWorld {};

// The tree has a sprite at the top, a particle renderer below it, a trail one level deeper and a
// mesh beside them. This covers four renderer kinds and shows that the setter goes past direct
// children.
TEST_F(ParticleMgrTest, TheSettersReachEachRendererKindAndTheChildrenOnlyWhenAsked) {
    Scenit* top = Scenit::Create("top");
    auto* sprite = top->AddBehaviour<Hostrun::SpriteRenderer>();
    Scenit* mid = Scenit::Create("mid", top);
    mid->AddBehaviour<Hostrun::ParticleSystem>();
    auto* psr = mid->AddBehaviour<Hostrun::ParticleSystemRenderer>();
    Scenit* low = Scenit::Create("low", mid);
    auto* trail = low->AddBehaviour<Hostrun::TrailRenderer>();
    Scenit* mesh = Scenit::Create("mesh", top);
    auto* meshR = mesh->AddBehaviour<Hostrun::MeshRenderer>();

    ParticleMgr& m = *ParticleMgr::S();
    // Despite the name, the number lands in sortingOrder. Without the children flag the particle
    // renderer keeps its default of 0.
    m.SetRenderSortingLayer(top, 5, false);
    EXPECT_EQ(sprite->sortingOrder, 5);
    EXPECT_EQ(psr->sortingOrder, 0);
    m.SetRenderSortingLayer(top, 9, true);
    EXPECT_EQ(sprite->sortingOrder, 9);
    EXPECT_EQ(psr->sortingOrder, 9);
    EXPECT_EQ(trail->sortingOrder, 9);
    EXPECT_EQ(meshR->sortingOrder, 9);
    m.SetRenderSortingLayer(nullptr, 1, true);  // nothing happens
}

}  // namespace
}  // namespace Tambro::Game
