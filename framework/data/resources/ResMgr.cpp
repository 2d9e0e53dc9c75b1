#include "framework/data/resources/ResMgr.h"

#include <algorithm>
#include <memory>

#include "framework/data/resources/AssetBundleRes.h"
#include "framework/core/log/Log.h"
#include "framework/data/resources/ResFactory.h"
#include "framework/data/resources/ResLoader.h"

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

IRes* ResMgr::NameIndex::find(std::string_view name, size_t hash) const {
    if (m_Count == 0) return nullptr;
    const size_t mask = m_Slots.size() - 1;
    for (size_t i = Home(hash);; i = (i + 1) & mask) {
        const Slot& s = m_Slots[i];
        if (!s.res) return nullptr;
        if (s.hash == hash && s.res->name() == name) return s.res;
    }
}

void ResMgr::NameIndex::emplace(std::string_view name, size_t hash, IRes* res) {
    if ((m_Count + 1) * 2 > m_Slots.size()) Rehash(std::max<size_t>(64, m_Slots.size() * 2));
    const size_t mask = m_Slots.size() - 1;
    size_t i = Home(hash);
    for (; m_Slots[i].res; i = (i + 1) & mask)
        if (m_Slots[i].hash == hash && m_Slots[i].res->name() == name) return;
    m_Slots[i] = Slot{hash, res};
    ++m_Count;
}

void ResMgr::NameIndex::erase(std::string_view name) {
    if (m_Count == 0) return;
    const size_t hash = Hash(name);
    const size_t mask = m_Slots.size() - 1;
    size_t i = Home(hash);
    for (;; i = (i + 1) & mask) {
        if (!m_Slots[i].res) return;
        if (m_Slots[i].hash == hash && m_Slots[i].res->name() == name) break;
    }
    // Each follower moves into the hole unless its home lies after the hole
    // and at or before its own slot (cyclically).
    for (size_t j = (i + 1) & mask; m_Slots[j].res; j = (j + 1) & mask) {
        const size_t home = Home(m_Slots[j].hash);
        const bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (stays) continue;
        std::swap(m_Slots[i], m_Slots[j]);
        i = j;
    }
    m_Slots[i] = Slot{};
    --m_Count;
}

void ResMgr::NameIndex::Rehash(size_t slots) {
    std::vector<Slot> old = std::exchange(m_Slots, std::vector<Slot>(slots));
    const size_t mask = slots - 1;
    for (Slot& s : old) {
        if (!s.res) continue;
        size_t i = Home(s.hash);
        while (m_Slots[i].res) i = (i + 1) & mask;
        m_Slots[i] = s;
    }
}

IRes* ResMgr::Find(std::string_view name) const { return m_ResDictionary.find(name); }

IRes* ResMgr::GetRes(const std::string& name, bool createNew) {
    const size_t hash = NameIndex::Hash(name);
    if (IRes* res = m_ResDictionary.find(name, hash)) return res;
    if (!createNew) return nullptr;
    std::unique_ptr<IRes> res = ResFactory::Create(name);
    if (!res) return nullptr;
    IRes* raw = res.get();
    // The index and the free pass find a resource by its own name.
    if (raw->name() != name) {
        Log::e("Res made for {0} is named {1}", name, raw->name());
        res.release()->Recycle2Cache();
        return nullptr;
    }
    m_ResDictionary.emplace(name, hash, raw);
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
        // A task may hold on to it past this manager.
        const std::function<void()> release = Hostrun::Guarded(this, [finished](ResMgr& mgr) {
            if (*finished) return;  // a second call must not free another slot
            *finished = true;
            --mgr.m_CurrentCoroutineCount;
            if (!mgr.destroyPending()) mgr.TryStartTask();
        });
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
