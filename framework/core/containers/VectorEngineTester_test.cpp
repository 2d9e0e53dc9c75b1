/*
 * Feeds the tester JSON fields as a template would, steps a world twice and compares the whole
 * captured log, so a missing, extra or misplaced line fails the row.
 */
#include "framework/core/containers/VectorEngineTester.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/core/testing/TestSupport.h"
#include "platform/scene/World.h"

namespace Ostra {
namespace {

TEST(VectorEngineTesterTest, LogsTheThreeNearestPointsOnceEachTimeItsSwitchIsSet) {
    struct Row {
        const char* fields;  // as a template gives them
        std::vector<std::string> lines;
    };
    // Squared distances give the order: in the second row X3Y3 is at 0.04, X4Y4 at 1.64 and X2Y2
    // at 2.44. The last row leaves m_Debug at its default, false, so nothing is logged.
    const Row rows[] = {
        {R"({"m_Debug":true,"m_TargetValue":[4.2,0,0]})", {"Result:X4", "Result:X5", "Result:X3"}},
        {R"({"m_Debug":true,"m_TargetValue":[3.2,3,0]})", {"Result:X3Y3", "Result:X4Y4", "Result:X2Y2"}},
        {R"({"m_Debug":true,"m_TargetValue":[0,1.4,0.5]})", {"Result:Y1", "Result:Y2", "Result:X1Y1"}},
        {R"({"m_TargetValue":[4.2,0,0]})", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fields);
        Hostrun::World world;
        Testing::LogSink log;
        auto* tester = Hostrun::Scenit::Create("VectorEngineTester")->AddBehaviour<VectorEngineTester>();
        tester->Read(nlohmann::json::parse(r.fields));
        world.Step(0.016);
        // The second step must add nothing, as the first cleared the switch.
        world.Step(0.016);
        EXPECT_EQ(log.texts(), r.lines);
        EXPECT_FALSE(tester->m_Debug);
    }
}

}  // namespace
}  // namespace Ostra
