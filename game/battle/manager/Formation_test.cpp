/*
 * Pins how ShiftIntoBand moves a group and which texts Parse refuses. The shift cases come from
 * one table of lane, heights and expected heights, each run on a freshly built formation.
 */
#include "game/battle/manager/Formation.h"

#include <gtest/gtest.h>

namespace Tambro::Game {
namespace {

std::vector<double> Heights(const FormationData& f) {
    std::vector<double> out;
    for (const PosData& p : f.pos) out.push_back(p.y);
    return out;
}

TEST(FormationTest, TheSlotFurthestBeyondTheBandPullsTheGroupBack) {
    struct Case {
        const char* what;
        double lane;
        std::vector<double> slots;
        std::vector<double> shifted;
    };
    // 3.2f widened to double is about 3.20000005, so 2.7 + 0.5 does not pass the edge. In the last
    // case 4 is beyond first, then -5 takes over as the extreme and lifts both slots by 5 - 3.2 =
    // 1.8.
    const Case cases[] = {
        {"inside the band nothing moves", 2.5, {0, 0.5, -0.5}, {0, 0.5, -0.5}},
        {"exactly on the edge nothing moves", 2.7, {0, 0.5}, {0, 0.5}},
        {"above: the highest comes down to 3.2", 4.0, {0, 0.5, -0.5}, {-1.3, -0.8, -1.8}},
        {"below: the lowest comes up to -3.2", -4.0, {0.2, -0.6}, {1.6, 0.8}},
        {"the first slot alone beyond the edge", 3.5, {0, -1}, {-0.3, -1.3}},
        {"taller than the band: the last extreme wins, the height stays", 0, {4, -5}, {5.8, -3.2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormationData f;
        for (double y : c.slots) f.pos.push_back({1.5, y});
        f.ShiftIntoBand(c.lane);
        const std::vector<double> got = Heights(f);
        ASSERT_EQ(got.size(), c.shifted.size());
        // The tolerance covers the float edge, which differs from 3.2 by about 5e-8.
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.shifted[i], 1e-6) << i;
        for (const PosData& p : f.pos) EXPECT_EQ(p.x, 1.5) << "x never moves";
    }
    FormationData empty;
    empty.ShiftIntoBand(9);
    EXPECT_TRUE(empty.pos.empty());
}

TEST(FormationTest, ReadsSlotsInOrderAndNamesWhatIsWrong) {
    std::string error;
    const auto f = FormationData::Parse(R"({"pos": [{"x": 0, "y": 0.5}, {"x": 0.45, "y": -0.5}]})", &error);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->pos.size(), 2u);
    EXPECT_EQ(f->pos[1].x, 0.45);
    EXPECT_EQ(f->pos[1].y, -0.5);

    // In turn: no JSON at all, a slot without y, no "pos" key, and a string where x needs a
    // number.
    for (const char* bad : {"", "{\"pos\": [{\"x\": 1}]}", "{\"slots\": []}", "{\"pos\": [{\"x\": \"1\", \"y\": 0}]}"}) {
        SCOPED_TRACE(bad);
        // Cleared so that an earlier case's reason cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(FormationData::Parse(bad, &error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace Tambro::Game
