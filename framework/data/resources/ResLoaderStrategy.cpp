/*
 * Turns a finished bundle into queue entries for its assets; without a loader or a bundle it does
 * nothing.
 */
#include "framework/data/resources/ResLoaderStrategy.h"

#include "framework/data/resources/AssetBundleRes.h"
#include "framework/core/parse/PathHelper.h"

namespace Ostra {

void UILoaderStrategy::QueueBundleAssets(IResLoader* loader, AssetBundleRes* res) {
    Hostrun::Bundle* bundle = res ? res->assetBundle() : nullptr;
    if (!loader || !bundle) return;
    const std::vector<std::string>& names = bundle->assetNames();
    // Backwards, since each front insertion lands ahead of the previous one.
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        loader->Add2Load(PathHelper::FullAssetPath2Name(*it), nullptr, false);
}

}  // namespace Ostra
