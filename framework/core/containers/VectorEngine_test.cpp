/*
 * Checks that VectorEngine ranks its sources by score, lowest first, and that the scoring
 * functions give known numbers. Query and SortData do the ranking; GetData then reads it by place,
 * and each source keeps its own score. The sources carry names so that an order can be compared as
 * a list of strings.
 */
#include "framework/core/containers/VectorEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Ostra {
namespace {

struct Named : VectorData {
    Named(std::string n, std::vector<float> v) : VectorData(static_cast<int32_t>(v.size())), name(std::move(n)) {
        for (size_t i = 0; i < v.size(); ++i) (*this)[static_cast<int32_t>(i)] = v[i];
    }
    std::string name;
};

// Walks the ranks until GetData answers null past the last one. Each source must be a Named, as
// the cast is unchecked.
std::vector<std::string> Order(const VectorEngine& engine) {
    std::vector<std::string> out;
    for (int32_t i = 0; auto d = engine.GetData(i); ++i) out.push_back(static_cast<Named&>(*d).name);
    return out;
}

TEST(VectorEngineTest, RanksByWeightedDistance) {
    VectorEngine empty(3);
    EXPECT_EQ(empty.Query(Named("t", {0, 0, 0})), nullptr);

    auto x3 = std::make_shared<Named>("X3", std::vector<float>{3, 0, 0});
    auto y1 = std::make_shared<Named>("Y1", std::vector<float>{0, 1, 0});
    auto x1y5 = std::make_shared<Named>("X1Y5", std::vector<float>{1, 5, 0});
    const std::shared_ptr<VectorData> all[] = {x3, y1, x1y5};

    VectorEngine engine(3);
    engine.AddSourceData(all);
    // Squared distances from the origin are 9 for X3, 1 for Y1 and 1 + 25 = 26 for X1Y5.
    EXPECT_EQ(engine.Query(Named("t", {0, 0, 0})), y1);
    EXPECT_EQ(Order(engine), (std::vector<std::string>{"Y1", "X3", "X1Y5"}));
    EXPECT_FLOAT_EQ(x1y5->vectorScore(), 26);

    // Only the first coordinate counts.
    engine.SetDiamensionWeight(std::vector<float>{1, 0, 0});
    // With these weights X3 scores 0, X1Y5 (3 - 1)^2 = 4 and Y1 9; the two 100s would otherwise
    // swamp the result.
    engine.SortData(Named("t", {3, 100, 100}));
    EXPECT_EQ(Order(engine), (std::vector<std::string>{"X3", "X1Y5", "Y1"}));
    EXPECT_EQ(engine.GetData(3), nullptr);
    EXPECT_EQ(engine.GetData(-1), nullptr);
}

TEST(VectorEngineTest, ScoresPassThroughAdjustValue) {
    struct Inverted : Named {
        using Named::Named;
        // Turns the order round: near scores -2 and far -162, so the farther one ranks first. The
        // target is a plain Named, so it is the source's override that applies.
        float AdjustValue(float v) const override { return -v; }
    };
    auto near = std::make_shared<Inverted>("near", std::vector<float>{1, 1});
    auto far = std::make_shared<Inverted>("far", std::vector<float>{9, 9});
    VectorEngine engine(2);
    engine.AddSourceData(near);
    engine.AddSourceData(far);
    // A null source is dropped, so the count below stays 2.
    engine.AddSourceData(nullptr);
    EXPECT_EQ(engine.count(), 2);
    EXPECT_EQ(engine.Query(Named("t", {0, 0})), far);
    EXPECT_FLOAT_EQ(far->vectorScore(), -162);
}

TEST(VectorEngineTest, RatioScores) {
    struct Case {
        float target, source, want;
    };
    // The rows go by target over source: 0.9 gives 90, and 8 over 2 is 4, which gives the same 100
    // as 2 does.
    const Case axis[] = {
        {0.7f, 1, 0},   {0.9f, 1, 90},  {1.1f, 1, 200}, {1.5f, 1, 0},
        {1.2f, 1, 300}, {2.f, 1, 100},  {8.f, 2, 100},  {0.8f, 1, 80},
    };
    for (const Case& c : axis)
        EXPECT_NEAR(VectorEngine::CalculateSingleAxis(c.target, c.source), c.want, 1e-3) << c.target << "/" << c.source;

    VectorEngine engine(2);
    // 0.5: below 0.8 adds nothing; 2: (2 - 1.5) * -50 + 200 = 175, plus (2 - 1)^2.
    EXPECT_NEAR(engine.SqrMagnitude2(Named("t", {1, 2}), Named("s", {2, 1})), 176, 1e-3);
    // 0.9: 90 plus 0.01; 1.1: 200 plus 0.01.
    EXPECT_NEAR(engine.SqrMagnitude2(Named("t", {0.9f, 1.1f}), Named("s", {1, 1})), 290.02, 1e-3);
}

TEST(VectorEngineTest, ShortSourcesAndWeightsThrow) {
    // Two weights for three dimensions are accepted here; the throw comes when a distance is
    // computed.
    VectorEngine engine(3, std::vector<float>{1, 1});
    EXPECT_THROW(engine.SqrMagnitude(Named("t", {1, 1, 1}), Named("s", {1, 1, 1})), std::out_of_range);
    VectorEngine full(3);
    EXPECT_THROW(full.SqrMagnitude(Named("t", {1, 1, 1}), Named("s", {1, 1})), std::out_of_range);
}

}  // namespace
}  // namespace Ostra
