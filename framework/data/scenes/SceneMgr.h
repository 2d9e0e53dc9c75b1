#pragma once
// Loads a scene by name, built into the application or packed in an asset
// bundle, at once or over frames, and keeps the loader that holds the bundle
// of the scene loaded last from a bundle.
//
// Every load gives back the previous loader (its resources released) before
// it installs its own, so at most one is current; a bundle scene keeps its
// loader after the scene is built, with the bundle itself released. Failures
// are logged and answered with false (or the callback's false); nothing is
// retried. Main thread only.
#include <string>

#include "framework/core/app/MonoSingleton.h"
#include "platform/assets/SceneRequest.h"
#include "platform/scene/Delegate.h"
#include "platform/scene/Routine.h"

namespace Ostra {

class ResLoader;

// (scene name, whether it was loaded)
using SceneLoadCallback = Hostrun::Delegate<void(const std::string&, bool)>;

class SceneMgr : public TMonoSingleton<SceneMgr> {
  public:
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::SceneMgr};
    using LoadSceneMode = Hostrun::SceneLoadMode;

    bool LoadBuildInSceneSync(const std::string& sceneName,
                              LoadSceneMode mode = LoadSceneMode::Single);
    void LoadBuildInSceneAsync(const std::string& sceneName, SceneLoadCallback loadCallback,
                               LoadSceneMode mode = LoadSceneMode::Single);
    bool LoadABSceneFromSync(const std::string& sceneName,
                             LoadSceneMode mode = LoadSceneMode::Single);
    void LoadABSceneAsync(const std::string& sceneName, SceneLoadCallback loadCallback,
                          LoadSceneMode mode = LoadSceneMode::Single);
    // The load over frames; `abMode` when the scene comes from a bundle.
    Hostrun::Routine LoadSceneAsync(std::string sceneName, SceneLoadCallback loadCallback,
                                    LoadSceneMode mode, bool abMode);

    // Queues the scene's bundle on `loader`; false when the asset table
    // names none.
    bool AddSceneAB2Loader(const std::string& sceneName, ResLoader* loader);
    // Releases the scene's bundle from the current loader.
    void UnloadSceneAssetBundle(const std::string& sceneName);
    // The bundle that holds the scene, "" (logged) when the asset table has
    // none.
    std::string GetSceneAssetBundleName(const std::string& sceneName);

    ResLoader* currentLoader() const { return m_CurrentLoader; }

    void OnDestroyed() override;

  private:
    void ReleaseCurrentLoader();

    ResLoader* m_CurrentLoader = nullptr;
};

}  // namespace Ostra
