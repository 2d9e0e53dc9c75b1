#include "framework/data/resources/ResLoader.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <utility>

#include "framework/data/resources/AbstractRes.h"
#include "framework/core/log/Log.h"
#include "framework/core/app/MonoSingleton.h"
#include "framework/data/resources/ResMgr.h"

namespace Ostra {

void ResLoader::CallBackWrap::Release() const {
    ResMgr* mgr = ResMgr::Live();
    if (IRes* res = mgr ? mgr->GetRes(m_ResName, false) : nullptr)
        res->UnRegisteResListener(m_Listener);
}

bool ResLoader::CallBackWrap::IsRes(const IRes* res) const {
    return res && res->name() == m_ResName;
}

ResLoader::~ResLoader() {
    if (m_Active) s_ActiveLoaderList.erase(m_ActiveIt);
}

IResLoaderStrategy* ResLoader::defaultStrategy() {
    static DefaultLoaderStrategy strategy;
    return &strategy;
}

ResLoader* ResLoader::Allocate(std::string loaderName, IResLoaderStrategy* strategy) {
    std::unique_ptr<ResLoader> made = ObjectPool<ResLoader>::S().Allocate();
    if (!made) return nullptr;
    ResLoader* loader = made.release();  // given back through Recycle2Cache
    loader->m_LoaderName = std::move(loaderName);
    loader->m_ActiveIt = s_ActiveLoaderList.insert(s_ActiveLoaderList.end(), loader);
    loader->m_Active = true;
    loader->SetStrategy(strategy);
    return loader;
}

size_t ResLoader::HeldIndex::Home(const IRes* res) const {
    // Addresses differ in their middle bits; the product's top bits mix them.
    const uint64_t h = (reinterpret_cast<uintptr_t>(res) >> 4) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 32) & (m_Slots.size() - 1);
}

ResLoader::Held* ResLoader::HeldIndex::find(const IRes* res) {
    if (m_Count == 0) return nullptr;
    const size_t mask = m_Slots.size() - 1;
    for (size_t i = Home(res);; i = (i + 1) & mask) {
        if (m_Slots[i].key == res) return &m_Slots[i].value;
        if (!m_Slots[i].key) return nullptr;
    }
}

std::pair<ResLoader::Held*, bool> ResLoader::HeldIndex::emplace(const IRes* res) {
    if ((m_Count + 1) * 2 > m_Slots.size()) Rehash(std::max<size_t>(16, m_Slots.size() * 2));
    const size_t mask = m_Slots.size() - 1;
    size_t i = Home(res);
    for (; m_Slots[i].key; i = (i + 1) & mask)
        if (m_Slots[i].key == res) return {&m_Slots[i].value, false};
    m_Slots[i] = Slot{res, Held{}};
    ++m_Count;
    return {&m_Slots[i].value, true};
}

void ResLoader::HeldIndex::erase(const IRes* res) {
    if (m_Count == 0) return;
    const size_t mask = m_Slots.size() - 1;
    size_t i = Home(res);
    while (m_Slots[i].key != res) {
        if (!m_Slots[i].key) return;
        i = (i + 1) & mask;
    }
    // Each follower moves into the hole unless its home lies after the hole
    // and at or before its own slot (cyclically).
    for (size_t j = (i + 1) & mask; m_Slots[j].key; j = (j + 1) & mask) {
        const size_t home = Home(m_Slots[j].key);
        const bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (stays) continue;
        m_Slots[i] = m_Slots[j];
        i = j;
    }
    m_Slots[i] = Slot{};
    --m_Count;
}

void ResLoader::HeldIndex::clear() {
    if (m_Count == 0) return;
    // A table grown for many more than it holds now is let go rather than
    // wiped slot by slot, so that clearing costs what was held.
    if (m_Slots.size() > 8 * m_Count + 64)
        m_Slots = {};
    else
        std::fill(m_Slots.begin(), m_Slots.end(), Slot{});
    m_Count = 0;
}

void ResLoader::HeldIndex::reserve(size_t count) {
    if (count * 2 > m_Slots.size()) Rehash(std::bit_ceil(count * 2));
}

void ResLoader::HeldIndex::Rehash(size_t slots) {
    std::vector<Slot> old = std::exchange(m_Slots, std::vector<Slot>(slots));
    const size_t mask = slots - 1;
    for (const Slot& s : old) {
        if (!s.key) continue;
        size_t i = Home(s.key);
        while (m_Slots[i].key) i = (i + 1) & mask;
        m_Slots[i] = s;
    }
}

