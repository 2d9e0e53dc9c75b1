#pragma once
// How an owner holds resources. Take a loader (Allocate), queue names
// (Add2Load), load them synchronously or asynchronously, and give the loader
// back (Recycle2Cache), which drops every reference it added. A loader holds
// one reference per distinct resource, so a resource shared by several owners
// stays loaded until the last loader lets go; the registry frees it one frame
// later.
//
// A resource's dependencies are queued before it, and an asynchronous load
// starts a resource only when its dependencies are ready. The all-done
// callback of LoadAsync runs once nothing counted is left, whatever the
// outcome: a resource that fails counts as finished, and so does one that
// can never start (a dependency that failed, a load that did not begin) -
// it is told as a failure. Per-resource callbacks registered through the
// loader are withdrawn when it is released, so they never fire after that.
//
//   ResLoader* loader = ResLoader::Allocate("Shop");
//   loader->Add2Load("Resources/UI/ShopPanel");
//   Hostrun::Asset* panel = loader->LoadSync("Resources/UI/ShopPanel");
//   ...
//   loader->Recycle2Cache();
//
// Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/data/resources/DisposableObject.h"
#include "framework/data/resources/IRes.h"
#include "framework/data/resources/ResLoaderStrategy.h"

namespace Hostrun {
class Asset;
}

