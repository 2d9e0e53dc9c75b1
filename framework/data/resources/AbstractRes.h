#pragma once
// The base of every resource kind: name, state, listeners, dependencies and
// the release rules.
//
// A kind registered from outside (ResFactory::RegisterResCreate) derives this
// class (or a kind below it) and provides:
//   - a static allocator name -> new instance, taken from an ObjectPool of
//     its own type, with the name set (SetName);
//   - LoadSync / LoadAsync with the state rules below (start only from
//     kWaiting, end in kReady through resState(kReady) or in failure through
//     OnResLoadFaild);
//   - StartIEnumeratorTask, calling its finish callback exactly once;
//   - OnReleaseRes to drop what it loaded, OnCacheReset to clear its own
//     fields (calling this base), and Recycle2Cache returning itself to its
//     pool (RecycleTo).
//
// Ownership: the registry owns every registered resource. When it lets one
// go it calls Recycle2Cache, which hands the object to its kind's pool.
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "framework/data/resources/IRes.h"
#include "platform/scene/Object.h"

namespace Ostra {

// Callbacks told once: a notification calls every registration made before
// it and then drops them, and drops those made while it ran too, unless the
// resource began loading again meanwhile (a retry from a callback): those
// wait for that load. A callback removed while a notification runs is not
// called any more.
class ResListenerList {
  public:
    // What one notification calls: the registrations made before it.
    struct Firing {
        std::vector<ResListener> list;
        Firing* outer = nullptr;
    };

    void Add(const ResListener& listener) { m_List.push_back(listener); }
    void Remove(const ResListener& listener);
    void Clear() { m_List.clear(); }
    size_t size() const { return m_List.size(); }

    // Takes the registrations so far into `firing`; Close ends it (innermost
    // first).
    void Open(Firing& firing);
    // Moves what was registered since Open into `firing`, to be called too.
    void TakeLate(Firing& firing);
    void Call(Firing& firing, bool success, IRes* res);
    // `keepLate`: what was registered meanwhile stays for the next
    // notification instead of being dropped.
    void Close(Firing& firing, bool keepLate);

  private:
    std::vector<ResListener> m_List;
    Firing* m_Firing = nullptr;
};

class AbstractRes : public RefCounter, public IRes {
  public:
    AbstractRes() = default;
    explicit AbstractRes(std::string name) : m_Name(std::move(name)) {}
    AbstractRes(const AbstractRes&) = delete;
    AbstractRes& operator=(const AbstractRes&) = delete;

    const std::string& name() const override { return m_Name; }
    int16_t resState() const override { return m_ResState; }
    void resState(int16_t state) override;
    Hostrun::Asset* asset() const override { return m_Asset.get(); }
    void asset(Hostrun::Asset* value) override { m_Asset = value; }
    const std::string* rawAsset() const override { return nullptr; }
    float progress() const override;

    void RegisteResListener(const ResListener& listener) override;
    void UnRegisteResListener(const ResListener& listener) override;
    void LoaderRegisteListener(const ResListener& listener) override;
    void LoaderUnRegisteListener(const ResListener& listener) override;

    bool UnloadImage(bool /*flag*/) override { return false; }
    bool LoadSync() override { return false; }
    void LoadAsync() override {}
    const std::vector<std::string>* GetDependResList() const override { return nullptr; }
    bool IsDependResLoadFinish() const override;
    bool ReleaseRes() override;
    void AcceptLoaderStrategySync(IResLoader* loader, IResLoaderStrategy* strategy) override;
    void AcceptLoaderStrategyAsync(IResLoader* loader, IResLoaderStrategy* strategy) override;

    // Pool state. The base reset clears the name, state, count, asset and
    // both listener lists.
    void OnCacheReset() override;
    bool cacheFlag() const override { return m_CacheFlag; }
    void cacheFlag(bool value) override { m_CacheFlag = value; }
    // A kind without a pool of its own is deleted.
    void Recycle2Cache() override { delete this; }

    // The default task ends at its first step.
    Hostrun::Routine StartIEnumeratorTask(std::function<void()> finishCallback) override;

    // Back to kWaiting, telling the listeners of the failure.
    void OnResLoadFaild();

  protected:
    void SetName(std::string name) { m_Name = std::move(name); }
    virtual float CalculateProgress() const { return 0; }
    virtual void OnReleaseRes() {}
    void OnZeroRef() override;

    bool CheckLoadAble() const { return m_ResState == eResState::kWaiting; }
    // One reference on each registered dependency, and its undoing.
    void HoldDependRes();
    void UnHoldDependRes();

    // Recycle2Cache of a pooled kind: `self` goes to ObjectPool<T>, which
    // resets it (and deletes it when the cache is full).
    template <class T>
    static void RecycleTo(T* self) {
        ObjectPool<T>::S().Recycle(std::unique_ptr<T>(self));
    }

  private:
    void Notify(bool success);

    std::string m_Name;
    int16_t m_ResState = eResState::kWaiting;
    bool m_CacheFlag = false;
    Hostrun::Handle<Hostrun::Asset> m_Asset;
    ResListenerList m_ResListener;
    ResListenerList m_LoaderListener;
};

}  // namespace Ostra
