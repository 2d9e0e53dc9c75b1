/*
 * Holds the UI's shared scene references and hands out panel sort indexes and parking positions.
 * Read stores only paths; Resolve turns them into handles, once from OnCreated and again on each
 * getter call. Each Require method advances a counter or cursor that the matching Release method
 * can step back, so callers must return exactly the value they were given.
 */
#include "framework/ui/root/UIRoot.h"

#include <nlohmann/json.hpp>

#include "platform/render/Camera.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/ui/Canvas.h"

namespace Ostra {

namespace {
constexpr int32_t kRangeStep = 10;
constexpr float kParkingStep = 1000;
}  // namespace

void UIRoot::Resolve() const {
    Hostrun::Scenit* self = scenit();
    // With no scenit there is nothing to look the paths up from, so the handles stay as they are.
    if (!self) return;
    Hostrun::Fields::ResolveInto(m_PanelRoot, self, m_PanelRootPath);
    Hostrun::Fields::ResolveInto(m_HideRoot, self, m_HideRootPath);
    Hostrun::Fields::ResolveInto(m_UICamera, self, m_UICameraPath);
    Hostrun::Fields::ResolveInto(m_RootCanvas, self, m_RootCanvasPath);
}

Hostrun::Scenit* UIRoot::panelRoot() const {
    Resolve();
    return m_PanelRoot.get();
}

Hostrun::Scenit* UIRoot::hideRoot() const {
    Resolve();
    return m_HideRoot.get();
}

Hostrun::Camera* UIRoot::uiCamera() const {
    Resolve();
    return m_UICamera.get();
}

Hostrun::Canvas* UIRoot::rootCanvas() const {
    Resolve();
    return m_RootCanvas.get();
}

void UIRoot::SetReferences(Hostrun::Scenit* panelRoot, Hostrun::Scenit* hideRoot, Hostrun::Camera* uiCamera,
                           Hostrun::Canvas* rootCanvas) {
    m_PanelRoot = panelRoot;
    m_HideRoot = hideRoot;
    m_UICamera = uiCamera;
    m_RootCanvas = rootCanvas;
}

int32_t UIRoot::RequireNextPanelSortingOrder(PanelType panelType) {
    switch (panelType) {
        case PanelType::Bottom: return 0;
        case PanelType::Auto: return m_AutoPanelOrder += kRangeStep;
        case PanelType::Top: return m_TopPanelOrder += kRangeStep;
    }
    // A value that matches no case lands here and leaves both counters alone.
    return m_AutoPanelOrder;
}

void UIRoot::ReleasePanelSortingOrder(int32_t sortingIndex) {
    // Each counter holds the last index given out. With the Auto counter at 40, releasing 40
    // brings it to 30, while releasing 20 matches neither counter and changes nothing.
    if (sortingIndex == m_AutoPanelOrder)
        m_AutoPanelOrder = sortingIndex - kRangeStep;
    else if (sortingIndex == m_TopPanelOrder)
        m_TopPanelOrder = sortingIndex - kRangeStep;
}

Hostrun::Vec3 UIRoot::RequireNextFreePos() {
    // The step comes before the return, so the cursor equals the last position given out, which
    // ReleaseFreePos relies on.
    m_NextFreePos.y += kParkingStep;
    return m_NextFreePos;
}

void UIRoot::ReleaseFreePos(Hostrun::Vec3 pos) {
    // Comparing y is enough, since x and z stay fixed.
    if (pos.y == m_NextFreePos.y) m_NextFreePos.y -= kParkingStep;
}

void UIRoot::Read(const nlohmann::json& fields) {
    Hostrun::Fields::Read(fields, "panelRoot", m_PanelRootPath);
    Hostrun::Fields::Read(fields, "hideRoot", m_HideRootPath);
    Hostrun::Fields::Read(fields, "uiCamera", m_UICameraPath);
    Hostrun::Fields::Read(fields, "rootCanvas", m_RootCanvasPath);
}

void UIRoot::RemapReferences(const Hostrun::CloneMap& map) {
    Hostrun::RemapHandle(m_PanelRoot, map);
    Hostrun::RemapHandle(m_HideRoot, map);
    Hostrun::RemapHandle(m_UICamera, map);
    Hostrun::RemapHandle(m_RootCanvas, map);
}

}  // namespace Ostra
