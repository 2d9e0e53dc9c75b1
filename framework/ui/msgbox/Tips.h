#pragma once
// Taps outside a tip or popup. TipsBehaviour notices a tap whose press and
// release both land outside its area; TipsPanel then closes its panel, hides
// it with its animation, or calls a listener.
//
// What a caller must know:
// - "Inside" is what the collected ray casters hit at or below an inside
//   object (the component's own scenit and those added). Only the collected
//   casters are asked: UI on a canvas whose caster was not added never counts
//   as inside, so a tap there counts as outside.
// - With no ray caster collected the component watches nothing.
// - TipsPanel ignores a tap in the frame in which the panels were re-sorted
//   or its panel opened, while its panel is not open, and (by default) while
//   another panel is on top (a toast does not count). It is enabled while its
//   panel is open.
//
// TipsPanel fields: "panel" (a path; the panel on its own scenit when
// absent), "checkOnlyTop" (true by default), "useQuendaUI" (hide with the
// panel's animation). Main thread only.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/core/events/Run.h"
#include "platform/pointer/PointerEvents.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Boxed.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class GraphicRaycaster;
}

namespace Ostra {

class AbstractPanel;

class TipsBehaviour : public Hostrun::Behaviour {
public:
    TipsBehaviour() = default;
    // A copy collects its own casters and inside objects when it is made.
    TipsBehaviour(const TipsBehaviour& other) : Behaviour(other) {}

    // Last element first; null and duplicates are ignored.
    void AddGraphicRaycaster(std::span<Hostrun::GraphicRaycaster* const> casters);
    void AddGraphicRaycaster(Hostrun::GraphicRaycaster* caster);
    // With `findRaycaster`, also the nearest caster at or above `transform`,
    // so that taps on it count as inside even on another canvas.
    void AddWhiteObject(Hostrun::Scenit* transform, bool findRaycaster = true);

    // Whether the pointer is over nothing inside.
    bool CheckIsTouchInEmptyObject();
    bool IsHitWhiteObject(const std::vector<Hostrun::RaycastResult>& results);
    // `transform` is an inside object or lies below one; destroyed entries
    // leave the list on the way.
    bool IsHitWhiteObject(const Hostrun::Scenit* transform);

    size_t raycasterCount() const { return m_GraphicRayCasterList ? m_GraphicRayCasterList->size() : 0; }
    size_t whiteObjectCount() const { return m_WhiteObjectList ? m_WhiteObjectList->size() : 0; }

    void OnCreated() override;
    void OnFrame() override;

protected:
    virtual void OnClickEmptyArea() {}

private:
    std::optional<std::vector<Hostrun::Handle<Hostrun::GraphicRaycaster>>> m_GraphicRayCasterList;
    std::optional<std::vector<Hostrun::Handle<Hostrun::Scenit>>> m_WhiteObjectList;
    bool m_HasDown = false;
    // Shared by every instance; main thread only.
    static inline std::vector<Hostrun::RaycastResult> s_Results;
};

class TipsPanel : public TipsBehaviour {
public:
    TipsPanel() = default;
    TipsPanel(const TipsPanel& other);

    void SetOnClickEmptyListener(Run<> callback) { m_Listener = std::move(callback); }
    AbstractPanel* panel() const { return m_Panel.get(); }

    void OnPanelUpdate(int32_t key, std::span<const Hostrun::Boxed> args);
    void OnParentPanelEvent(int32_t key, std::span<const Hostrun::Boxed> args);

    void OnCreated() override;
    void OnDestroyed() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

    bool m_CheckOnlyTop = true;
    bool m_UseQuendaUI = false;

protected:
    void OnClickEmptyArea() override;

private:
    void StopListening();

    Hostrun::Handle<AbstractPanel> m_Panel;
    Run<> m_Listener;
    int64_t m_PanelEventFrame = -1;
    // The view-event key listened on, 0 when none.
    int32_t m_ViewKey = 0;
    bool m_ListensUpdates = false;
    std::string m_PanelPath;
};

}  // namespace Ostra
