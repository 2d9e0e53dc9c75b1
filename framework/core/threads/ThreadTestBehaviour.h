#pragma once
// A behaviour a developer attaches to watch the worker thread: when it is
// created it logs "### :" with the frame number and posts its tasks (500,000
// unless the template field "m_TaskCount" says otherwise) to the worker. Each
// task replaces "abc" by "中文" in a text on the worker and hands the text back;
// the main thread then logs "Result:" with the task's number and the frame
// it came back in ("Result:17:42"). The game never attaches it.
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/scene/Behaviour.h"

namespace Ostra {

class ThreadTestBehaviour : public Hostrun::Behaviour {
public:
    static constexpr const char* kText = "askjhdajksdjkashd,abcasjkhdajksdhkjas-abc";

    int32_t m_TaskCount = 500000;

    // Results handed back so far, and those whose text came back wrong or not
    // on the main thread.
    int32_t results() const { return m_Progress->results.load(); }
    int32_t wrong() const { return m_Progress->wrong.load(); }

    void Read(const nlohmann::json& fields) override;

    // Shared with the tasks, which may outlive the behaviour.
    struct Progress {
        std::atomic<int32_t> results{0};
        std::atomic<int32_t> wrong{0};
    };

protected:
    void OnCreated() override;

private:
    std::shared_ptr<Progress> m_Progress = std::make_shared<Progress>();
};

}  // namespace Ostra
