#include "resources/ResLoader.h"

#include <algorithm>
#include <iterator>

#include "resources/AbstractRes.h"
#include "log/Log.h"
#include "app/MonoSingleton.h"
#include "resources/ResMgr.h"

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

bool ResLoader::Add2Load(const std::string& name, const ResListener& listener, bool lastOrder) {
    if (name.empty()) {
        Log::e("Res Name Is Null.");
        return false;
    }
    if (auto held = m_HeldByName.find(name); held != m_HeldByName.end()) {
        if (listener) Record(*held->second, listener);
        return true;
    }
    // A dependency cycle from the asset table: the name is being queued
    // further up this call.
    if (m_Adding.count(name)) return true;
    ResMgr* mgr = ResMgr::S();
    IRes* res = mgr ? mgr->GetRes(name, true) : nullptr;
    if (!res) return false;
    if (const std::vector<std::string>* depends = res->GetDependResList()) {
        const std::vector<std::string> names = *depends;
        m_Adding.insert(name);
        for (const std::string& depend : names) Add2Load(depend, nullptr, true);
        m_Adding.erase(name);
    }
    AddRes2Array(res, lastOrder);
    // Last: on a ready resource the listener runs at once and may give this
    // loader back, which must then release what it holds, this one included.
    if (listener) Record(res, listener);
    return true;
}

void ResLoader::Add2Load(const std::vector<std::string>& names) {
    for (auto it = names.rbegin(); it != names.rend(); ++it) Add2Load(*it, nullptr, true);
}

void ResLoader::Record(IRes* res, const ResListener& listener) {
    m_CallbackRecardList.push_back(CallBackWrap{listener, res->name()});
    res->RegisteResListener(listener);
}

void ResLoader::AddRes2Array(IRes* res, bool lastOrder) {
    if (IsHeld(res->name())) return;
    res->AddRef();
    m_HeldByName.emplace(res->name(), m_ResArray.insert(m_ResArray.end(), res));
    if (res->resState() == eResState::kReady) return;
    ++m_LoadingCount;
    const int64_t key = lastOrder ? ++m_BackKey : --m_FrontKey;
    m_WaitLoadList.emplace(key, res);
    m_WaitIndex.emplace(res, key);
    if (const std::vector<std::string>* depends = res->GetDependResList())
        for (const std::string& depend : *depends) m_Dependents[depend].push_back(res);
    if (m_AsyncRunning) m_Fresh.push_back(res);
}

void ResLoader::RemoveFromWait(IRes* res) {
    auto it = m_WaitIndex.find(res);
    if (it == m_WaitIndex.end()) return;
    m_WaitLoadList.erase(it->second);
    m_WaitIndex.erase(it);
}

void ResLoader::StopWaiting(IRes* res) {
    if (IsWaiting(res)) {
        RemoveFromWait(res);
        --m_LoadingCount;
    } else if (m_InFlight.erase(res)) {
        --m_LoadingCount;
    }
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
    while (!m_WaitLoadList.empty()) {
        IRes* res = m_WaitLoadList.begin()->second;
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
        if (m_WaitLoadList.empty() || !m_InFlight.empty()) break;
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
        for (const auto& [key, res] : m_WaitLoadList) stuck.push_back(res);
        for (IRes* res : stuck) {
            if (!IsWaiting(res)) continue;
            RemoveFromWait(res);
            m_InFlight.insert(res);
            res->LoaderRegisteListener(finishHandler());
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
        for (const auto& [key, res] : m_WaitLoadList) candidates.push_back(res);
        return candidates;
    }
    std::vector<std::pair<int64_t, IRes*>> keyed;
    for (IRes* res : m_Fresh)
        if (auto at = m_WaitIndex.find(res); at != m_WaitIndex.end())
            keyed.emplace_back(at->second, res);
    m_Fresh.clear();
    for (const std::string& name : m_Finished) {
        auto it = m_Dependents.find(name);
        if (it == m_Dependents.end()) continue;
        for (IRes* res : it->second)
            if (auto at = m_WaitIndex.find(res); at != m_WaitIndex.end())
                keyed.emplace_back(at->second, res);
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
    m_InFlight.insert(res);
    res->LoaderRegisteListener(finishHandler());
    res->LoadAsync();  // nothing when another loader started it already
    // A load that did not begin (no bundle for an asset, a scene whose bundle
    // is missing) would never report: it fails instead.
    if (m_InFlight.count(res) && res->resState() == eResState::kWaiting)
        static_cast<AbstractRes*>(res)->OnResLoadFaild();
}

void ResLoader::OnResLoadFinish(bool /*success*/, IRes* res) {
    if (!m_InFlight.erase(res)) return;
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
        it = IsHeld(it->m_ResName) ? m_CallbackRecardList.erase(it) : std::next(it);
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
    if (auto held = m_HeldByName.find(name); held != m_HeldByName.end()) {
        m_ResArray.erase(held->second);
        m_HeldByName.erase(held);
        res->LoaderUnRegisteListener(finishHandler());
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
    m_WaitIndex.clear();
    m_Dependents.clear();
    m_Fresh.clear();
    m_InFlight.clear();
    if (!m_ResArray.empty()) {
        const std::list<IRes*> held = std::move(m_ResArray);
        m_ResArray.clear();
        m_HeldByName.clear();
        for (IRes* res : held) {
            res->LoaderUnRegisteListener(finishHandler());
            res->SubRef();
        }
        if (ResMgr* mgr = ResMgr::Live()) mgr->SetResMapDirty();
    }
    while (!m_CallbackRecardList.empty()) {
        m_CallbackRecardList.back().Release();
        m_CallbackRecardList.pop_back();
    }
}

void ResLoader::UnloadImage(bool flag) {
    for (auto it = m_ResArray.end(); it != m_ResArray.begin();) {
        auto current = std::prev(it);
        IRes* res = *current;
        if (!res->UnloadImage(flag)) {
            it = current;
            continue;
        }
        StopWaiting(res);
        WithdrawRecords(res);
        res->LoaderUnRegisteListener(finishHandler());
        m_HeldByName.erase(res->name());
        it = m_ResArray.erase(current);
        res->SubRef();
    }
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
    m_ResArray.clear();
    m_HeldByName.clear();
    m_WaitLoadList.clear();
    m_WaitIndex.clear();
    m_Dependents.clear();
    m_Fresh.clear();
    m_InFlight.clear();
    m_CallbackRecardList.clear();
    m_Listener = nullptr;
    m_LoadingCount = 0;
    m_AsyncRunning = false;
}

void ResLoader::ForgetAllLoadedRes() {
    for (ResLoader* loader : s_ActiveLoaderList) loader->ForgetAll();
}

float ResLoader::progress() const {
    if (m_WaitLoadList.empty()) return 1;
    const float count = static_cast<float>(m_ResArray.size());
    float done = (count - static_cast<float>(m_LoadingCount)) / count;
    for (const auto& [key, res] : m_WaitLoadList) done += res->progress() / count;
    return done;
}

bool ResLoader::IsAllResLoadSuccess() const {
    for (auto it = m_ResArray.rbegin(); it != m_ResArray.rend(); ++it)
        if ((*it)->resState() != eResState::kReady) return false;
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
    for (const IRes* res : m_ResArray) Log::i(res->name());
}

}  // namespace Ostra
