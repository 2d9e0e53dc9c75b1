/*
 * Casts one ray of length 100 along +z through boxes placed to be hit or passed over for different
 * reasons, then checks which come back, in what order and how far away.
 */
#include "platform/scene/Physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"

using namespace Hostrun;

namespace {

TEST(PhysicsTest, ARayMeetsTheBoxesOnItsWayNearestFirst) {
    World world;
    auto box = [](const char* name, Vec3 at, Vec3 size = {1, 1, 1}) {
        Scenit* s = Scenit::Create(name);
        s->SetPosition(at);
        s->AddBehaviour<BoxCollider>()->size = size;
        return s;
    };
    box("far", {0, 0, 20});
    box("near", {0, 0, 5});
    box("beside", {3, 0, 5});
    box("beyond", {0, 0, 120});
    box("behind", {0, 0, -5});
    box("inactive", {0, 0, 8})->SetActive(false);
    box("disabled", {0, 0, 9})->GetBehaviour<BoxCollider>()->SetEnabled(false);
    // Unturned it spans y 0.8 to 1.0, above the ray; turned by 90 degrees it spans y -0.1 to 1.9.
    Scenit* turned = box("turned", {0, 0.9f, 12}, {2, 0.2f, 1});  // only reaches the ray when turned up
    turned->SetLocalEulerAngles({0, 0, 90});
    // A unit box here would begin at x 1.5; five times as wide it begins at -0.5 and covers the
    // ray.
    Scenit* scaled = box("scaled", {2, 0, 30});
    scaled->SetLocalScale({5, 1, 1});
    box("start", {0, 0, 0});  // the ray starts inside it

    const auto hits = Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}}, 100);
    std::vector<std::string> names;
    for (const RaycastHit& h : hits) names.push_back(h.collider->scenit()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"start", "near", "turned", "far", "scaled"}));
    // Ends the test on a wrong count, since the lines below index up to hits[4].
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_FLOAT_EQ(hits[0].distance, 0);
    EXPECT_NEAR(hits[1].distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hits[1].point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hits[2].distance, 11.5f, 1e-4f);
    EXPECT_NEAR(hits[4].distance, 29.5f, 1e-4f);
}

}  // namespace
