#pragma once
// Test support for the tween recipes, animation components and lists: a UI
// world set up as the game's start-up leaves it (linear default ease), with
// frames of exact length and captured log lines. Not for the program itself.
#include <gtest/gtest.h>

#include "framework/core/app/MonoSingleton.h"
#include "platform/log/EngineLog.h"
#include "platform/scene/World.h"
#include "framework/core/testing/TestSupport.h"
#include "platform/testing/UiTestSupport.h"
#include "platform/tween/Tweens.h"

namespace Ostra::Testing {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        MonoSingleton::isApplicationQuit(false);
        Hostrun::Tweens::Defaults().ease = Hostrun::Ease::Linear;
        Hostrun::Tweens::Defaults().log = Hostrun::TweenLog::ErrorsOnly;
    }
    Hostrun::World& world() { return ui.world; }
    // `frames` frames of `dt` seconds, game and real.
    void Frames(int frames, double dt = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) ui.world.Step(dt);
    }
    // Frames of `dt` until `seconds` have passed.
    void Run(double seconds, double dt = 1.0 / 60) {
        for (double t = dt; t < seconds + dt / 2; t += dt) ui.world.Step(dt);
    }

    LogSink log;
    Hostrun::Testing::UiWorld ui;
};

}  // namespace Ostra::Testing
