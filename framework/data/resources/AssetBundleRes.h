#pragma once
// An asset bundle, named by its bundle name in the asset table. The file is
// ProjectPathConfig::AssetBundleName2Url(name): the downloaded copy when
// there is one, else the installed one. Its dependencies are the bundles the
// table lists for it.
#include <memory>
#include <string>
#include <vector>

#include "framework/data/resources/AbstractRes.h"
#include "platform/assets/AssetRequest.h"
#include "platform/assets/Bundle.h"

namespace Ostra {

class AssetBundleRes final : public AbstractRes {
  public:
    // Bundles loaded now.
    static inline int32_t s_ActiveCount = 0;

    static std::unique_ptr<IRes> Allocate(const std::string& name);
    ~AssetBundleRes() override;

    Hostrun::Bundle* assetBundle() const { return dynamic_cast<Hostrun::Bundle*>(asset()); }

    const std::vector<std::string>* GetDependResList() const override {
        return m_DependResList.empty() ? nullptr : &m_DependResList;
    }
    bool LoadSync() override;
    void LoadAsync() override;
    Hostrun::Routine StartIEnumeratorTask(std::function<void()> finishCallback) override;
    // Keeps `flag` for the later unload (whether the objects loaded from the
    // bundle die with it); always true, so a loader lets go of the bundle.
    bool UnloadImage(bool flag) override;
    void AcceptLoaderStrategySync(IResLoader* loader, IResLoaderStrategy* strategy) override;
    void AcceptLoaderStrategyAsync(IResLoader* loader, IResLoaderStrategy* strategy) override;
    void Recycle2Cache() override { RecycleTo(this); }
    void OnCacheReset() override;

  protected:
    float CalculateProgress() const override;
    void OnReleaseRes() override;

  private:
    void Opened(Hostrun::Bundle* bundle);

    bool m_UnloadFlag = true;
    std::vector<std::string> m_DependResList;
    std::shared_ptr<Hostrun::AssetRequest> m_AssetBundleCreateRequest;
    bool m_Counted = false;  // counted in s_ActiveCount
};

}  // namespace Ostra