ResLoader::Held* ResLoader::Find(const IRes* res) { return m_Held.find(res); }

const ResLoader::Held* ResLoader::Find(const IRes* res) const { return m_Held.find(res); }

bool ResLoader::IsHeldName(const std::string& name) const {
    ResMgr* mgr = ResMgr::Live();
    const IRes* res = mgr ? mgr->GetRes(name, false) : nullptr;
    return res && IsHeld(res);
}

bool ResLoader::Add2Load(const std::string& name, const ResListener& listener, bool lastOrder) {
    if (name.empty()) {
        Log::e("Res Name Is Null.");
        return false;
    }
    // A held name is registered, so one lookup finds it or makes it.
    ResMgr* mgr = ResMgr::S();
    IRes* res = mgr ? mgr->GetRes(name, true) : nullptr;
    if (!res) return false;
    if (IsHeld(res)) {
        if (listener) Record(res, listener);
        return true;
    }
    // A dependency cycle from the asset table: the resource is being queued
    // further up this call.
    if (!m_Adding.empty() && m_Adding.count(res)) return true;
    std::vector<std::string> depends;
    if (const std::vector<std::string>* list = res->GetDependResList()) {
        depends = *list;
        m_Adding.insert(res);
        for (const std::string& depend : depends) Add2Load(depend, nullptr, true);
        m_Adding.erase(res);
    }
    AddRes2Array(res, lastOrder, depends);
    // Last: on a ready resource the listener runs at once and may give this
    // loader back, which must then release what it holds, this one included.
    if (listener) Record(res, listener);
    return true;
}

void ResLoader::Add2Load(const std::vector<std::string>& names) {
    // Room for the batch at once.
    m_ResArray.reserve(m_ResArray.size() + names.size());
    m_Held.reserve(m_Held.size() + names.size());
    for (auto it = names.rbegin(); it != names.rend(); ++it) Add2Load(*it, nullptr, true);
}

void ResLoader::Record(IRes* res, const ResListener& listener) {
    m_CallbackRecardList.push_back(CallBackWrap{listener, res->name()});
    res->RegisteResListener(listener);
}

void ResLoader::AddRes2Array(IRes* res, bool lastOrder, const std::vector<std::string>& depends) {
    if (m_ResHoles > 16 && m_ResHoles * 2 > m_ResArray.size()) Sweep();
    auto [held, added] = m_Held.emplace(res);
    if (!added) return;
    res->AddRef();
    held->slot = static_cast<uint32_t>(m_ResArray.size());
    m_ResArray.push_back(res);
    if (res->resState() == eResState::kReady) return;
    ++m_LoadingCount;
    held->waitKey = lastOrder ? ++m_BackKey : --m_FrontKey;
    if (lastOrder)
        m_WaitLoadList.push_back(Waiting{held->waitKey, res});
    else
        m_WaitLoadList.push_front(Waiting{held->waitKey, res});
    ++m_WaitingCount;
    for (const std::string& depend : depends) m_Dependents[depend].push_back(res);
    if (m_AsyncRunning) m_Fresh.push_back(res);
}

void ResLoader::RegisterFinishHandler(IRes* res) {
    ++m_HandlerRegistrations;
    res->LoaderRegisteListener(finishHandler());
}

void ResLoader::UnRegisterFinishHandler(IRes* res) {
    // A loader that never started a load has no handler on anything.
    if (m_HandlerRegistrations > 0) res->LoaderUnRegisteListener(finishHandler());
}

void ResLoader::RemoveFromWait(IRes* res) {
    Held* held = Find(res);
    if (!held || held->waitKey == 0) return;
    const int64_t key = std::exchange(held->waitKey, 0);
    if (--m_WaitingCount == 0) {
        m_WaitLoadList.clear();
        return;
    }
    if (m_WaitLoadList.front().key == key) m_WaitLoadList.pop_front();
    // Entries that left the queue out of order go when they reach its front,
    // or all at once when they are most of it.
    if (m_WaitLoadList.size() == m_WaitingCount) return;
    while (!IsLive(m_WaitLoadList.front())) m_WaitLoadList.pop_front();
    if (m_WaitLoadList.size() > 2 * m_WaitingCount + 32)
        std::erase_if(m_WaitLoadList, [this](const Waiting& w) { return !IsLive(w); });
}

