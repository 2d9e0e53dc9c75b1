#pragma once
// The popup hints: "config/TestGuideConfig.txt", one row per hint id (the
// values of TestGuideMgr::Type) with the hint it waits for ("LastID", -1:
// none), the hint whose first tap makes it permanent ("FinishID", -1: never
// reset), what the panel shows (mask, hand, close button, tip), how the copy
// of the control is placed (a UI node, projected or not, or a scene object),
// whether the game pauses, the copy's scale, the number of taps it takes and
// the tip's language key (empty: no tip).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framework/data/tables/TDTable.h"

namespace Tambro::Game {

class TDTestGuideConfig : public Ostra::TDRow<TDTestGuideConfig> {
public:
    int32_t iD() const { return m_ID; }
    int32_t lastID() const { return m_LastID; }
    int32_t finishID() const { return m_FinishID; }
    bool isMask() const { return m_IsMask; }
    bool isHand() const { return m_IsHand; }
    bool isTapClose() const { return m_IsTapClose; }
    bool isUI() const { return m_IsUI; }
    bool isScene() const { return m_IsScene; }
    bool isPause() const { return m_IsPause; }
    float scale() const { return m_Scale; }
    int32_t callbackCount() const { return m_CallbackCount; }
    const std::string& tips() const { return m_Tips; }

    int32_t TableKey() const { return m_ID; }
    static std::span<const Column> Columns() {
        static constexpr Column columns[] = {
            {"ID", &TDTestGuideConfig::m_ID},
            {"LastID", &TDTestGuideConfig::m_LastID},
            {"FinishID", &TDTestGuideConfig::m_FinishID},
            {"IsMask", &TDTestGuideConfig::m_IsMask},
            {"IsHand", &TDTestGuideConfig::m_IsHand},
            {"IsTapClose", &TDTestGuideConfig::m_IsTapClose},
            {"IsUI", &TDTestGuideConfig::m_IsUI},
            {"IsScene", &TDTestGuideConfig::m_IsScene},
            {"IsPause", &TDTestGuideConfig::m_IsPause},
            {"Scale", &TDTestGuideConfig::m_Scale},
            {"CallbackCount", &TDTestGuideConfig::m_CallbackCount},
            {"Tips", &TDTestGuideConfig::m_Tips}};
        return columns;
    }

private:
    int32_t m_ID = 0;
    int32_t m_LastID = 0;
    int32_t m_FinishID = 0;
    bool m_IsMask = false;
    bool m_IsHand = false;
    bool m_IsTapClose = false;
    bool m_IsUI = false;
    bool m_IsScene = false;
    bool m_IsPause = false;
    float m_Scale = 0;
    int32_t m_CallbackCount = 0;
    std::string m_Tips;
};

class TDTestGuideConfigTable : public Ostra::TDTable<TDTestGuideConfigTable, TDTestGuideConfig> {
public:
    static constexpr std::string_view TableName = "TestGuideConfig";
};

}  // namespace Tambro::Game
