/*
 * Turns a scene name into an engine load, directly for a built-in scene, or after loading the
 * bundle that the asset table names for it. A bundle load resolves the name on a fresh loader,
 * makes that loader current, loads the bundle, then the scene, and then releases the bundle. Both
 * asynchronous paths end in the same coroutine. m_CurrentLoader also tells a late bundle callback
 * whether its load is still the current one.
 */
#include "framework/data/scenes/SceneMgr.h"

#include "framework/data/assettable/AssetDataTable.h"
#include "framework/core/log/Log.h"
#include "framework/data/resources/ResLoader.h"

namespace Ostra {

void SceneMgr::ReleaseCurrentLoader() {
    if (!m_CurrentLoader) return;
    ResLoader* loader = m_CurrentLoader;
    // Cleared before the release calls, so code reached from them finds no current loader and a
    // nested call returns at once.
    m_CurrentLoader = nullptr;
    loader->ReleaseAllRes();
    loader->Recycle2Cache();
}

void SceneMgr::OnDestroyed() {
    ReleaseCurrentLoader();
}

bool SceneMgr::LoadBuildInSceneSync(const std::string& sceneName, LoadSceneMode mode) {
    ReleaseCurrentLoader();
    std::string error;
    if (Hostrun::Scenes::Load(sceneName, mode, &error)) return true;
    Log::e("SceneManager LoadBuildInSceneSysn Failed! SceneName:" + sceneName);
    Log::e(error);
    return false;
}

void SceneMgr::LoadBuildInSceneAsync(const std::string& sceneName, SceneLoadCallback loadCallback,
                                     LoadSceneMode mode) {
    ReleaseCurrentLoader();
    StartRoutine(LoadSceneAsync(sceneName, std::move(loadCallback), mode, false));
}

bool SceneMgr::LoadABSceneFromSync(const std::string& sceneName, LoadSceneMode mode) {
    ResLoader* loader = ResLoader::Allocate("SceneMgr");
    // The name is resolved before the current loader is given up, so a scene missing from the
    // table leaves the previous loader in place and only the fresh one goes back.
    if (!AddSceneAB2Loader(sceneName, loader)) {
        loader->Recycle2Cache();
        return false;
    }
    ReleaseCurrentLoader();
    m_CurrentLoader = loader;
    loader->LoadSync();
    std::string error;
    const bool loaded = Hostrun::Scenes::Load(sceneName, mode, &error);
    if (!loaded) {
        Log::e("SceneManager LoadABSceneFromSync Failed! SceneName:" + sceneName);
        Log::e(error);
    }
    // Runs after a failed load as well, so the bundle is let go either way while the loader stays
    // current.
    UnloadSceneAssetBundle(sceneName);
    return loaded;
}

void SceneMgr::LoadABSceneAsync(const std::string& sceneName, SceneLoadCallback loadCallback,
                                LoadSceneMode mode) {
    ResLoader* loader = ResLoader::Allocate("SceneMgr");
    if (!AddSceneAB2Loader(sceneName, loader)) {
        loader->Recycle2Cache();
        // The callback runs here before LoadABSceneAsync has returned, so callers must be ready
        // for an immediate answer.
        if (loadCallback) loadCallback(sceneName, false);
        return;
    }
    ReleaseCurrentLoader();
    // Installed before LoadAsync, so the comparison in the callback holds even if the bundle is
    // ready at once.
    m_CurrentLoader = loader;
    loader->LoadAsync(
        Hostrun::Guarded(this, [loader, sceneName, loadCallback = std::move(loadCallback), mode](SceneMgr& mgr) {
            // A later load may have taken over meanwhile: this one's loader is gone.
            if (mgr.m_CurrentLoader == loader)
                mgr.StartRoutine(mgr.LoadSceneAsync(sceneName, loadCallback, mode, true));
        }));
}

// Name and callback are taken by value because they live on in the coroutine while it waits; a
// reference to the caller's string could dangle by then.
Hostrun::Routine SceneMgr::LoadSceneAsync(std::string sceneName, SceneLoadCallback loadCallback,
                                          LoadSceneMode mode, bool abMode) {
    std::string error;
    std::shared_ptr<Hostrun::SceneRequest> request =
        Hostrun::Scenes::LoadAsync(sceneName, mode, &error);
    // A null request means the engine refused the scene: there is nothing to wait for, and the
    // failure is reported without a wait.
    if (request) {
        auto done = Hostrun::WaitUntil([request] { return request->isDone(); });
        co_await done;
    }
    const bool result = request && request->isDone();
    if (!result) {
        Log::e((abMode ? "SceneManager LoadABSceneAsync Not Done! SceneName:"
                       : "SceneManager LoadBuindInSceneAsync Not Done! SceneName:") +
               sceneName);
        if (!error.empty()) Log::e(error);
    }
    // Must come before the callback: it works on m_CurrentLoader, which a callback that starts
    // another load would replace.
    if (abMode) UnloadSceneAssetBundle(sceneName);
    if (loadCallback) loadCallback(sceneName, result);
}

bool SceneMgr::AddSceneAB2Loader(const std::string& sceneName, ResLoader* loader) {
    const std::string bundle = GetSceneAssetBundleName(sceneName);
    if (bundle.empty()) return false;
    // Only queues the bundle; the caller still has to start the load, and on false it has to
    // recycle the loader.
    loader->Add2Load(bundle, nullptr, true);
    return true;
}

void SceneMgr::UnloadSceneAssetBundle(const std::string& sceneName) {
    const std::string bundle = GetSceneAssetBundleName(sceneName);
    if (!bundle.empty() && m_CurrentLoader) m_CurrentLoader->ReleaseRes(bundle);
}

// Two lookups: the scene name gives its asset data, and the bundle index in that data gives the
// bundle name. Each logs its own error when it finds nothing.
std::string SceneMgr::GetSceneAssetBundleName(const std::string& sceneName) {
    AssetDataTable& table = AssetDataTable::S();
    const AssetData* data = table.GetAssetData(sceneName);
    if (!data) {
        Log::e("Not Find AssetData For Asset:" + sceneName);
        return {};
    }
    std::string bundle = table.GetAssetBundleName(data->assetName(), data->assetBundleIndex());
    if (bundle.empty()) Log::e("Not Find AssetBundle In Config:{0}", data->assetBundleIndex());
    return bundle;
}

}  // namespace Ostra