void ResLoader::StopWaiting(IRes* res) {
    Held* held = Find(res);
    if (!held) return;
    if (held->waitKey != 0) {
        RemoveFromWait(res);
        --m_LoadingCount;
    } else if (held->inFlight) {
        held->inFlight = false;
        --m_InFlightCount;
        --m_LoadingCount;
    }
}

void ResLoader::Forget(IRes* res) {
    const Held* held = m_Held.find(res);
    if (!held) return;
    m_ResArray[held->slot] = nullptr;
    ++m_ResHoles;
    m_Held.erase(res);
}

void ResLoader::Sweep() {
    size_t kept = 0;
    for (IRes* res : m_ResArray) {
        if (!res) continue;
        m_Held.find(res)->slot = static_cast<uint32_t>(kept);
        m_ResArray[kept++] = res;
    }
    m_ResArray.resize(kept);
    m_ResHoles = 0;
}

void ResLoader::WithdrawRecords(const IRes* res) {
    for (auto it = m_CallbackRecardList.begin(); it != m_CallbackRecardList.end();) {
        if (it->IsRes(res)) {
            it->Release();
            it = m_CallbackRecardList.erase(it);
        } else {
            ++it;
        }
    }
}

void ResLoader::LoadSync() {
    const uint32_t generation = m_Generation;
    while (m_WaitingCount > 0) {
        while (m_WaitLoadList.size() > m_WaitingCount && !IsLive(m_WaitLoadList.front())) m_WaitLoadList.pop_front();
        IRes* res = m_WaitLoadList.front().res;
        // The entries are scattered: the lookup of one a few places on
        // overlaps the loads before it.
        if (m_WaitLoadList.size() > 4) m_Held.prefetch(m_WaitLoadList[4].res);
        --m_LoadingCount;
        RemoveFromWait(res);
        if (res->LoadSync()) res->AcceptLoaderStrategySync(this, m_Strategy);
        if (generation != m_Generation) return;  // given back from a callback
    }
    m_Strategy->OnAllTaskFinish(this);
    if (generation != m_Generation) return;
    // An asynchronous load of the same loader has nothing left to wait for.
    if (m_AsyncRunning && m_LoadingCount <= 0 && !m_InPass) Complete(false);
}

Hostrun::Asset* ResLoader::LoadSync(const std::string& name) {
    Add2Load(name, nullptr, true);
    LoadSync();
    ResMgr* mgr = ResMgr::Live();
    IRes* res = mgr ? mgr->GetRes(name, false) : nullptr;
    if (!res) {
        Log::e("Failed to Load Res:" + name);
        return nullptr;
    }
    return res->asset();
}

void ResLoader::LoadAsync(AllDoneCallback listener) {
    m_Listener = std::move(listener);
    if (m_LoadingCount <= 0) {
        AllDoneCallback done = std::exchange(m_Listener, nullptr);
        if (done) done();
        return;
    }
    m_AsyncRunning = true;
    DoLoadAsync(nullptr);
}

void ResLoader::DoLoadAsync(const IRes* finished) {
    if (finished) {
        m_Finished.push_back(finished->name());
    } else {
        m_FullPass = true;
    }
    // Called back from inside a pass: the running pass takes the work.
    if (m_InPass) return;
    const uint32_t generation = m_Generation;
    m_InPass = true;
    for (;;) {
        bool full = false;
        const std::vector<IRes*> candidates = TakeCandidates(&full);
        bool started = false;
        for (IRes* res : candidates) {
            if (!IsWaiting(res)) continue;
            // One that another loader is loading only needs the handler.
            if (res->resState() != eResState::kLoading && !res->IsDependResLoadFinish()) continue;
            started = true;
            RemoveFromWait(res);
            if (res->resState() == eResState::kReady) {
                --m_LoadingCount;
                continue;
            }
            StartRes(res);
            if (generation != m_Generation) return;  // given back from a callback
        }
        if (m_FullPass || !m_Finished.empty()) continue;
        if (m_WaitingCount == 0 || m_InFlightCount > 0) break;
        // Nothing of this loader is loading: look at everything once more
        // (another loader may have readied a dependency meanwhile).
        if (!full || started) {
            m_FullPass = true;
            continue;
        }
        // Nothing more can start: what still waits depends on something
        // that failed, was let go, or on itself. Told as failures, so the
        // load completes.
        std::vector<IRes*> stuck;
        ForEachWaiting([&stuck](IRes* res) { stuck.push_back(res); });
        for (IRes* res : stuck) {
            if (!IsWaiting(res)) continue;
            RemoveFromWait(res);
            Find(res)->inFlight = true;
            ++m_InFlightCount;
            RegisterFinishHandler(res);
            static_cast<AbstractRes*>(res)->OnResLoadFaild();
            if (generation != m_Generation) return;
        }
    }
    m_InPass = false;
    FinishIfDone();
}

