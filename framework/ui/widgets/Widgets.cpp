/*
 * Connects small behaviours to the objects their templates name. Paths are read from the fields
 * and resolved to handles at creation; after that each behaviour waits for its event: a toggle
 * change, an enabling, a mesh rebuild or a panel's re-order. A listener or timer that was started
 * is remembered by token or id, so that the matching teardown can end it.
 */
#include "framework/ui/widgets/Widgets.h"

#include "platform/render/Render.h"
#include "framework/ui/root/LayerDefine.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "framework/core/time/Timer.h"
#include "platform/ui/Canvas.h"
#include "platform/widgets/Toggle.h"

namespace Ostra {

using Hostrun::Fields::ResolveInto;

// ToggleExtend -------------------------------------------------------------------

void ToggleExtend::OnCreated() {
    ResolveInto(m_Toggle, scenit(), m_TogglePath);
    if (!m_Toggle) m_Toggle = scenit()->GetBehaviour<Hostrun::Toggle>();
    ResolveInto(m_EnableStateRoot, scenit(), m_EnablePath);
    ResolveInto(m_DisableStateRoot, scenit(), m_DisablePath);
    Hostrun::Toggle* toggle = m_Toggle.get();
    // Without a toggle nothing is listened to, and both roots stay as the template set them.
    if (!toggle) return;
    m_Token = toggle->onValueChanged.Add(Hostrun::Guarded(this, &ToggleExtend::OnToggleValueChange));
    // Applies the value the toggle has now, so the roots match before its first change.
    OnToggleValueChange(toggle->isOn());
}

void ToggleExtend::OnDestroyed() {
    // The toggle may be destroyed first; the handle then gives null and there is no listener left
    // to remove.
    if (Hostrun::Toggle* toggle = m_Toggle.get()) toggle->onValueChanged.Remove(m_Token);
    m_Token = 0;
}

void ToggleExtend::OnToggleValueChange(bool value) {
    if (Hostrun::Scenit* on = m_EnableStateRoot.get()) on->SetActive(value);
    if (Hostrun::Scenit* off = m_DisableStateRoot.get()) off->SetActive(!value);
}

void ToggleExtend::Read(const nlohmann::json& fields) {
    Hostrun::Fields::Read(fields, "toggle", m_TogglePath);
    Hostrun::Fields::Read(fields, "enableStateRoot", m_EnablePath);
    Hostrun::Fields::Read(fields, "disableStateRoot", m_DisablePath);
}

void ToggleExtend::RemapReferences(const Hostrun::CloneMap& map) {
    Hostrun::RemapHandle(m_Toggle, map);
    Hostrun::RemapHandle(m_EnableStateRoot, map);
    Hostrun::RemapHandle(m_DisableStateRoot, map);
}

// AutoDisableBehaviour -----------------------------------------------------------

void AutoDisableBehaviour::OnEnabled() {
    // Read only here: a delay changed while enabled counts from the next enabling. Written as a
    // negation, the test also turns away NaN.
    if (!(m_DelayTime > 0)) return;
    Timer* timer = Timer::S();
    if (!timer) return;
    auto disable = [](AutoDisableBehaviour& b, int) {
        // Cleared before the deactivation, so the OnDisabled it brings does not try to cancel the
        // entry that is just running.
        b.m_TimeItemID = 0;
        b.scenit()->SetActive(false);
    };
    const int32_t id = timer->Post2Scale(Run<int>(Hostrun::Guarded(this, disable)), m_DelayTime);
    m_TimeItemID = id > 0 ? id : 0;
}

void AutoDisableBehaviour::OnDisabled() {
    // Ends a pending delay, so that the next enabling counts in full instead of being cut short by
    // the old entry.
    if (m_TimeItemID > 0)
        if (Timer::TimeItem* item = Timer::TimeItem::GetTimeItemByID(m_TimeItemID)) item->Cancel();
    m_TimeItemID = 0;
}

void AutoDisableBehaviour::Read(const nlohmann::json& fields) { Hostrun::Fields::Read(fields, "delayTime", m_DelayTime); }

// RaycastArea --------------------------------------------------------------------

void RaycastArea::OnPopulateMesh(Hostrun::VertexHelper& vh) {
    // The mesh is left empty, so there is nothing to draw.
    vh.Clear();
    scenit()->SetLayer(LayerDefine::LAYER_HIDE_UI);
}

// SortingOrderObserver -----------------------------------------------------------

void SortingOrderObserver::OnSortingOrderUpdate() {
    Hostrun::Renderer* renderer = m_Renderer.get();
    Hostrun::Canvas* canvas = m_TargetCanvas.get();
    // Set afresh from the canvas, not added to the old order, so repeated calls do not drift.
    // Canvas order 100 with offset 5 gives 105; a negative offset puts the renderer below.
    if (renderer && canvas) renderer->sortingOrder = canvas->sortingOrder() + m_OrderOffset;
}

// Only resolves the references; the renderer keeps its own order until the first
// OnSortingOrderUpdate.
void SortingOrderObserver::OnCreated() {
    ResolveInto(m_TargetCanvas, scenit(), m_CanvasPath);
    ResolveInto(m_Renderer, scenit(), m_RendererPath);
}

void SortingOrderObserver::Read(const nlohmann::json& fields) {
    Hostrun::Fields::Read(fields, "targetCanvas", m_CanvasPath);
    Hostrun::Fields::Read(fields, "orderOffset", m_OrderOffset);
    Hostrun::Fields::Read(fields, "renderer", m_RendererPath);
}

void SortingOrderObserver::RemapReferences(const Hostrun::CloneMap& map) {
    Hostrun::RemapHandle(m_TargetCanvas, map);
    Hostrun::RemapHandle(m_Renderer, map);
}

}  // namespace Ostra
