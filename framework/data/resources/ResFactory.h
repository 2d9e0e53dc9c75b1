#pragma once
// Turns a resource name into a new resource of the right kind: a name the
// asset table knows becomes a bundle, asset or scene by its record's type;
// otherwise registered name prefixes decide, the newest registration first;
// the prefix stays part of the name. Set up on first use. Main thread only.
//
// Built-in prefixes, in registration order: "Resources/" (InternalRes),
// "NetImage:", "NetText:", "HotUpdateRes:" (the network and download kinds,
// registered in ResFactory.cpp's set-up by their own code) and "LocalMusic:"
// (LocalAudioRes).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/resources/IAssetTable.h"
#include "framework/data/resources/IRes.h"

namespace Ostra {

class ResFactory {
  public:
    ResFactory() = delete;

    // name -> a new resource (owned by the caller), or null.
    using ResCreator = std::function<std::unique_ptr<IRes>(const std::string& name)>;

    class IResCreatorWrap {
      public:
        virtual ~IResCreatorWrap() = default;
        virtual bool CheckResType(std::string_view name) const = 0;
        virtual std::unique_ptr<IRes> CreateRes(const std::string& name) const = 0;
    };

    // Accepts names that begin with its key (letter case included).
    class ResCreatorWrap final : public IResCreatorWrap {
      public:
        ResCreatorWrap(std::string key, ResCreator creator)
            : m_Key(std::move(key)), m_Creator(std::move(creator)) {}
        bool CheckResType(std::string_view name) const override { return name.starts_with(m_Key); }
        std::unique_ptr<IRes> CreateRes(const std::string& name) const override {
            return m_Creator(name);
        }

      private:
        std::string m_Key;
        ResCreator m_Creator;
    };

    // Accepts names the asset table knows; creates by the record's type.
    class AssetResCreatorWrap final : public IResCreatorWrap {
      public:
        bool CheckResType(std::string_view name) const override;
        std::unique_ptr<IRes> CreateRes(const std::string& name) const override;
    };

    static std::unique_ptr<IRes> Create(const std::string& name);
    // By eResType code, whatever the name.
    static std::unique_ptr<IRes> Create(const std::string& name, int16_t assetType);

    static void RegisterResCreate(std::string key, ResCreator creator);
    static void RegisterResCreateWarp(std::unique_ptr<IResCreatorWrap> wrap);

    // The asset table's answerer (see IAssetTable.h); null for none.
    static void SetAssetTable(IAssetTable* table) { s_AssetTable = table; }
    static IAssetTable* assetTable() { return s_AssetTable; }

  private:
    static void Init();

    static inline bool s_Inited = false;
    static inline std::vector<std::unique_ptr<IResCreatorWrap>> s_CreatorList;
    static inline std::unique_ptr<AssetResCreatorWrap> s_AssetResCreatorWrap;
    static inline IAssetTable* s_AssetTable = nullptr;
};

}  // namespace Ostra
