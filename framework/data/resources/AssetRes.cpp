/*
 * Loads one asset, or marks one scene ready, out of a bundle that must already be open. Allocate
 * takes a pooled object and looks up the bundle name, which becomes its dependency. Loading then
 * finds the open bundle through LoadedBundle and moves the state from kWaiting through kLoading to
 * kReady, or back to kWaiting on failure. LoadAsync just queues the object with ResMgr;
 * StartIEnumeratorTask does the work over frames. Scenes share the lookup but skip kLoading.
 */
#include "framework/data/resources/AssetRes.h"

#include "framework/data/resources/AssetBundleRes.h"
#include "framework/core/log/Log.h"
#include "framework/data/resources/ResFactory.h"
#include "framework/data/resources/ResLoaderStrategy.h"
#include "framework/data/resources/ResMgr.h"

namespace Ostra {

std::unique_ptr<IRes> AssetRes::Allocate(const std::string& name) {
    std::unique_ptr<AssetRes> res = ObjectPool<AssetRes>::S().Allocate();
    if (!res) return nullptr;
    // The name comes first because InitAssetBundleName searches the table by name().
    res->SetName(name);
    res->InitAssetBundleName();
    return res;
}

void AssetRes::InitAssetBundleName() {
    m_AssetBundleArray.clear();
    IAssetTable* table = ResFactory::assetTable();
    // A missing table and a missing record end the same way: the array stays empty and both load
    // calls then refuse to start.
    std::optional<AssetRecord> record = table ? table->FindAssetData(name()) : std::nullopt;
    if (!record) {
        Log::e("Not Find AssetData For Asset:" + name());
        return;
    }
    std::string bundle = table->FindAssetBundleName(record->assetName, record->assetBundleIndex);
    if (bundle.empty()) {
        Log::e("Not Find AssetBundle In Config:" + std::to_string(record->assetBundleIndex));
        return;
    }
    m_AssetBundleArray.push_back(std::move(bundle));
}

// Needs a non-null assetBundleName(), which it dereferences; LoadSync and LoadAsync test that
// first, and the task relies on LoadAsync's test.
AssetBundleRes* AssetRes::LoadedBundle() const {
    ResMgr* mgr = ResMgr::Live();
    auto* bundle = mgr ? mgr->GetRes<AssetBundleRes>(*assetBundleName()) : nullptr;
    if (bundle && bundle->assetBundle()) return bundle;
    Log::e("Failed to Load Asset, Not Find AssetBundleImage:" + *assetBundleName());
    return nullptr;
}

bool AssetRes::LoadSync() {
    if (!CheckLoadAble() || !assetBundleName()) return false;
    AssetBundleRes* bundleRes = LoadedBundle();
    // Returning before kLoading leaves the state at kWaiting, so the load can be tried again once
    // the bundle is open.
    if (!bundleRes) return false;
    resState(eResState::kLoading);
    HoldDependRes();
    Hostrun::Asset* loaded = bundleRes->assetBundle()->LoadAsset(name());
    UnHoldDependRes();
    if (loaded) {
        asset(loaded);
        resState(eResState::kReady);
        return true;
    }
    Log::e("Failed Load Asset:" + name());
    OnResLoadFaild();
    return false;
}

void AssetRes::LoadAsync() {
    if (!CheckLoadAble() || !assetBundleName()) return;
    resState(eResState::kLoading);
    if (ResMgr* mgr = ResMgr::S()) mgr->PostIEnumeratorTask(this);
}

Hostrun::Routine AssetRes::StartIEnumeratorTask(std::function<void()> finishCallback) {
    if (refCount() <= 0) {
        // Nobody wants the asset by the time the task starts. Failing it returns the state to
        // kWaiting, without which CheckLoadAble would refuse later loads.
        OnResLoadFaild();
        finishCallback();
        co_return;
    }
    AssetBundleRes* bundleRes = LoadedBundle();
    if (!bundleRes) {
        OnResLoadFaild();
        finishCallback();
        co_return;
    }
    // Held while the asset loads, so the free pass cannot take the bundle.
    HoldDependRes();
    auto request = bundleRes->assetBundle()->LoadAssetAsync(name());
    // Shared with CalculateProgress while the load runs; the local copy keeps the request usable
    // after this member is reset.
    m_AssetBundleRequest = request;
    // Named: GCC 12 destroys a lambda temporary inside co_await twice.
    auto loaded = Hostrun::WaitUntil([request] { return request->isDone(); });
    co_await loaded;
    m_AssetBundleRequest.reset();
    UnHoldDependRes();
    // OnZeroRef leaves a loading resource alone, so a count that fell to zero during the wait is
    // settled here. The loaded asset is never stored.
    if (refCount() <= 0) {
        OnResLoadFaild();
    } else if (Hostrun::Asset* loaded = request->asset()) {
        asset(loaded);
        resState(eResState::kReady);
    } else {
        Log::e("Failed Load Asset:" + name());
        OnResLoadFaild();
    }
    finishCallback();
}

void AssetRes::AcceptLoaderStrategySync(IResLoader* loader, IResLoaderStrategy* strategy) {
    strategy->OnSyncLoadFinish(loader, this);
}

void AssetRes::AcceptLoaderStrategyAsync(IResLoader* loader, IResLoaderStrategy* strategy) {
    strategy->OnAsyncLoadFinish(loader, this);
}

void AssetRes::OnCacheReset() {
    // The base reset clears the name; the bundle name derived from it must go too, before the
    // pooled object serves another asset.
    BaseRes::OnCacheReset();
    m_AssetBundleArray.clear();
    m_AssetBundleRequest.reset();
}

float AssetRes::CalculateProgress() const {
    return m_AssetBundleRequest ? m_AssetBundleRequest->progress() : 0.f;
}

std::unique_ptr<IRes> SceneRes::Allocate(const std::string& name) {
    std::unique_ptr<SceneRes> res = ObjectPool<SceneRes>::S().Allocate();
    if (!res) return nullptr;
    res->SetName(name);
    res->InitAssetBundleName();
    return res;
}

bool SceneRes::LoadSync() {
    if (!CheckLoadAble() || !assetBundleName()) return false;
    if (!LoadedBundle()) return false;
    // asset() stays null for a scene, so listeners must not expect an object from it.
    resState(eResState::kReady);
    return true;
}

}  // namespace Ostra
