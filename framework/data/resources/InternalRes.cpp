/*
 * Loads built-in resources, either within the call or through a routine on the manager's queue.
 * Both ways start only when CheckLoadAble allows it, and both set the asset before the ready
 * state, because becoming ready tells the listeners. They differ on a path with nothing behind it:
 * the synchronous load fails, while the queued one ends ready with a null asset.
 */
#include "framework/data/resources/InternalRes.h"

#include "platform/assets/BuiltIns.h"
#include "framework/core/log/Log.h"
#include "framework/data/resources/ResLoaderStrategy.h"
#include "framework/data/resources/ResMgr.h"

namespace Ostra {

std::unique_ptr<IRes> InternalRes::Allocate(const std::string& name) {
    std::unique_ptr<InternalRes> res = ObjectPool<InternalRes>::S().Allocate();
    if (res) res->SetName(name);
    return res;
}

// Only the length is checked, not the prefix itself: "Resources/Tex/red" gives "Tex/red", and a
// name of ten characters or fewer gives an empty path.
std::string InternalRes::Name2Path(std::string_view name) {
    return name.size() > PREFIX_KEY.size() ? std::string(name.substr(PREFIX_KEY.size()))
                                           : std::string();
}

bool InternalRes::LoadSync() {
    if (!CheckLoadAble() || name().empty()) return false;
    resState(eResState::kLoading);
    std::string path = Name2Path(name());
    if (Hostrun::Asset* loaded = Hostrun::BuiltIns::Load(path)) {
        asset(loaded);
        resState(eResState::kReady);
        return true;
    }
    Log::e("Failed to Load Asset From Resources:" + path);
    OnResLoadFaild();
    return false;
}

void InternalRes::LoadAsync() {
    if (!CheckLoadAble() || name().empty()) return;
    resState(eResState::kLoading);
    if (ResMgr* mgr = ResMgr::S()) mgr->PostIEnumeratorTask(this);
}

Hostrun::Routine InternalRes::StartIEnumeratorTask(std::function<void()> finishCallback) {
    // The last reference may have gone while the task was queued; the callback must still run, or
    // the queue's slot stays taken.
    if (refCount() <= 0) {
        OnResLoadFaild();
        finishCallback();
        co_return;
    }
    auto request = Hostrun::BuiltIns::LoadAsync(Name2Path(name()));
    // The member serves CalculateProgress. The routine waits on its own shared copy, so a reset of
    // the member does not end the request under it.
    m_ResourceRequest = request;
    // Named: GCC 12 destroys a lambda temporary inside co_await twice.
    auto loaded = Hostrun::WaitUntil([request] { return request->isDone(); });
    co_await loaded;
    m_ResourceRequest.reset();
    // A path with nothing behind it is ready with no asset.
    asset(request->asset());
    resState(eResState::kReady);
    finishCallback();
}

void InternalRes::AcceptLoaderStrategySync(IResLoader* loader, IResLoaderStrategy* strategy) {
    strategy->OnSyncLoadFinish(loader, this);
}

void InternalRes::AcceptLoaderStrategyAsync(IResLoader* loader, IResLoaderStrategy* strategy) {
    strategy->OnAsyncLoadFinish(loader, this);
}

void InternalRes::OnCacheReset() {
    BaseRes::OnCacheReset();
    m_ResourceRequest.reset();
}

float InternalRes::CalculateProgress() const {
    return m_ResourceRequest ? m_ResourceRequest->progress() : 0.f;
}

}  // namespace Ostra
