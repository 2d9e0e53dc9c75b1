#pragma once
// Stand-in for what the gameplay manager calls in the tutorial, not built
// yet: the least that lets its caller run, gone when the tutorial is built.
#include "framework/core/app/Singleton.h"

namespace Tambro::Game {

// The popup-hint tutorial: no hints yet, so nothing to reset.
class TestGuideMgr : public Ostra::TSingleton<TestGuideMgr> {
public:
    void Init() {}
};

}  // namespace Tambro::Game
