#pragma once
// The resource registry: one map from name to resource, the per-frame pass
// that frees what nobody references, and the queue that runs asynchronous
// loads first in, first out, at most eight at once.
//
// Names are compared exactly (letter case included). Owners never hold
// resources through the registry: they take a ResLoader, which adds and drops
// the references and marks the registry dirty; the next frame's pass then
// frees every unreferenced resource that is not loading. Main thread only.
//
// The asset table's loading sequence (ReloadABTable with its new-install
// check, and the two stored-settings keys below) belongs to the asset table's
// code, which defines ReloadABTable in ResMgrAssetTable.cpp.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/resources/IRes.h"
#include "framework/core/app/MonoSingleton.h"
#include "framework/core/time/TimeDebugger.h"

namespace Ostra {

class ResMgr : public TMonoSingleton<ResMgr> {
  public:
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::ResMgr};
    // Stored-settings keys of the new-install check.
    static constexpr std::string_view INNER_RES_PACKAGE = "eirp_1988520905";
    static constexpr std::string_view INNER_RES_BUILDTIME = "eirv_1988520905";

    using EnumeratorTask = std::function<Hostrun::Routine()>;

    ResMgr();
    ~ResMgr() override;

    // The registry of the current world if one exists, without making one.
    static ResMgr* Live() { return s_Live; }

    // Once, by the game's start-up: loads the asset table.
    void InitResMgr();
    // Loads the shipped asset table files, runs the new-install pass, loads
    // the downloaded ones, activates the "cn" packages and installs the table
    // for ResFactory.
    void ReloadABTable();
    // On a new installation: deletes downloaded bundles that the shipped
    // table defines newer, then records the shipped table's key and time.
    void ProcessNewInstall();
    bool CheckIsNewInstall();

    // The registered resource; with `createNew`, one made by ResFactory and
    // registered when there is none. Null when absent or not creatable.
    IRes* GetRes(const std::string& name, bool createNew);
    // Lookup only; null when absent or of another kind.
    template <class T>
    T* GetRes(std::string_view name) const {
        return dynamic_cast<T*>(Find(name));
    }
    // The asset of a registered resource when it is a T.
    template <class T>
    T* GetAsset(std::string_view name) const {
        IRes* res = Find(name);
        return res ? dynamic_cast<T*>(res->asset()) : nullptr;
    }

    void SetResMapDirty() { m_IsResMapDirty = true; }
    int32_t totalResCount() const { return static_cast<int32_t>(m_ResDictionary.size()); }

    // Queued first in, first out; starts at once while fewer than eight run.
    // The task must stay alive until it calls its finish callback.
    void PostIEnumeratorTask(IEnumeratorTask* task);
    // Outside the queue: started at once on the registry's scenit.
    void PostEnumeratorTask(const EnumeratorTask& task);
    void PostIEnumerator(Hostrun::Routine routine);

    // One text: the number of loaded bundles and every registered bundle name.
    void Dump() const;
    TimeDebugger& timeDebugger();

    void OnFrame() override;
    void OnDestroyed() override;

  private:
    // Resources by name: open addressing over slots that keep the name's
    // hash, so that a probe compares names only when the hashes agree, and no
    // node is made per resource. The name compared is the resource's own
    // (a resource is registered under its name and keeps it), so a slot holds
    // no copy and a probe reads a quarter of a cache line.
    class NameIndex {
      public:
        static size_t Hash(std::string_view name) { return std::hash<std::string_view>{}(name); }
        IRes* find(std::string_view name) const { return find(name, Hash(name)); }
        IRes* find(std::string_view name, size_t hash) const;
        // Nothing when the name is present already.
        void emplace(std::string_view name, size_t hash, IRes* res);
        void erase(std::string_view name);
        size_t size() const { return m_Count; }

      private:
        struct Slot {
            size_t hash = 0;
            IRes* res = nullptr;  // null: free
        };
        size_t Home(size_t hash) const { return (hash * 0x9E3779B97F4A7C15ull >> 32) & (m_Slots.size() - 1); }
        void Rehash(size_t slots);
        std::vector<Slot> m_Slots;  // power-of-two size, at most half full
        size_t m_Count = 0;
    };
    IRes* Find(std::string_view name) const;
    void RemoveUnusedRes();
    void TryStartTask();
    static Hostrun::Routine GuardTask(Hostrun::Routine task, std::function<void()> release);

    static inline ResMgr* s_Live = nullptr;

    NameIndex m_ResDictionary;
    // Creation order; owns the resources. Freed slots are null until the pass
    // compacts the list.
    std::vector<std::unique_ptr<IRes>> m_ResList;
    int32_t m_CurrentCoroutineCount = 0;
    int32_t m_MaxCoroutineCount = 8;
    std::unique_ptr<TimeDebugger> m_TimeDebugger;
    std::deque<IEnumeratorTask*> m_IEnumeratorTaskStack;
    bool m_IsWorking = true;
    bool m_IsResMapDirty = false;
    bool m_StartingTasks = false;
};

}  // namespace Ostra