namespace Ostra {

class ResLoader final : public DisposableObject,
                        public IResLoader,
                        public ICacheAble,
                        public ICacheType {
  public:
    using AllDoneCallback = std::function<void()>;

    // One record per per-resource callback registered through the loader.
    struct CallBackWrap {
        ResListener m_Listener;
        // By name: the resource may have been freed since.
        std::string m_ResName;
        // Withdraws the callback from the resource of that name, if registered.
        void Release() const;
        bool IsRes(const IRes* res) const;
    };

    ResLoader() = default;
    ~ResLoader() override;

    // A loader from the pool, labelled, with `strategy` (null: the default).
    static ResLoader* Allocate(std::string loaderName = {}, IResLoaderStrategy* strategy = nullptr);

    // Queues a name (and first its dependencies). False, queuing nothing,
    // for an empty name or one no kind accepts. A name already held is not
    // queued again; its listener is still registered.
    bool Add2Load(const std::string& name, const ResListener& listener = nullptr,
                  bool lastOrder = true) override;
    // Every name, walking the list from its last element to its first.
    void Add2Load(const std::vector<std::string>& names);

    // Loads the whole queue now, in queue order.
    void LoadSync();
    // Queues and loads one name now; its asset, or null.
    Hostrun::Asset* LoadSync(const std::string& name);
    // Loads over frames; `listener` (may be null) runs once when done.
    void LoadAsync(AllDoneCallback listener = nullptr);

    void ReleaseRes(const std::string& name);
    void ReleaseRes(const std::vector<std::string>& names);
    void ReleaseAllRes() override;
    void UnloadImage(bool flag) override;

    void Recycle2Cache() override;
    void OnCacheReset() override;
    void Dispose() override;

    float progress() const;
    bool IsAllResLoadSuccess() const;
    const std::string& loaderName() const { return m_LoaderName; }
    bool cacheFlag() const override { return m_CacheFlag; }
    void cacheFlag(bool value) override { m_CacheFlag = value; }

    static int32_t activeResLoaderCount() {
        return static_cast<int32_t>(s_ActiveLoaderList.size());
    }
    static IResLoaderStrategy* defaultStrategy();
    void SetStrategy(IResLoaderStrategy* strategy) {
        m_Strategy = strategy ? strategy : defaultStrategy();
    }

    static void DumpAllResLoaderState();
    void Dump() const;

    // The registry is going away with its resources: every active loader
    // forgets what it holds without touching it.
    static void ForgetAllLoadedRes();

  private:
    // What the loader keeps of one held resource.
    struct Held {
        uint32_t slot = 0;     // its place in m_ResArray
        int64_t waitKey = 0;   // its place in the wait queue; 0 when not waiting
        bool inFlight = false; // started by this loader, its finish handler on it
    };
    // A wait queue entry; stale once its resource left the queue (its key
    // no longer matches).
    struct Waiting {
        int64_t key;
        IRes* res;
    };
    // Held resources by address: open addressing in one array, an erased
    // entry closed up by moving its followers back, so no node per name.
    class HeldIndex {
      public:
        Held* find(const IRes* res);
        const Held* find(const IRes* res) const { return const_cast<HeldIndex*>(this)->find(res); }
        // The entry of `res`, and whether it was made now.
        std::pair<Held*, bool> emplace(const IRes* res);
        void erase(const IRes* res);
        void clear();
        void reserve(size_t count);
        size_t size() const { return m_Count; }
        // Starts fetching the home slot of `res`, for a lookup soon after.
        void prefetch(const IRes* res) const {
            if (!m_Slots.empty()) __builtin_prefetch(&m_Slots[Home(res)]);
        }

      private:
        struct Slot {
            const IRes* key = nullptr;
            Held value;
        };
        size_t Home(const IRes* res) const;
        void Rehash(size_t slots);
        std::vector<Slot> m_Slots;  // power-of-two size, at most half full
        size_t m_Count = 0;
    };

    Held* Find(const IRes* res);
    const Held* Find(const IRes* res) const;
    bool IsHeld(const IRes* res) const { return Find(res) != nullptr; }
    bool IsHeldName(const std::string& name) const;
    bool IsWaiting(const IRes* res) const {
        const Held* h = Find(res);
        return h && h->waitKey != 0;
    }
    bool IsLive(const Waiting& w) const {
        const Held* h = Find(w.res);
        return h && h->waitKey == w.key;
    }
    template <class F>
    void ForEachWaiting(F f) const {
        for (const Waiting& w : m_WaitLoadList)
            if (IsLive(w)) f(w.res);
    }
    void AddRes2Array(IRes* res, bool lastOrder, const std::vector<std::string>& depends);
    void RegisterFinishHandler(IRes* res);
    void UnRegisterFinishHandler(IRes* res);
    void Record(IRes* res, const ResListener& listener);
    void RemoveFromWait(IRes* res);
    // Stops counting a resource the loader no longer waits for.
    void StopWaiting(IRes* res);
    void Forget(IRes* res);
    void Sweep();  // closes the holes of m_ResArray
    void WithdrawRecords(const IRes* res);
    // Starts what can start: everything waiting, or (after a finish) what
    // waits for the finished resource.
    void DoLoadAsync(const IRes* finished);
    std::vector<IRes*> TakeCandidates(bool* full);
    void StartRes(IRes* res);
    void OnResLoadFinish(bool success, IRes* res);
    void FinishIfDone();
    void Complete(bool tellStrategy);
    void ForgetAll();
    ResListener finishHandler() { return ResListener(this, &ResLoader::OnResLoadFinish); }

    // Held resources in the order added, null where one was let go (swept
    // when the holes outnumber the rest), and what is kept of each.
    std::vector<IRes*> m_ResArray;
    size_t m_ResHoles = 0;
    HeldIndex m_Held;
    // Still to be started by this loader, in queue order: front insertions
    // take keys below every other, back insertions above. Entries of
    // resources that left the queue stay until they reach its front.
    std::deque<Waiting> m_WaitLoadList;
    size_t m_WaitingCount = 0;
    int64_t m_FrontKey = 0;
    int64_t m_BackKey = 0;
    // Dependency name -> resources that waited for it when queued, so a
    // finish looks only at those instead of the whole queue.
    std::unordered_map<std::string, std::vector<IRes*>> m_Dependents;
    // Queued while an asynchronous load runs: looked at by the next pass.
    std::vector<IRes*> m_Fresh;
    size_t m_InFlightCount = 0;
    // Finish handlers put on resources since the loader last let go of all.
    size_t m_HandlerRegistrations = 0;
    AllDoneCallback m_Listener;
    IResLoaderStrategy* m_Strategy = defaultStrategy();
    bool m_CacheFlag = false;
    int32_t m_LoadingCount = 0;
    std::list<CallBackWrap> m_CallbackRecardList;
    std::string m_LoaderName;

    bool m_AsyncRunning = false;  // a LoadAsync waits for its resources
    bool m_InPass = false;
    // Work for the running pass: finished names, or a look at everything.
    std::vector<std::string> m_Finished;
    bool m_FullPass = false;
    // Resources being queued, so a dependency cycle cannot recurse for ever.
    std::unordered_set<const IRes*> m_Adding;
    // Counts resets, so a pass notices the loader was given back meanwhile.
    uint32_t m_Generation = 0;
    bool m_Active = false;
    std::list<ResLoader*>::iterator m_ActiveIt;

    static inline std::list<ResLoader*> s_ActiveLoaderList;
};

}  // namespace Ostra
