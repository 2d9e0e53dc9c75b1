/*
 * Checks the network index translation at both ends of the publisher's table, just outside it and
 * for keys the framework lacks.
 */
#include "framework/core/app/DataAnalysisDefine.h"

#include <gtest/gtest.h>

namespace Ostra {
namespace {

TEST(DataAnalysisDefineTest, APublisherNetworkIndexMapsToTheFrameworksOrToUnknown) {
    // Index 2 is "admob" in both tables; 39 is "pangle", absent from the framework's.
    const struct {
        int32_t index, expected;
    } rows[] = {{0, 37}, {3, 4}, {9, 37} /* marketplace: not the framework's */, {39, 37}, {40, 37}, {-1, 37},
                {2, 2}, {8, 6}};
    for (const auto& r : rows)
        EXPECT_EQ(DataAnalysisDefine::GetPlatformIndexByDunmeresdkIndex(r.index), r.expected) << r.index;
    EXPECT_EQ(DataAnalysisDefine::PLATFORMLIST[37], "unknown");
}

}  // namespace
}  // namespace Ostra