std::vector<IRes*> ResLoader::TakeCandidates(bool* full) {
    std::vector<IRes*> candidates;
    if (m_FullPass) {
        *full = true;
        m_FullPass = false;
        m_Finished.clear();
        m_Fresh.clear();
        candidates.reserve(m_WaitingCount);
        ForEachWaiting([&candidates](IRes* res) { candidates.push_back(res); });
        return candidates;
    }
    std::vector<std::pair<int64_t, IRes*>> keyed;
    for (IRes* res : m_Fresh)
        if (const Held* held = Find(res); held && held->waitKey != 0) keyed.emplace_back(held->waitKey, res);
    m_Fresh.clear();
    for (const std::string& name : m_Finished) {
        auto it = m_Dependents.find(name);
        if (it == m_Dependents.end()) continue;
        for (IRes* res : it->second)
            if (const Held* held = Find(res); held && held->waitKey != 0) keyed.emplace_back(held->waitKey, res);
        m_Dependents.erase(it);
    }
    m_Finished.clear();
    // Queue order, each once.
    std::sort(keyed.begin(), keyed.end());
    keyed.erase(std::unique(keyed.begin(), keyed.end()), keyed.end());
    for (const auto& [key, res] : keyed) candidates.push_back(res);
    return candidates;
}

void ResLoader::StartRes(IRes* res) {
    Find(res)->inFlight = true;
    ++m_InFlightCount;
    RegisterFinishHandler(res);
    res->LoadAsync();  // nothing when another loader started it already
    // A load that did not begin (no bundle for an asset, a scene whose bundle
    // is missing) would never report: it fails instead.
    const Held* held = Find(res);
    if (held && held->inFlight && res->resState() == eResState::kWaiting)
        static_cast<AbstractRes*>(res)->OnResLoadFaild();
}

void ResLoader::OnResLoadFinish(bool /*success*/, IRes* res) {
    Held* held = Find(res);
    if (!held || !held->inFlight) return;
    held->inFlight = false;
    --m_InFlightCount;
    --m_LoadingCount;
    const uint32_t generation = m_Generation;
    res->AcceptLoaderStrategyAsync(this, m_Strategy);
    if (generation != m_Generation) return;
    if (m_LoadingCount <= 0 && !m_InPass) {
        FinishIfDone();
    } else {
        DoLoadAsync(res);
    }
}

void ResLoader::FinishIfDone() {
    // A running pass completes the load when it ends.
    if (m_InPass) return;
    if (m_AsyncRunning && m_LoadingCount <= 0) Complete(true);
}

void ResLoader::Complete(bool tellStrategy) {
    m_AsyncRunning = false;
    // The callbacks on held resources have fired. Records of resources let
    // go meanwhile stay, so a release still withdraws them.
    for (auto it = m_CallbackRecardList.begin(); it != m_CallbackRecardList.end();)
        it = IsHeldName(it->m_ResName) ? m_CallbackRecardList.erase(it) : std::next(it);
    AllDoneCallback done = std::exchange(m_Listener, nullptr);
    const uint32_t generation = m_Generation;
    if (tellStrategy) m_Strategy->OnAllTaskFinish(this);
    if (generation != m_Generation) return;
    if (done) done();
}

void ResLoader::ReleaseRes(const std::string& name) {
    ResMgr* mgr = ResMgr::Live();
    IRes* res = name.empty() || !mgr ? nullptr : mgr->GetRes(name, false);
    if (!res) return;
    StopWaiting(res);
    if (IsHeld(res)) {
        Forget(res);
        UnRegisterFinishHandler(res);
        res->SubRef();
        mgr->SetResMapDirty();
    }
    // Letting go of the last awaited resource completes the load instead of
    // leaving its owner waiting.
    FinishIfDone();
}

