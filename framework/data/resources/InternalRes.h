#pragma once
// A built-in resource: "Resources/" followed by its path among the engine's
// built-in resources (BuiltIns). Paths that are absolute or hold a ".."
// segment are refused by the engine and fail to load.
#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/AssetRequest.h"
#include "framework/data/resources/BaseRes.h"

namespace Ostra {

class InternalRes final : public BaseRes {
  public:
    static constexpr std::string_view PREFIX_KEY = "Resources/";

    static std::unique_ptr<IRes> Allocate(const std::string& name);
    // The name without its first ten characters ("Resources/").
    static std::string Name2Path(std::string_view name);

    bool LoadSync() override;
    void LoadAsync() override;
    Hostrun::Routine StartIEnumeratorTask(std::function<void()> finishCallback) override;
    void AcceptLoaderStrategySync(IResLoader* loader, IResLoaderStrategy* strategy) override;
    void AcceptLoaderStrategyAsync(IResLoader* loader, IResLoaderStrategy* strategy) override;
    void Recycle2Cache() override { RecycleTo(this); }
    void OnCacheReset() override;

  protected:
    float CalculateProgress() const override;

  private:
    std::shared_ptr<Hostrun::AssetRequest> m_ResourceRequest;
};

}  // namespace Ostra
