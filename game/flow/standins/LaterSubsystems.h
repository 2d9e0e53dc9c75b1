#pragma once
// Stand-in for what the game calls in the tutorial, not built yet: the least
// that lets its callers run, gone when the tutorial is built.
#include <cstdint>
#include <vector>

#include "framework/core/app/Singleton.h"
#include "framework/core/events/Run.h"
#include "platform/scene/Boxed.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scenit.h"

namespace Tambro::Game {

// The popup-hint tutorial: no hints yet, so nothing opens. A screen's request
// is kept as it came, so that tests can see which hints were asked for, at
// which control, and run the callback a tap would run.
class TestGuideMgr : public Ostra::TSingleton<TestGuideMgr> {
public:
    // The newest requests kept.
    static constexpr size_t kKeptRequests = 64;

    struct Request {
        int32_t hintId = -1;
        Hostrun::Handle<Hostrun::Scenit> target;
        Ostra::Run<> callback;
    };

    // The reset: nothing to reset yet; counted.
    void Init() { ++m_InitCount; }
    // The trigger contract: args[0] the hint id, args[1] the scenit of the
    // control the hint points at; `callback` runs at each tap of the hint.
    void TriggerTestGuide(Ostra::Run<> callback, std::vector<Hostrun::Boxed> args) {
        if (args.empty()) return;
        Request r{args[0].As<int32_t>(-1), nullptr, std::move(callback)};
        if (args.size() > 1) r.target = args[1].AsObject<Hostrun::Scenit>();
        if (m_Requests.size() == kKeptRequests) m_Requests.erase(m_Requests.begin());
        m_Requests.push_back(std::move(r));
    }

    const std::vector<Request>& requests() const { return m_Requests; }
    int initCount() const { return m_InitCount; }
    void ForgetRequests() {
        m_Requests.clear();
        m_InitCount = 0;
    }

private:
    std::vector<Request> m_Requests;
    int m_InitCount = 0;
};

}  // namespace Tambro::Game
