#include "framework/data/resources/AssetBundleRes.h"

#include "framework/core/log/Log.h"
#include "framework/data/config/ProjectPathConfig.h"
#include "framework/data/resources/ResFactory.h"
#include "framework/data/resources/ResLoaderStrategy.h"
#include "framework/data/resources/ResMgr.h"

namespace Ostra {

std::unique_ptr<IRes> AssetBundleRes::Allocate(const std::string& name) {
    std::unique_ptr<AssetBundleRes> res = ObjectPool<AssetBundleRes>::S().Allocate();
    if (!res) return nullptr;
    res->SetName(name);
    if (IAssetTable* table = ResFactory::assetTable())
        res->m_DependResList = table->FindAllDependenciesByUrl(name);
    return res;
}

AssetBundleRes::~AssetBundleRes() {
    // Dying with the world: the bundle goes with the world's assets.
    if (m_Counted) --s_ActiveCount;
}

void AssetBundleRes::Opened(Hostrun::Bundle* bundle) {
    asset(bundle);
    resState(eResState::kReady);
    // Counted after the ready notification, and only if a listener did not
    // release the bundle meanwhile (a release uncounts only what was counted).
    if (!m_Counted && bundle && assetBundle() == bundle) {
        m_Counted = true;
        ++s_ActiveCount;
    }
}

bool AssetBundleRes::LoadSync() {
    if (!CheckLoadAble()) return false;
    resState(eResState::kLoading);
    m_UnloadFlag = true;
    std::string file = ProjectPathConfig::AssetBundleName2Url(name());
    if (Hostrun::Bundle* bundle = file.empty() ? nullptr : Hostrun::Bundle::Open(file)) {
        Opened(bundle);
        return true;
    }
    Log::e("Failed Load AssetBundle:" + name());
    OnResLoadFaild();
    return false;
}

void AssetBundleRes::LoadAsync() {
    if (!CheckLoadAble()) return;
    resState(eResState::kLoading);
    if (ResMgr* mgr = ResMgr::S()) mgr->PostIEnumeratorTask(this);
}

Hostrun::Routine AssetBundleRes::StartIEnumeratorTask(std::function<void()> finishCallback) {
    if (refCount() <= 0) {
        OnResLoadFaild();
        finishCallback();
        co_return;
    }
    std::string file = ProjectPathConfig::AssetBundleName2Url(name());
    auto request = Hostrun::Bundle::OpenAsync(file);
    m_AssetBundleCreateRequest = request;
    // Named: GCC 12 destroys a lambda temporary inside co_await twice.
    auto opened = Hostrun::WaitUntil([request] { return request->isDone(); });
    co_await opened;
    m_AssetBundleCreateRequest.reset();
    if (auto* bundle = request->assetAs<Hostrun::Bundle>()) {
        Opened(bundle);
    } else {
        // A bundle that did not open is a failure, as in the synchronous
        // load: reported ready, the assets waiting for it would never load.
        Log::e("Failed Load AssetBundle:" + name());
        OnResLoadFaild();
    }
    finishCallback();
}

bool AssetBundleRes::UnloadImage(bool flag) {
    if (assetBundle()) m_UnloadFlag = flag;
    return true;
}

void AssetBundleRes::AcceptLoaderStrategySync(IResLoader* loader, IResLoaderStrategy* strategy) {
    strategy->OnSyncLoadFinish(loader, this);
}

void AssetBundleRes::AcceptLoaderStrategyAsync(IResLoader* loader, IResLoaderStrategy* strategy) {
    strategy->OnAsyncLoadFinish(loader, this);
}

void AssetBundleRes::OnReleaseRes() {
    if (Hostrun::Bundle* bundle = assetBundle()) bundle->Unload(m_UnloadFlag);
    asset(nullptr);
    if (m_Counted) {
        m_Counted = false;
        --s_ActiveCount;
    }
}

void AssetBundleRes::OnCacheReset() {
    AbstractRes::OnCacheReset();
    m_UnloadFlag = true;
    m_DependResList.clear();
    m_AssetBundleCreateRequest.reset();
    m_Counted = false;
}

float AssetBundleRes::CalculateProgress() const {
    return m_AssetBundleCreateRequest ? m_AssetBundleCreateRequest->progress() : 0.f;
}

}  // namespace Ostra
