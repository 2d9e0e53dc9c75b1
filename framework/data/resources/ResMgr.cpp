#include "resources/ResMgr.h"

#include <algorithm>
#include <memory>

#include "resources/AssetBundleRes.h"
#include "log/Log.h"
#include "resources/ResFactory.h"
#include "resources/ResLoader.h"

namespace Ostra {

ResMgr::ResMgr() {
    s_Live = this;
}

ResMgr::~ResMgr() {
    if (s_Live == this) s_Live = nullptr;
}

void ResMgr::OnDestroyed() {
    // The resources die with this object; loaders still holding them must
    // forget them without touching them.
    ResLoader::ForgetAllLoadedRes();
    m_IEnumeratorTaskStack.clear();
    if (s_Live == this) s_Live = nullptr;
}

void ResMgr::InitResMgr() {
    Log::i("Init[ResMgr]");
    ReloadABTable();
}

IRes* ResMgr::Find(std::string_view name) const {
    auto it = m_ResDictionary.find(name);
    return it == m_ResDictionary.end() ? nullptr : it->second;
}

IRes* ResMgr::GetRes(const std::string& name, bool createNew) {
    if (IRes* res = Find(name)) return res;
    if (!createNew) return nullptr;
    std::unique_ptr<IRes> res = ResFactory::Create(name);
    if (!res) return nullptr;
    IRes* raw = res.get();
    m_ResDictionary.emplace(name, raw);
    m_ResList.push_back(std::move(res));
    return raw;
}

void ResMgr::OnFrame() {
    if (m_IsWorking && m_IsResMapDirty) RemoveUnusedRes();
}

void ResMgr::RemoveUnusedRes() {
    m_IsResMapDirty = false;
    bool removed = false;
    // By index: a release may register new resources at the end.
    for (size_t i = m_ResList.size(); i-- > 0;) {
        IRes* res = m_ResList[i].get();
        if (!res || res->refCount() > 0 || res->resState() == eResState::kLoading ||
            !res->ReleaseRes())
            continue;
        m_ResDictionary.erase(res->name());
        m_ResList[i].release()->Recycle2Cache();
        removed = true;
    }
    // One compaction instead of an erase per freed resource.
    if (removed) std::erase(m_ResList, nullptr);
}

void ResMgr::PostIEnumeratorTask(IEnumeratorTask* task) {
    if (!task) return;
    m_IEnumeratorTaskStack.push_back(task);
    TryStartTask();
}

void ResMgr::TryStartTask() {
    // A task that ends at its first step calls back in here; the loop below
    // starts the next one instead of recursing once per task.
    if (m_StartingTasks) return;
    m_StartingTasks = true;
    while (!m_IEnumeratorTaskStack.empty() && m_CurrentCoroutineCount < m_MaxCoroutineCount) {
        IEnumeratorTask* task = m_IEnumeratorTaskStack.front();
        m_IEnumeratorTaskStack.pop_front();
        ++m_CurrentCoroutineCount;
        auto finished = std::make_shared<bool>(false);
        auto release = [this, finished] {
            if (*finished) return;  // a second call must not free another slot
            *finished = true;
            --m_CurrentCoroutineCount;
            if (!destroyPending()) TryStartTask();
        };
        // Not started at all (an inactive manager): nothing will call it back.
        if (!StartRoutine(GuardTask(task->StartIEnumeratorTask(release), release))) release();
    }
    m_StartingTasks = false;
}

// A task that throws, or whose routine never runs or is cut short, still
// gives its place in the queue back.
Hostrun::Routine ResMgr::GuardTask(Hostrun::Routine task, std::function<void()> release) {
    struct Release {
        std::function<void()> fn;
        ~Release() { fn(); }
    } guard{std::move(release)};
    try {
        co_await task;
    } catch (const std::exception& e) {
        Log::e(e);
    }
}

void ResMgr::PostEnumeratorTask(const EnumeratorTask& task) {
    if (task) StartRoutine(task());
}

void ResMgr::PostIEnumerator(Hostrun::Routine routine) {
    StartRoutine(std::move(routine));
}

void ResMgr::Dump() const {
    std::string text = "## BEGIN DUMP ALL AssetBundle State";
    text += "# ActiveCount:" + std::to_string(AssetBundleRes::s_ActiveCount);
    for (const auto& res : m_ResList) {
        if (res && dynamic_cast<const AssetBundleRes*>(res.get()))
            text += "\n    #ABName:" + res->name();
    }
    text += "\n## END DUMP ALL AssetBundle State";
    Log::i(text);
}

TimeDebugger& ResMgr::timeDebugger() {
    if (!m_TimeDebugger) m_TimeDebugger = std::make_unique<TimeDebugger>("#Res");
    return *m_TimeDebugger;
}

}  // namespace Ostra
