#include "framework/data/resources/AbstractRes.h"

#include "framework/core/log/Log.h"
#include "framework/data/resources/ResLoaderStrategy.h"
#include "framework/data/resources/ResMgr.h"

namespace Ostra {

void ResListenerList::Remove(const ResListener& listener) {
    for (auto it = m_List.rbegin(); it != m_List.rend(); ++it) {
        if (*it == listener) {
            m_List.erase(std::next(it).base());
            return;
        }
    }
    // Not pending: it may be about to be called by a running notification.
    // A loader released from inside a callback must not hear from it again.
    for (Firing* f = m_Firing; f; f = f->outer) {
        for (auto it = f->list.rbegin(); it != f->list.rend(); ++it) {
            if (*it && *it == listener) {
                *it = nullptr;
                return;
            }
        }
    }
}

void ResListenerList::Open(Firing& firing) {
    firing.list = std::move(m_List);
    m_List.clear();
    firing.outer = m_Firing;
    m_Firing = &firing;
}

void ResListenerList::TakeLate(Firing& firing) {
    firing.list.insert(firing.list.end(), m_List.begin(), m_List.end());
    m_List.clear();
}

void ResListenerList::Call(Firing& firing, bool success, IRes* res) {
    for (size_t i = 0; i < firing.list.size(); ++i) {
        if (!firing.list[i]) continue;
        ResListener listener = firing.list[i];  // the slot may be cleared while it runs
        // One owner's fault must not keep the others (and the loaders behind
        // them) from hearing, nor leave this list pointing into a dead frame.
        try {
            listener(success, res);
        } catch (...) {
            Log::e(std::current_exception());
        }
    }
}

void ResListenerList::Close(Firing& firing, bool keepLate) {
    m_Firing = firing.outer;
    if (!keepLate) m_List.clear();
}

void AbstractRes::resState(int16_t state) {
    m_ResState = state;
    if (state == eResState::kReady) Notify(true);
}

float AbstractRes::progress() const {
    switch (m_ResState) {
        case eResState::kLoading:
            return CalculateProgress();
        case eResState::kReady:
            return 1;
        default:
            return 0;
    }
}

void AbstractRes::RegisteResListener(const ResListener& listener) {
    if (!listener) return;
    if (m_ResState == eResState::kReady) {
        listener(true, this);
        return;
    }
    m_ResListener.Add(listener);
}

void AbstractRes::UnRegisteResListener(const ResListener& listener) {
    if (listener) m_ResListener.Remove(listener);
}

void AbstractRes::LoaderRegisteListener(const ResListener& listener) {
    if (!listener) return;
    if (m_ResState == eResState::kReady) {
        listener(true, this);
        return;
    }
    m_LoaderListener.Add(listener);
}

void AbstractRes::LoaderUnRegisteListener(const ResListener& listener) {
    if (listener) m_LoaderListener.Remove(listener);
}

bool AbstractRes::IsDependResLoadFinish() const {
    const std::vector<std::string>* depends = GetDependResList();
    if (!depends || depends->empty()) return true;
    ResMgr* mgr = ResMgr::Live();
    if (!mgr) return false;
    for (auto it = depends->rbegin(); it != depends->rend(); ++it) {
        IRes* res = mgr->GetRes(*it, false);
        if (!res || res->resState() != eResState::kReady) return false;
    }
    return true;
}

bool AbstractRes::ReleaseRes() {
    m_ResListener.Clear();
    m_LoaderListener.Clear();
    if (m_ResState == eResState::kLoading) return false;
    if (m_ResState == eResState::kReady) {
        OnReleaseRes();
        m_ResState = eResState::kWaiting;
    }
    return true;
}

void AbstractRes::AcceptLoaderStrategySync(IResLoader* loader, IResLoaderStrategy* strategy) {
    strategy->OnSyncLoadFinish(loader, static_cast<IRes*>(this));
}

void AbstractRes::AcceptLoaderStrategyAsync(IResLoader* loader, IResLoaderStrategy* strategy) {
    strategy->OnAsyncLoadFinish(loader, static_cast<IRes*>(this));
}

void AbstractRes::OnCacheReset() {
    m_Name.clear();
    m_ResState = eResState::kWaiting;
    ResetRefCount();
    m_Asset.Reset();
    m_ResListener.Clear();
    m_LoaderListener.Clear();
}

Hostrun::Routine AbstractRes::StartIEnumeratorTask(std::function<void()> finishCallback) {
    finishCallback();
    co_return;
}

void AbstractRes::OnResLoadFaild() {
    m_ResState = eResState::kWaiting;
    Notify(false);
}

void AbstractRes::OnZeroRef() {
    // A load in progress goes on; the kinds' routines check the count.
    if (m_ResState == eResState::kLoading) return;
    m_ResListener.Clear();
    m_LoaderListener.Clear();
    if (m_ResState == eResState::kReady) {
        OnReleaseRes();
        m_ResState = eResState::kWaiting;
    }
}

void AbstractRes::HoldDependRes() {
    const std::vector<std::string>* depends = GetDependResList();
    ResMgr* mgr = ResMgr::Live();
    if (!depends || !mgr) return;
    for (auto it = depends->rbegin(); it != depends->rend(); ++it)
        if (IRes* res = mgr->GetRes(*it, false)) res->AddRef();
}

void AbstractRes::UnHoldDependRes() {
    const std::vector<std::string>* depends = GetDependResList();
    ResMgr* mgr = ResMgr::Live();
    if (!depends || !mgr) return;
    for (auto it = depends->rbegin(); it != depends->rend(); ++it) {
        if (IRes* res = mgr->GetRes(*it, false)) {
            res->SubRef();
            // The last holder may have been this load: let the pass see it.
            if (res->refCount() <= 0) mgr->SetResMapDirty();
        }
    }
}

void AbstractRes::Notify(bool success) {
    // Users first, then the loaders that drive the load. A loader callback
    // registered by a user callback hears this notification too, unless that
    // user began a new load: then it waits for that one, as what the users
    // registered does, and only the loaders of the load that ended hear now.
    ResListenerList::Firing users, loaders;
    m_ResListener.Open(users);
    m_LoaderListener.Open(loaders);
    m_ResListener.Call(users, success, this);
    const bool reloading = m_ResState == eResState::kLoading;
    m_ResListener.Close(users, reloading);
    if (!reloading) m_LoaderListener.TakeLate(loaders);
    m_LoaderListener.Call(loaders, success, this);
    m_LoaderListener.Close(loaders, m_ResState == eResState::kLoading);
}

}  // namespace Ostra
