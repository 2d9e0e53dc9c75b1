/*
 * Stretches or shrinks UI elements to the canvas's real size. The canvas's scaler and rectangle
 * are looked up once, at singleton initialisation, and kept as handles; Ratios reads their current
 * values on each call, so a changed reference resolution counts from the next call. Both public
 * calculations go through Ratios.
 */
#include "framework/ui/screen/ResolutionHelper.h"

#include <algorithm>

#include "framework/core/log/Log.h"
#include "framework/ui/panels/UIMgr.h"
#include "framework/ui/root/UIRoot.h"
#include "platform/scene/Scenit.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Ostra {

void ResolutionHelper::OnSingletonInit() {
    UIMgr* mgr = UIMgr::S();
    UIRoot* root = mgr ? mgr->uiRoot() : nullptr;
    Hostrun::Canvas* canvas = root ? root->rootCanvas() : nullptr;
    if (canvas) {
        m_CanvasScaler = canvas->scenit()->GetBehaviour<Hostrun::CanvasScaler>();
        m_CanvasRoot = canvas->rectTransform();
    }
    if (!m_CanvasScaler || !m_CanvasRoot) Log::e("ResolutionHelper: the UI root canvas has no scaler or rectangle");
}

Hostrun::Vec2 ResolutionHelper::Ratios(ResolutionMode mode) const {
    const Hostrun::CanvasScaler* scaler = m_CanvasScaler.get();
    const Hostrun::RectTransform* rect = m_CanvasRoot.get();
    // Also keeps a zero or negative reference away from the divisions below; the ratios of 1 leave
    // x and y unchanged.
    if (!scaler || !rect || scaler->referenceResolution.x <= 0 || scaler->referenceResolution.y <= 0) return {1, 1};
    const Hostrun::Rect size = rect->rect();
    float w = size.width / scaler->referenceResolution.x;
    float h = size.height / scaler->referenceResolution.y;
    // With a canvas of 750 x 1667 and a reference of 750 x 1334, w is 1 and h about 1.25, so
    // KeepRatio gives 1 for both.
    if (mode == ResolutionMode::KeepRatio) w = h = std::min(w, h);
    return {w, h};
}

Hostrun::Vec3 ResolutionHelper::TranslateScale(Hostrun::Vec2 standardScale, ResolutionMode mode) const {
    const Hostrun::Vec2 r = Ratios(mode);
    return {standardScale.x * r.x, standardScale.y * r.y, 0};
}

// Multiplies what the target has now, so a second call scales it again: with w = 2, x goes from 10
// to 20 to 40.
void ResolutionHelper::AdapterResolution(Hostrun::RectTransform* target, ResolutionMode mode) const {
    if (!target) return;
    const Hostrun::Vec2 r = Ratios(mode);
    Hostrun::Scenit* s = target->scenit();
    const Hostrun::Vec3 scale = s->localScale();
    s->SetLocalScale({scale.x * r.x, scale.y * r.y, scale.z});
    const Hostrun::Vec2 at = target->anchoredPosition();
    target->SetAnchoredPosition({at.x * r.x, at.y * r.y});
}

}  // namespace Ostra
