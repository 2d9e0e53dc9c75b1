/*
 * Sends a configurable number of text replacements through the worker and back to the main thread
 * when the behaviour is created. OnCreated only posts; the results arrive in later passes of the
 * main-thread queue, where they are checked, counted and logged. Tasks and behaviour share one
 * Progress object.
 */
#include "framework/core/threads/ThreadTestBehaviour.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/log/EngineLog.h"
#include "framework/core/log/Log.h"
#include "platform/scene/World.h"
#include "framework/core/threads/ThreadMgr.h"

namespace Ostra {

namespace {

class ReplaceTask final : public CalculateResultTask {
public:
    // The shared pointer keeps the counters alive for tasks that finish after the behaviour is
    // gone.
    ReplaceTask(IThreadHandler* source, int32_t number, std::shared_ptr<ThreadTestBehaviour::Progress> progress)
        : CalculateResultTask(source), m_Number(number), m_Progress(std::move(progress)) {}

    bool Execute() override {
        std::string text = ThreadTestBehaviour::kText;
        for (size_t at; (at = text.find("abc")) != std::string::npos;) text.replace(at, 3, "中文");
        m_Text = std::move(text);
        // Last step after storing the text, as the main thread may process the result at once.
        SendResult();
        return true;
    }
    // On the main thread.
    void ProcessResult() override {
        if (m_Text != "askjhdajksdjkashd,中文asjkhdajksdhkjas-中文" || !Hostrun::EngineLog::IsMainThread())
            m_Progress->wrong.fetch_add(1, std::memory_order_relaxed);
        m_Progress->results.fetch_add(1, std::memory_order_relaxed);
        const Hostrun::World* world = Hostrun::World::Current();
        // Logs frame 0 when there is no current world.
        Log::i("Result:{0}:{1}", m_Number, static_cast<int64_t>(world ? world->frameCount() : 0));
    }

private:
    int32_t m_Number;
    std::shared_ptr<ThreadTestBehaviour::Progress> m_Progress;
    std::string m_Text;  // written on the worker, read after the hand-over
};

}  // namespace

void ThreadTestBehaviour::Read(const nlohmann::json& fields) {
    // A missing key keeps the present value; one of an unsuitable type makes the JSON library
    // throw.
    m_TaskCount = fields.value("m_TaskCount", m_TaskCount);
}

void ThreadTestBehaviour::OnCreated() {
    Log::i("### :{0}", static_cast<int64_t>(Hostrun::Clock::FrameCount()));
    ThreadMgr& mgr = ThreadMgr::S();
    IThreadHandler* main = mgr.mainThread();
    IThreadHandler* worker = mgr.workThread();
    // Checked before the loop because each task keeps main for its result and worker is
    // dereferenced.
    if (!main || !worker) {
        Log::e("ThreadTest: no worker or main-thread queue");
        return;
    }
    // Numbers run from 1 to m_TaskCount inclusive; a count of zero or below posts nothing.
    for (int32_t i = 1; i <= m_TaskCount; ++i)
        worker->PostTask(std::make_shared<ReplaceTask>(main, i, m_Progress));
}

}  // namespace Ostra
