#pragma once
// What a loader reports as its resources finish: strategies see each
// finished resource through the overload of its kind, and the end of all
// loading.
#include <string>

#include "framework/data/resources/IRes.h"
#include "framework/core/app/Singleton.h"

namespace Ostra {

class AssetBundleRes;
class AssetRes;
class InternalRes;

// What strategies may do with the loader that reports to them.
class IResLoader {
  public:
    virtual ~IResLoader() = default;
    virtual bool Add2Load(const std::string& name, const ResListener& listener = nullptr,
                          bool lastOrder = true) = 0;
    virtual void ReleaseAllRes() = 0;
    virtual void UnloadImage(bool flag) = 0;
};

class IResLoaderStrategy {
  public:
    virtual ~IResLoaderStrategy() = default;
    virtual void OnAllTaskFinish(IResLoader* loader) = 0;
    virtual void OnSyncLoadFinish(IResLoader* loader, IRes* res) = 0;
    virtual void OnSyncLoadFinish(IResLoader* loader, AssetBundleRes* res) = 0;
    virtual void OnSyncLoadFinish(IResLoader* loader, AssetRes* res) = 0;
    virtual void OnSyncLoadFinish(IResLoader* loader, InternalRes* res) = 0;
    virtual void OnAsyncLoadFinish(IResLoader* loader, IRes* res) = 0;
    virtual void OnAsyncLoadFinish(IResLoader* loader, AssetBundleRes* res) = 0;
    virtual void OnAsyncLoadFinish(IResLoader* loader, AssetRes* res) = 0;
    virtual void OnAsyncLoadFinish(IResLoader* loader, InternalRes* res) = 0;
};

// Every hook empty; derive and override what matters.
class AbstractResLoaderStrategy : public IResLoaderStrategy {
  public:
    void OnAllTaskFinish(IResLoader*) override {}
    void OnSyncLoadFinish(IResLoader*, IRes*) override {}
    void OnSyncLoadFinish(IResLoader*, AssetBundleRes*) override {}
    void OnSyncLoadFinish(IResLoader*, AssetRes*) override {}
    void OnSyncLoadFinish(IResLoader*, InternalRes*) override {}
    void OnAsyncLoadFinish(IResLoader*, IRes*) override {}
    void OnAsyncLoadFinish(IResLoader*, AssetBundleRes*) override {}
    void OnAsyncLoadFinish(IResLoader*, AssetRes*) override {}
    void OnAsyncLoadFinish(IResLoader*, InternalRes*) override {}
};

// The strategy of every loader unless another is given: does nothing.
class DefaultLoaderStrategy final : public AbstractResLoaderStrategy {};

// Loading a bundle with this strategy also queues every asset in it, in
// front of the loader's queue.
class UILoaderStrategy final : public TSingleton<UILoaderStrategy>, public IResLoaderStrategy {
  public:
    void OnAllTaskFinish(IResLoader*) override {}
    void OnSyncLoadFinish(IResLoader*, IRes*) override {}
    void OnSyncLoadFinish(IResLoader* loader, AssetBundleRes* res) override {
        QueueBundleAssets(loader, res);
    }
    void OnSyncLoadFinish(IResLoader*, AssetRes*) override {}
    void OnSyncLoadFinish(IResLoader*, InternalRes*) override {}
    void OnAsyncLoadFinish(IResLoader*, IRes*) override {}
    void OnAsyncLoadFinish(IResLoader* loader, AssetBundleRes* res) override {
        QueueBundleAssets(loader, res);
    }
    void OnAsyncLoadFinish(IResLoader*, AssetRes*) override {}
    void OnAsyncLoadFinish(IResLoader*, InternalRes*) override {}

  private:
    static void QueueBundleAssets(IResLoader* loader, AssetBundleRes* res);
};

}  // namespace Ostra
