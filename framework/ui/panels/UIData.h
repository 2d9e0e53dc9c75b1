#pragma once
// The registry of panels and sub-pages by UI id: which template to load (a
// bare asset name in bundle mode, else a path built from the kind's prefix),
// whether one instance at most may be open, how many closed instances are
// kept for reuse, and optionally the class the template's root must carry.
//
// The registry starts empty and is filled by the game's start-up before the
// first panel opens; a UI id is registered once and its record is never
// replaced, so records may be held by pointer. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/ui/panels/PanelClass.h"
#include "framework/ui/panels/UIID.h"

namespace Ostra {

class UIData {
public:
    UIData(AnyUIID pID, const PanelClass* pType, std::string pName, bool abMode);
    UIData(AnyUIID pID, const PanelClass* pType, std::string pName, bool singleton, int32_t cacheCount,
           bool abMode);
    virtual ~UIData() = default;

    const std::string& name() const { return m_Name; }
    int32_t uiID() const { return m_UIID; }
    const PanelClass* panelClassType() const { return m_PanelClassType; }
    // The registered count plus the short-term addition.
    int32_t cacheCount() const { return m_CacheCount + m_ShortCacheCount; }
    int32_t shortCacheCount() const { return m_ShortCacheCount; }
    void shortCacheCount(int32_t value) { m_ShortCacheCount = value; }
    bool isSingleton() const { return m_IsSingleton; }
    bool isABMode() const { return m_IsABMode; }
    // What follows the last '/' of the name.
    std::string shortName() const { return GenerateShortName(m_Name); }
    // The name the resource loader gets: the name itself in bundle mode,
    // else the kind's prefix formatted with it ("" while the prefix is unset).
    virtual std::string fullPath() const;
    virtual const std::string& prefixPath() const;

    // The bundle-mode reduction again, when the record is in bundle mode.
    void ProcessNameAsABMode();
    static std::string GenerateShortName(std::string_view name);

protected:
    std::string m_Name;
    int32_t m_UIID;
    const PanelClass* m_PanelClassType;
    int32_t m_CacheCount = 0;
    int32_t m_ShortCacheCount = 0;
    bool m_IsSingleton = true;
    bool m_IsABMode;
};

class PanelData final : public UIData {
public:
    using UIData::UIData;
    // One "{0}" for the template name; the game sets it at start-up.
    static inline std::string PREFIX_PATH;
    const std::string& prefixPath() const override { return PREFIX_PATH; }
};

// A part of a panel loaded into it separately: never a singleton, cache -1.
class PageData final : public UIData {
public:
    PageData(AnyUIID pID, const PanelClass* pType, std::string pName, bool abMode)
        : UIData(pID, pType, std::move(pName), false, -1, abMode) {}
    static inline std::string PREFIX_PATH;
    const std::string& prefixPath() const override { return PREFIX_PATH; }
};

class UIDataTable {
public:
    UIDataTable() = delete;

    // Bundle mode of the records made from now on.
    static inline bool s_IsABMode = false;
    static void SetABMode(bool abMode) { s_IsABMode = abMode; }

    static void AddPanelData(AnyUIID uiID, const PanelClass* pType, std::string pName, bool singleton = true,
                             int32_t cacheCount = 0);
    static void AddPageData(AnyUIID uiID, const PanelClass* pType, std::string pName);
    // A UI id already taken keeps its first record, with a warning.
    static void Add(std::unique_ptr<UIData> data);

    static UIData* Get(AnyUIID uiID);
    // By short name, exactly.
    static UIData* Get(std::string_view shortName);
    static UIData* Get(const char* shortName) { return Get(std::string_view(shortName)); }
    // -1 when no record has that short name.
    static int32_t PanelName2UIID(std::string_view shortName);

    // Forgets every record and the bundle mode (tests only: records handed
    // out before dangle).
    static void Reset();

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static inline std::unordered_map<int32_t, std::unique_ptr<UIData>> m_UIDataMap;
    static inline std::unordered_map<std::string, UIData*, NameHash, std::equal_to<>> m_UINameDataMap;
};

}  // namespace Ostra
