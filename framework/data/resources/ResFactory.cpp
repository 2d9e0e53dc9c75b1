/*
 * Creates resources from names or kind codes. Creation by name asks the asset-table creator first,
 * then walks the registered creators from the back of their list; creation by code goes straight
 * to the matching type. The list, the table creator and the once-only flag are static, and both
 * ways of creating and registering run the set-up before using them.
 */
#include "framework/data/resources/ResFactory.h"

#include "framework/data/resources/AssetBundleRes.h"
#include "framework/data/resources/AssetRes.h"
#include "framework/data/net/HotUpdateRes.h"
#include "framework/data/resources/InternalRes.h"
#include "framework/data/resources/LocalAudioRes.h"
#include "framework/core/log/Log.h"
#include "framework/data/net/NetRes.h"
#include "platform/scene/Registry.h"
#include "framework/data/resources/SpritesData.h"

namespace Ostra {

namespace {

// Any other code gives null without a log line. A table record of kind kInternal (3) thus creates
// nothing by name: the table has claimed the name, so the prefixes are not tried.
std::unique_ptr<IRes> CreateByAssetType(const std::string& name, int16_t assetType) {
    switch (assetType) {
        case eResType::kAssetBundle:
            return AssetBundleRes::Allocate(name);
        case eResType::kABAsset:
            return AssetRes::Allocate(name);
        case eResType::kABScene:
            return SceneRes::Allocate(name);
        default:
            return nullptr;
    }
}

}  // namespace

void ResFactory::Init() {
    if (s_Inited) return;
    // Set before the registrations below, because RegisterResCreate calls Init again; set after
    // them, the two would recurse without end.
    s_Inited = true;
    Log::i("Init[ResFactory]");
    ObjectPool<AssetBundleRes>::S().maxCacheCount(20);
    ObjectPool<AssetRes>::S().maxCacheCount(40);
    ObjectPool<InternalRes>::S().maxCacheCount(40);
    ObjectPool<NetImageRes>::S().maxCacheCount(20);
    ObjectPool<LocalAudioRes>::S().maxCacheCount(5);
    s_AssetResCreatorWrap = std::make_unique<AssetResCreatorWrap>();
    // Later registrations are asked first.
    RegisterResCreate(std::string(InternalRes::PREFIX_KEY), &InternalRes::Allocate);
    RegisterResCreate(std::string(NetImageRes::PREFIX_KEY), &NetImageRes::Allocate);
    RegisterResCreate(std::string(NetTextRes::PREFIX_KEY), &NetTextRes::Allocate);
    RegisterResCreate(std::string(HotUpdateRes::PREFIX_KEY), &HotUpdateRes::Allocate);
    // Sprite sets load as configuration assets.
    Hostrun::Registry<Hostrun::ConfigAsset>::Global().Add<SpritesData>();
    RegisterResCreate(std::string(LocalAudioRes::PREFIX_KEY), &LocalAudioRes::Allocate);
}

bool ResFactory::AssetResCreatorWrap::CheckResType(std::string_view name) const {
    IAssetTable* table = ResFactory::assetTable();
    return table && table->FindAssetData(name).has_value();
}

std::unique_ptr<IRes> ResFactory::AssetResCreatorWrap::CreateRes(const std::string& name) const {
    IAssetTable* table = ResFactory::assetTable();
    if (!table) return nullptr;
    std::optional<AssetRecord> record = table->FindAssetData(name);
    return record ? CreateByAssetType(name, record->assetType) : nullptr;
}

std::unique_ptr<IRes> ResFactory::Create(const std::string& name) {
    Init();
    if (s_AssetResCreatorWrap->CheckResType(name)) return s_AssetResCreatorWrap->CreateRes(name);
    // With an added key "NetImage:big/", the name "NetImage:big/a" reaches that creator before the
    // built-in "NetImage:" one, though both keys match.
    for (auto it = s_CreatorList.rbegin(); it != s_CreatorList.rend(); ++it)
        if ((*it)->CheckResType(name)) return (*it)->CreateRes(name);
    Log::e("Not Find ResCreate For Res:" + name);
    return nullptr;
}

// The asset table is not consulted, so codes 0 to 2 work even when none is set.
std::unique_ptr<IRes> ResFactory::Create(const std::string& name, int16_t assetType) {
    Init();
    switch (assetType) {
        case eResType::kAssetBundle:
        case eResType::kABAsset:
        case eResType::kABScene:
            return CreateByAssetType(name, assetType);
        case eResType::kInternal:
            return InternalRes::Allocate(name);
        case eResType::kNetImageRes:
            return NetImageRes::Allocate(name);
        case eResType::kHotUpdateRes:
            return HotUpdateRes::Allocate(name);
        default:
            Log::e("Invalid assetType :" + std::to_string(assetType));
            return nullptr;
    }
}

void ResFactory::RegisterResCreate(std::string key, ResCreator creator) {
    Init();
    // An empty key would match every name, since any string starts with the empty one, and so hide
    // all earlier registrations. An empty std::function would throw when called.
    if (!creator || key.empty()) {
        Log::e("Register InValid Creator.");
        return;
    }
    RegisterResCreateWarp(std::make_unique<ResCreatorWrap>(std::move(key), std::move(creator)));
}

void ResFactory::RegisterResCreateWarp(std::unique_ptr<IResCreatorWrap> wrap) {
    // Puts the built-in creators in the list ahead of the caller's wrap, so the wrap is asked
    // before them.
    Init();
    if (!wrap) {
        Log::e("Register InValid Wrap.");
        return;
    }
    s_CreatorList.push_back(std::move(wrap));
}

}  // namespace Ostra
