#pragma once
// An asset inside a bundle, and a scene inside a bundle, named by its asset
// name in the asset table, which also gives the holding bundle. The bundle is
// the resource's one dependency, so a loader loads it first.
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetRequest.h"
#include "framework/data/resources/BaseRes.h"

namespace Ostra {

class AssetBundleRes;

class AssetRes : public BaseRes {
  public:
    static std::unique_ptr<IRes> Allocate(const std::string& name);

    // The holding bundle's name; null when the table gave none.
    const std::string* assetBundleName() const {
        return m_AssetBundleArray.empty() ? nullptr : &m_AssetBundleArray.front();
    }

    const std::vector<std::string>* GetDependResList() const override {
        return m_AssetBundleArray.empty() ? nullptr : &m_AssetBundleArray;
    }
    bool LoadSync() override;
    void LoadAsync() override;
    Hostrun::Routine StartIEnumeratorTask(std::function<void()> finishCallback) override;
    void AcceptLoaderStrategySync(IResLoader* loader, IResLoaderStrategy* strategy) override;
    void AcceptLoaderStrategyAsync(IResLoader* loader, IResLoaderStrategy* strategy) override;
    void Recycle2Cache() override { RecycleTo(this); }
    void OnCacheReset() override;

  protected:
    float CalculateProgress() const override;
    // The holding bundle from the asset table; none (logged) when the table
    // lacks the record or its bundle.
    void InitAssetBundleName();
    // The registered bundle resource when its bundle is loaded; otherwise
    // logs and gives null.
    AssetBundleRes* LoadedBundle() const;

    std::vector<std::string> m_AssetBundleArray;  // empty, or the one bundle name
    std::shared_ptr<Hostrun::AssetRequest> m_AssetBundleRequest;
};

// Ready as soon as its bundle is loaded; the scene itself is opened from the
// loaded bundle by the scene loader.
class SceneRes final : public AssetRes {
  public:
    static std::unique_ptr<IRes> Allocate(const std::string& name);

    bool LoadSync() override;
    void LoadAsync() override { LoadSync(); }
    void Recycle2Cache() override { RecycleTo(this); }
};

}  // namespace Ostra
