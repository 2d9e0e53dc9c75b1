/*
 * Checks the scene-tree helpers against a live Hostrun world: tree walks, name lookup, single-axis
 * moves, turning, resets, and behaviours, physics or renderer data over a subtree. Each test
 * starts with a bare root, hangs objects under it or changes it directly, calls a helper and reads
 * the result back. Together the tests pin down which objects a helper reaches, above all where
 * inactive ones are treated differently: the plain walk visits them, while the body, collider and
 * renderer helpers pass over inactive children.
 */
#include "framework/core/extensions/CustomExtensionsScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Render.h"
#include "platform/scene/World.h"

namespace Ostra {
namespace {

namespace CE = CustomExtensions;
using Hostrun::ApproxEqual;
using Hostrun::Scenit;
using Hostrun::Vec3;

struct Marker : Hostrun::Behaviour {};

// Turning pointers into names keeps the order of a walk and makes a failed comparison readable; a
// null entry becomes "null" instead of being dereferenced.
std::vector<std::string> Names(const std::vector<Scenit*>& list) {
    std::vector<std::string> out;
    for (Scenit* s : list) out.push_back(s ? s->name() : "null");
    return out;
}

class SceneExtensionsTest : public ::testing::Test {
protected:
    // Declared ahead of root because members are built in this order, so the world exists when
    // root is created.
    Hostrun::World world;
    Scenit* root = Scenit::Create("root");
};

TEST_F(SceneExtensionsTest, IterationIsBreadthFirstAndTakesInactiveObjects) {
    Scenit* a = Scenit::Create("A", root);
    Scenit::Create("A1", a);
    Scenit::Create("B", root)->SetActive(false);
    std::vector<Scenit*> seen;
    CE::IterateScenit(root, [&](Scenit* s) { seen.push_back(s); });
    // A1 is created before B yet expected after it, since both children of root come before any
    // grandchild.
    EXPECT_EQ(Names(seen), (std::vector<std::string>{"root", "A", "B", "A1"}));
    CE::IterateScenit(root, nullptr);  // an empty handler is allowed

    CE::SetAllLayer(root, 5);
    for (Scenit* s : seen) EXPECT_EQ(s->layer(), 5) << s->name();
    EXPECT_EQ(Names(CE::GetChildTrsList(root)), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(CE::GetChildTrsList(nullptr).empty());
}

TEST_F(SceneExtensionsTest, FindIsDepthFirstOverTheEngineLookup) {
    // root: A(A1(X: deep)), B(X: shallow, Y(Z))
    Scenit* a = Scenit::Create("A", root);
    Scenit* deep = Scenit::Create("X", Scenit::Create("A1", a));
    Scenit* b = Scenit::Create("B", root);
    Scenit* shallow = Scenit::Create("X", b);
    Scenit* z = Scenit::Create("Z", Scenit::Create("Y", b));
    shallow->AddBehaviour<Marker>();
    struct Case {
        const char* name;
        Scenit* want;
    };
    const Case cases[] = {
        {"X", deep},                 // the subtree of A is searched before B is
        {"B/X", shallow},            // a path straight from the root
        {"Y/Z", z},                  // a path that only fits below B
        {"A1/Z", nullptr},           // the first name exists, the rest nowhere
        {"Missing", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(CE::FindFunc(root, c.name), c.want) << c.name;
    EXPECT_EQ(CE::FindFunc(b, "X"), shallow);
    // The behaviour is taken from the one object the name resolves to, so the longer path is
    // needed to reach shallow; plain X stops at deep and does not go on to look for a Marker
    // elsewhere.
    EXPECT_EQ(CE::FindWithSubString<Marker>(root, "B/X"), shallow->GetBehaviour<Marker>());
    EXPECT_EQ(CE::FindWithSubString<Marker>(root, "X"), nullptr);  // the deep X has none
    EXPECT_EQ(CE::FindFunc(nullptr, "X"), nullptr);
}

TEST_F(SceneExtensionsTest, PerAxisSettersKeepTheOtherComponents) {
    root->SetLocalPosition({10, 20, 30});
    root->SetLocalScale({2, 2, 2});
    Scenit* child = Scenit::Create("child", root);
    child->SetLocalPosition({1, 2, 3});  // world (12, 24, 36)
    struct Case {
        const char* what;
        void (*set)(Scenit*, float);
        Vec3 world, local;
    };
    // Moving world x to 0 under a parent at 10 with scale 2 gives local x (0 - 10) / 2 = -5;
    // setting local x to 0 gives world x 10 + 0 * 2 = 10.
    const Case cases[] = {
        {"world x", CE::SetX, {0, 24, 36}, {-5, 2, 3}},     {"world y", CE::SetY, {12, 0, 36}, {1, -10, 3}},
        {"world z", CE::SetZ, {12, 24, 0}, {1, 2, -15}},    {"local x", CE::SetLocalX, {10, 24, 36}, {0, 2, 3}},
        {"local y", CE::SetLocalY, {12, 20, 36}, {1, 0, 3}}, {"local z", CE::SetLocalZ, {12, 24, 30}, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        // Each setter starts from the same place, otherwise the zero left by the previous case
        // would upset the next expected vectors.
        child->SetLocalPosition({1, 2, 3});
        c.set(child, 0);
        EXPECT_TRUE(ApproxEqual(child->position(), c.world)) << c.what;
        EXPECT_TRUE(ApproxEqual(child->localPosition(), c.local)) << c.what;
    }
    CE::SetX(nullptr, 1);
}

TEST_F(SceneExtensionsTest, LookAtXZTurnsAboutTheVerticalOnly) {
    root->SetPosition({1, 0, 1});
    // The flat offset is (4 - 1, 5 - 1) = (3, 4) with length 5, hence the forward vector (0.6, 0,
    // 0.8).
    CE::LookAtXZ(root, {4, 50, 5});  // the height of the target does not count
    const Vec3 forward = root->rotation() * Vec3{0, 0, 1};
    EXPECT_TRUE(ApproxEqual(forward, {0.6f, 0, 0.8f})) << forward.x << " " << forward.y << " " << forward.z;
    const auto before = root->rotation();
    // With no horizontal offset there is no heading to turn to, so the rotation must stay exactly
    // as it was.
    CE::LookAtXZ(root, {1, 9, 1});  // straight above
    EXPECT_EQ(root->rotation(), before);
}

TEST_F(SceneExtensionsTest, Resets) {
    // All three parts are made non-default before each reset, so a part that a helper leaves alone
    // shows up as well as one it clears.
    auto dirty = [this] {
        root->SetLocalPosition({1, 2, 3});
        root->SetLocalEulerAngles({10, 20, 30});
        root->SetLocalScale({4, 5, 6});
    };
    dirty();
    CE::ResetTrans(root, 2);
    EXPECT_EQ(root->localPosition(), Vec3{});
    EXPECT_TRUE(ApproxEqual(root->localEulerAngles(), {}));
    EXPECT_EQ(root->localScale(), (Vec3{2, 2, 2}));
    dirty();
    CE::ResetTrs(root);
    EXPECT_EQ(root->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(root->localRotation(), Hostrun::Quat::Identity());
    dirty();
    CE::ResetLocalAngle(root);
    CE::ResetLocalPos(root);
    EXPECT_EQ(root->localPosition(), Vec3{});
    EXPECT_TRUE(ApproxEqual(root->localEulerAngles(), {}));
    EXPECT_EQ(root->localScale(), (Vec3{4, 5, 6}));
}

TEST_F(SceneExtensionsTest, AddMissingComponentAddsOnce) {
    Marker* first = CE::AddMissingComponent<Marker>(root);
    EXPECT_EQ(CE::AddMissingComponent<Marker>(root), first);
    EXPECT_EQ(root->GetBehaviours<Marker>().size(), 1u);
    EXPECT_EQ(CE::AddMissingComponent<Marker>(nullptr), nullptr);
}

TEST_F(SceneExtensionsTest, BodiesOfTheActiveTree) {
    using Hostrun::Rigidbody;
    auto* own = root->AddBehaviour<Rigidbody>();
    Scenit* stay = Scenit::Create("stay", root);
    stay->SetTag("StayKinematic");
    auto* stayBody = stay->AddBehaviour<Rigidbody>();
    Scenit* off = Scenit::Create("off", root);
    off->SetActive(false);
    auto* offBody = off->AddBehaviour<Rigidbody>();
    auto* offCollider = off->AddBehaviour<Hostrun::Collider>();
    auto* ownCollider = root->AddBehaviour<Hostrun::Collider>();
    // Set against the value of the next call, so that a write to the inactive object would be
    // noticed.
    offBody->isKinematic = true;

    CE::SetRigidBodiesKinematic(root, false);
    EXPECT_FALSE(own->isKinematic);
    // The StayKinematic tag wins over the false passed in.
    EXPECT_TRUE(stayBody->isKinematic);
    EXPECT_TRUE(offBody->isKinematic);  // inactive: untouched, whatever its value
    CE::SetRigidBodiesKinematic(root, true);
    EXPECT_TRUE(own->isKinematic);

    CE::AddRigidBodiesForce(root, {0, 9, 0});
    // This call starts at stay, so root's body above it keeps a single force while stay's body
    // holds both in call order.
    CE::AddRigidBodiesForce(stay, {1, 0, 0}, Hostrun::ForceMode::Impulse);
    using F = Rigidbody::AddedForce;
    EXPECT_EQ(own->addedForces(), (std::vector<F>{{{0, 9, 0}, Hostrun::ForceMode::Force}}));
    EXPECT_EQ(stayBody->addedForces(),
              (std::vector<F>{{{0, 9, 0}, Hostrun::ForceMode::Force}, {{1, 0, 0}, Hostrun::ForceMode::Impulse}}));
    EXPECT_TRUE(offBody->addedForces().empty());

    own->drag = stayBody->drag = 3;
    CE::SetRigidBodiesDrag(root);
    CE::SetRigidBodiesAngularDrag(root, 1);
    EXPECT_EQ(own->drag, 0);
    EXPECT_EQ(stayBody->angularDrag, 1);
    EXPECT_EQ(offBody->angularDrag, 0.05f);

    CE::SetColliderEnable(root, false);
    EXPECT_FALSE(ownCollider->enabled());
    EXPECT_TRUE(offCollider->enabled());

    // The object itself counts even when it is inactive.
    off->SetActive(true);
    Scenit* lone = Scenit::Create("lone", off);
    lone->SetActive(false);
    CE::SetRigidBodiesDrag(lone, 7);  // no body there, nothing happens
    CE::SetRigidBodiesDrag(off, 7);
    EXPECT_EQ(offBody->drag, 7);
}

TEST_F(SceneExtensionsTest, RendererBounds) {
    root->SetPosition({5, 5, 5});
    EXPECT_EQ(CE::GetMeshSize(root), Vec3{});
    EXPECT_EQ(CE::GetMeshCenter(root), (Vec3{5, 5, 5}));  // no renderer: its own place

    auto* own = root->AddBehaviour<Hostrun::Renderer>();
    own->bounds = {{0, 0, 0}, {2, 4, 6}};
    Scenit* child = Scenit::Create("child", root);
    child->AddBehaviour<Hostrun::Renderer>()->bounds = {{4, 2, 0}, {1, 1, 1}};
    Scenit* off = Scenit::Create("off", root);
    off->AddBehaviour<Hostrun::Renderer>()->bounds = {{100, 100, 100}, {1, 1, 1}};
    off->SetActive(false);
    // Size comes from the object's own renderer, with the child's not merged in.
    EXPECT_EQ(CE::GetMeshSize(root), (Vec3{2, 4, 6}));
    EXPECT_EQ(CE::GetMeshSize(child), (Vec3{1, 1, 1}));
    // The centre is the mean of the active renderers' centres: (0, 0, 0) and (4, 2, 0) give (2, 1,
    // 0). Counting the inactive one would pull x to about 34.7.
    EXPECT_EQ(CE::GetMeshCenter(root), (Vec3{2, 1, 0}));
}

}  // namespace
}  // namespace Ostra
