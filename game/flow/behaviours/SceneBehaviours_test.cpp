// The frame-rate meter: frames counted over each interval of real time.
#include <gtest/gtest.h>

#include "game/flow/behaviours/SceneBehaviours.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"

namespace Tambro::Game {
namespace {

TEST(ShowFps, MeasuresTheFramesOfEachIntervalOfRealTime) {
    struct Row {
        const char* what;
        double realDt;
        int frames;
        float fps;
    };
    // The first interval also counts the frame the meter started in; from
    // the second on, a steady rate reads as itself.
    const Row rows[] = {
        {"inside the first half second nothing is measured", 1.0 / 60, 29, 0},
        {"a steady 60 per second, second interval", 1.0 / 60, 62, 60},
        {"a steady 10 per second, second interval", 0.1, 12, 10},
    };
    for (const Row& r : rows) {
        Hostrun::World world;
        world.Step(0, 0);
        ShowFps* meter = Hostrun::Scenit::Create("Fps")->AddBehaviour<ShowFps>();
        world.Step(r.realDt, r.realDt);  // its first run: the interval starts here
        EXPECT_EQ(meter->style().fontSize, 36) << r.what;
        for (int i = 0; i < r.frames; ++i) world.Step(r.realDt, r.realDt);
        EXPECT_NEAR(meter->fps(), r.fps, 0.01f * r.fps + 1e-6f) << r.what;
    }
}

}  // namespace
}  // namespace Tambro::Game
