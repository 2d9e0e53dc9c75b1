#pragma once
// The UI root: where panels live (panel root), where templates are built
// before the panel manager attaches them (hidden root, inactive, so nothing
// in a new instance wakes before its ids are set), the UI camera, the root
// canvas, the sort-index counters of the Auto and Top ranges and the parking
// cursor of hidden panels.
//
// On the root of the UI root template ("Resources/UI/UIRoot"):
//   {"type": "UIRoot", "panelRoot": "Canvas/PanelRoot", "hideRoot": "HideRoot",
//    "uiCamera": "UICamera", "rootCanvas": "Canvas"}
// (paths relative to the root's scenit). Indexes of a range behave like a
// stack: only the index given out last moves its counter back. Main thread.
#include <cstdint>
#include <string>

#include "platform/math/Math.h"
#include "framework/ui/panels/PanelDefine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class Camera;
class Canvas;
class Scenit;
}  // namespace Hostrun

namespace Ostra {

class UIRoot : public Hostrun::Behaviour {
public:
    static constexpr int32_t TOP_PANEL_INDEX = 10000000;
    static constexpr int32_t GM_PANEL_INDEX = 20000000;
    static constexpr int32_t FLOAT_PANEL_INDEX = 20000001;

    Hostrun::Scenit* panelRoot() const;
    Hostrun::Scenit* hideRoot() const;
    Hostrun::Camera* uiCamera() const;
    Hostrun::Canvas* rootCanvas() const;
    // For roots built by code.
    void SetReferences(Hostrun::Scenit* panelRoot, Hostrun::Scenit* hideRoot, Hostrun::Camera* uiCamera,
                       Hostrun::Canvas* rootCanvas);

    // Bottom: 0; Auto and Top: their counter plus 10; anything else the Auto
    // counter as it is.
    int32_t RequireNextPanelSortingOrder(PanelType panelType);
    void ReleasePanelSortingOrder(int32_t sortingIndex);
    // 1000 further up each time, from (5000, 6000, 0).
    Hostrun::Vec3 RequireNextFreePos();
    void ReleaseFreePos(Hostrun::Vec3 pos);

    int32_t autoPanelOrder() const { return m_AutoPanelOrder; }
    int32_t topPanelOrder() const { return m_TopPanelOrder; }
    Hostrun::Vec3 nextFreePos() const { return m_NextFreePos; }

    void Read(const nlohmann::json& fields) override;
    void OnCreated() override { Resolve(); }
    void RemapReferences(const Hostrun::CloneMap& map) override;

private:
    void Resolve() const;

    mutable Hostrun::Handle<Hostrun::Scenit> m_PanelRoot;
    mutable Hostrun::Handle<Hostrun::Scenit> m_HideRoot;
    mutable Hostrun::Handle<Hostrun::Camera> m_UICamera;
    mutable Hostrun::Handle<Hostrun::Canvas> m_RootCanvas;
    int32_t m_AutoPanelOrder = 10;
    int32_t m_TopPanelOrder = TOP_PANEL_INDEX;
    Hostrun::Vec3 m_NextFreePos{5000, 5000, 0};
    std::string m_PanelRootPath, m_HideRootPath, m_UICameraPath, m_RootCanvasPath;
};

}  // namespace Ostra
