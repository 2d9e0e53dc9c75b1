#pragma once
// The enumerations through which screens deal with the panel manager, and
// the analytics hook it reports panel openings and closings to.
#include <cstdint>
#include <string>

namespace Ostra {

// The sorting range of a panel opened directly (counters in UIRoot).
enum class PanelType : uint8_t { Bottom = 0, Auto = 1, Top = 2 };

// What a panel does to the panels below it (bit flags).
enum class PanelHideMask : uint8_t {
    None = 0,
    // Below stays visible but takes no input.
    UnInteractive = 1,
    // Below is hidden.
    Hide = 2,
};
constexpr PanelHideMask operator|(PanelHideMask a, PanelHideMask b) {
    return static_cast<PanelHideMask>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasFlag(PanelHideMask mask, PanelHideMask flag) {
    return (static_cast<uint8_t>(mask) & static_cast<uint8_t>(flag)) != 0;
}

// The events of a panel's private view-event bus key.
enum class ViewEvent : int32_t {
    MIN = 0,
    Action_ClosePanel = 1,
    Action_HidePanel = 2,
    Action_ShowPanel = 3,
    OnPanelOpen = 4,
    OnPanelClose = 5,
    OnParamUpdate = 6,
    OnSortingLayerUpdate = 7,
    DumpTest = 8,
};

// A panel's answer to the back key (bit flags): PROCESS marks the key
// consumed, BLOCK stops the walk down the panels.
enum class BackKeyCodeResult : int32_t { NONE = 0, BLOCK = 1, PROCESS = 2, PROCESS_AND_BLOCK = 3 };

// How a panel is reported to analytics; None: not at all.
enum class PanelEventLogType : int32_t { None = 0, Single = 1, LifeCircleSingle = 2, Repeat = 3, Mix = 4 };

// The panel manager's analytics hook; the analytics hub installs itself
// (UIMgr::panelEventLogger). Never called with None.
class IPanelEventLogger {
public:
    virtual ~IPanelEventLogger() = default;
    virtual void LogPanelOpen(const std::string& panelName, PanelEventLogType eventType) = 0;
    virtual void LogPanelClose(const std::string& panelName, PanelEventLogType eventType) = 0;
};

}  // namespace Ostra
