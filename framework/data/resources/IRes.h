#pragma once
// The resource interface. Every loadable thing (a bundle, an asset in a
// bundle, a scene in a bundle, a built-in resource, a fetched image or text,
// a local audio file, a downloaded file) is a resource: a unique name, a load
// state, a reference count and the loaded engine object. Every kind derives
// AbstractRes; owners hold resources only through a ResLoader.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Delegate.h"
#include "framework/core/pools/ObjectPool.h"
#include "framework/data/resources/RefCounter.h"
#include "framework/data/resources/ResDefine.h"
#include "platform/scene/Routine.h"

namespace Hostrun {
class Asset;
}

namespace Ostra {

class IRes;
class IResLoader;
class IResLoaderStrategy;

// (success, resource); called at most once per registration.
using ResListener = Hostrun::Delegate<void(bool, IRes*)>;

// One load operation run by the registry's queue.
class IEnumeratorTask {
  public:
    virtual ~IEnumeratorTask() = default;
    // A routine that resumes over frames and calls `finishCallback` exactly
    // once when it ends, whether the load succeeded or not; the registry's
    // slot is freed only then.
    virtual Hostrun::Routine StartIEnumeratorTask(std::function<void()> finishCallback) = 0;
};

class IRes : public virtual IRefCounter,
             public ICacheAble,
             public ICacheType,
             public IEnumeratorTask {
  public:
    // The registry key.
    virtual const std::string& name() const = 0;
    virtual int16_t resState() const = 0;
    // Setting kReady tells the listeners of success; other values are stored.
    virtual void resState(int16_t state) = 0;
    virtual Hostrun::Asset* asset() const = 0;
    virtual void asset(Hostrun::Asset* value) = 0;
    // A kind's raw result (a fetched text); null by default.
    virtual const std::string* rawAsset() const = 0;
    // 0 while waiting, the kind's estimate while loading, 1 when ready.
    virtual float progress() const = 0;

    // A callback on a ready resource runs at once (and is not kept).
    virtual void RegisteResListener(const ResListener& listener) = 0;
    virtual void UnRegisteResListener(const ResListener& listener) = 0;
    // Loaders' callbacks: told after the users' callbacks.
    virtual void LoaderRegisteListener(const ResListener& listener) = 0;
    virtual void LoaderUnRegisteListener(const ResListener& listener) = 0;

    virtual bool UnloadImage(bool flag) = 0;
    virtual bool LoadSync() = 0;
    virtual void LoadAsync() = 0;
    // Names that must be ready first; null for none.
    virtual const std::vector<std::string>* GetDependResList() const = 0;
    virtual bool IsDependResLoadFinish() const = 0;
    // Unloads a ready resource; false (and nothing unloaded) while loading.
    virtual bool ReleaseRes() = 0;
    // Tells the loader's strategy of a finished load through the overload of
    // the resource's own kind.
    virtual void AcceptLoaderStrategySync(IResLoader* loader, IResLoaderStrategy* strategy) = 0;
    virtual void AcceptLoaderStrategyAsync(IResLoader* loader, IResLoaderStrategy* strategy) = 0;
};

}  // namespace Ostra
