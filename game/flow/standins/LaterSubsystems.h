#pragma once
// Stand-in for what the gameplay manager and the screens call in the
// tutorial, not built yet: the least that lets its callers run, gone when
// the tutorial is built.
#include <cstdint>
#include <deque>
#include <vector>

#include "framework/core/app/Singleton.h"
#include "framework/core/events/Run.h"
#include "platform/scene/Boxed.h"

namespace Tambro::Game {

// The popup-hint tutorial. No hint opens yet: the last requests are kept
// (the hint id, the control it points at and the callback a tap would run),
// so that whoever asks can see what the screens asked for.
class TestGuideMgr : public Ostra::TSingleton<TestGuideMgr> {
public:
    struct Request {
        int32_t hint = -1;
        Hostrun::Boxed target;
        Ostra::Run<> callback;
    };

    static constexpr size_t kKept = 64;

    void Init() {}
    // args: [hint id, the control's scenit]; empty args ask for nothing.
    void TriggerTestGuide(Ostra::Run<> callback, std::vector<Hostrun::Boxed> args) {
        if (args.empty()) return;
        if (requests.size() >= kKept) requests.pop_front();
        requests.push_back({args[0].As<int32_t>(-1), args.size() > 1 ? args[1] : Hostrun::Boxed(), std::move(callback)});
    }

    std::deque<Request> requests;
};

}  // namespace Tambro::Game