void ResLoader::ReleaseRes(const std::vector<std::string>& names) {
    for (auto it = names.rbegin(); it != names.rend(); ++it) ReleaseRes(*it);
}

void ResLoader::ReleaseAllRes() {
    // Nothing is touched once the application quits.
    if (MonoSingleton::isApplicationQuit()) return;
    m_Listener = nullptr;
    m_LoadingCount = 0;
    m_AsyncRunning = false;
    m_WaitLoadList.clear();
    m_WaitingCount = 0;
    m_Dependents.clear();
    m_Fresh.clear();
    m_InFlightCount = 0;
    const bool holding = m_ResArray.size() > m_ResHoles;
    const std::vector<IRes*> held = std::move(m_ResArray);
    m_ResArray.clear();
    m_ResHoles = 0;
    m_Held.clear();
    if (holding) {
        for (IRes* res : held) {
            if (!res) continue;
            UnRegisterFinishHandler(res);
            res->SubRef();
        }
        if (ResMgr* mgr = ResMgr::Live()) mgr->SetResMapDirty();
    }
    m_HandlerRegistrations = 0;
    while (!m_CallbackRecardList.empty()) {
        m_CallbackRecardList.back().Release();
        m_CallbackRecardList.pop_back();
    }
}

void ResLoader::UnloadImage(bool flag) {
    for (size_t i = m_ResArray.size(); i-- > 0;) {
        IRes* res = m_ResArray[i];
        if (!res || !res->UnloadImage(flag)) continue;
        StopWaiting(res);
        WithdrawRecords(res);
        UnRegisterFinishHandler(res);
        Forget(res);
        res->SubRef();
    }
    Sweep();
    if (ResMgr* mgr = ResMgr::Live()) mgr->SetResMapDirty();
    FinishIfDone();
}

void ResLoader::Recycle2Cache() {
    if (m_CacheFlag) return;
    ObjectPool<ResLoader>::S().Recycle(std::unique_ptr<ResLoader>(this));
}

void ResLoader::OnCacheReset() {
    if (m_Active) {
        s_ActiveLoaderList.erase(m_ActiveIt);
        m_Active = false;
    }
    ++m_Generation;
    if (MonoSingleton::isApplicationQuit()) {
        ForgetAll();  // the resources are left alone, but no stale pointer is kept
    } else {
        ReleaseAllRes();
    }
    m_InPass = false;
    m_Finished.clear();
    m_FullPass = false;
    m_Adding.clear();
    m_Strategy = defaultStrategy();
}

void ResLoader::Dispose() {
    ReleaseAllRes();
    DisposableObject::Dispose();
}

void ResLoader::ForgetAll() {
    m_HandlerRegistrations = 0;
    m_ResArray.clear();
    m_ResHoles = 0;
    m_Held.clear();
    m_WaitLoadList.clear();
    m_WaitingCount = 0;
    m_Dependents.clear();
    m_Fresh.clear();
    m_InFlightCount = 0;
    m_CallbackRecardList.clear();
    m_Listener = nullptr;
    m_LoadingCount = 0;
    m_AsyncRunning = false;
}

void ResLoader::ForgetAllLoadedRes() {
    for (ResLoader* loader : s_ActiveLoaderList) loader->ForgetAll();
}

float ResLoader::progress() const {
    if (m_WaitingCount == 0) return 1;
    const float count = static_cast<float>(m_ResArray.size() - m_ResHoles);
    float done = (count - static_cast<float>(m_LoadingCount)) / count;
    ForEachWaiting([&](const IRes* res) { done += res->progress() / count; });
    return done;
}

bool ResLoader::IsAllResLoadSuccess() const {
    for (auto it = m_ResArray.rbegin(); it != m_ResArray.rend(); ++it)
        if (*it && (*it)->resState() != eResState::kReady) return false;
    return true;
}

void ResLoader::DumpAllResLoaderState() {
    std::string text = "## BEGIN DUMP ALL ResLoader State";
    text += "# ActiveCount:" + std::to_string(activeResLoaderCount());
    for (const ResLoader* loader : s_ActiveLoaderList)
        text += "\n    #LoaderName:" + loader->m_LoaderName;
    text += "\n## END DUMP ALL ResLoader State";
    Log::i(text);
}

void ResLoader::Dump() const {
    for (const IRes* res : m_ResArray)
        if (res) Log::i(res->name());
}

}  // namespace Ostra
