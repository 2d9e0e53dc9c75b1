#pragma once
// Checks and updates a list of resource packages one after the other through
// their package handlers. A check asks every package at once and answers
// when all have; an update runs the packages in list order, skipping those
// with nothing to update, and answers true when none needs an update any
// more. Only one check or update runs at a time: asking for another meanwhile
// is ignored, its listener never called. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/app/Singleton.h"
#include "platform/scene/Delegate.h"
#include "framework/data/update/ResPackage.h"
#include "framework/data/update/ResPackageHandler.h"

namespace Ostra {

class ResUpdateMgr : public TSingleton<ResUpdateMgr> {
  public:
    static constexpr int32_t RES_UPDATE_EVENT_FINISH = 1;
    using PackageListener = Hostrun::Delegate<void(const ResPackage&, int32_t)>;
    using ResultListener = Hostrun::Delegate<void(bool)>;

    class ResPackageWrap {
      public:
        ResPackageWrap(ResPackage package, PackageListener listener)
            : m_Package(std::move(package)), m_Listener(std::move(listener)) {}
        const ResPackage& package() const { return m_Package; }
        // Made from the package on first use.
        ResPackageHandler& handler() const;
        void FireEvent(int32_t event) const {
            if (m_Listener) m_Listener(m_Package, event);
        }

      private:
        ResPackage m_Package;
        PackageListener m_Listener;
        mutable std::unique_ptr<ResPackageHandler> m_Handler;
    };

    void AddPackage(const ResPackage* package, PackageListener listener = nullptr);
    void CheckUpdate(ResultListener listener);
    void StartUpdate(ResultListener listener);
    void Clear();

    bool isUpdateing() const { return m_IsUpdateing; }
    bool needUpdate() const;
    float needUpdateFileSize() const;
    int32_t needUpdateFileCount() const;
    int32_t alreadyUpdateFileCount() const;
    // With the bytes the running download has received.
    float alreadyUpdateFileSize() const;
    ResPackageHandler* currentUpdateHandler() const;
    size_t packageCount() const { return m_UpdatePackageList.size(); }

  private:
    void OnPackageUpdateCheckResult(ResPackageHandler* handler);
    void FireCheckUpdateEvent();
    void TryStartNextUpdate();
    void OnPackageUpdateResult(ResPackageHandler* handler);
    void FireUpdateEvent();
    template <class T, class F>
    T Sum(F of) const {
        T total = 0;
        for (const auto& wrap : m_UpdatePackageList) total += (wrap->handler().*of)();
        return total;
    }

    // Wraps stay where they are: their handlers are told back by address.
    std::vector<std::unique_ptr<ResPackageWrap>> m_UpdatePackageList;
    ResultListener m_OnCheckUpdateListener;
    ResultListener m_OnUpdateListener;
    int32_t m_CheckFinishCount = 0;
    int32_t m_UpdateIndex = -1;
    bool m_IsUpdateing = false;
};

}  // namespace Ostra
