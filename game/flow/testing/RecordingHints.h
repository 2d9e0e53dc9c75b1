#pragma once
// Test support: a tutorial seam that stands in for the tutorial library while
// it is alive. It opens no hint and adds no module; it keeps the screens'
// requests as they came, so that a test sees which hints were asked for, at
// which control, and can run the callback a tap would run, and it counts the
// resets.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/actors/AbstractActor.h"
#include "game/flow/tutorial/TutorialSeam.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scenit.h"

namespace Tambro::Game::Testing {

class RecordingHints : public ITutorialSeam {
public:
    struct Request {
        int32_t hintId = -1;
        Hostrun::Handle<Hostrun::Scenit> target;
        Ostra::Run<> callback;
    };

    RecordingHints() : m_Before(ITutorialSeam::Installed()) { ITutorialSeam::Install(this); }
    ~RecordingHints() override { ITutorialSeam::Install(m_Before); }
    RecordingHints(const RecordingHints&) = delete;
    RecordingHints& operator=(const RecordingHints&) = delete;

    void InitTestGuide() override { ++m_InitCount; }
    void TriggerTestGuide(Ostra::Run<> callback, std::vector<Hostrun::Boxed> args) override {
        if (args.empty()) return;
        Request r{args[0].As<int32_t>(-1), nullptr, std::move(callback)};
        if (args.size() > 1) r.target = args[1].AsObject<Hostrun::Scenit>();
        m_Requests.push_back(std::move(r));
    }
    std::unique_ptr<Ostra::ICom> NewGuideModule() override { return nullptr; }
    std::vector<Ostra::TDTableMetaData> Tables() override { return {}; }

    const std::vector<Request>& requests() const { return m_Requests; }
    std::vector<int32_t> hintIds() const {
        std::vector<int32_t> ids;
        for (const Request& r : m_Requests) ids.push_back(r.hintId);
        return ids;
    }
    int initCount() const { return m_InitCount; }
    void ForgetRequests() {
        m_Requests.clear();
        m_InitCount = 0;
    }

private:
    ITutorialSeam* m_Before;
    std::vector<Request> m_Requests;
    int m_InitCount = 0;
};

}  // namespace Tambro::Game::Testing
