/*
 * Finds the canvas that governs a scenit by walking up its parents, and fits root canvases to the
 * screen or to a camera's view. Root, drawing order and event camera are worked out from the
 * parent chain on each call, so reparenting leaves nothing stale. Placement takes the factor from
 * an enabled CanvasScaler on the same scenit, then sizes, scales and positions the rectangle.
 * Loading has two steps: Read keeps the camera's path, and OnCreated resolves it to a handle.
 */
#include "platform/ui/Canvas.h"

#include <cmath>
#include <numbers>

#include "platform/render/Camera.h"
#include "platform/device/Screen.h"
#include "platform/scene/BehaviourCast.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/ui/CanvasUpdates.h"
#include "platform/ui/RectTransform.h"

namespace Hostrun {

Canvas* Canvas::Of(const Scenit* scenit) {
    for (const Scenit* s = scenit; s; s = s->parent())
        if (Canvas* c = FindBehaviour<Canvas>(*s)) return c;
    return nullptr;
}

void Canvas::ForceUpdateCanvases() {
    if (CanvasUpdates* u = CanvasUpdates::Get()) u->UpdateCanvases();
}

void Canvas::SetWorldCamera(Camera* camera) { worldCamera_ = camera; }

// Looks from the parent up, so a canvas never finds itself; without a scenit it counts as a root.
Canvas* Canvas::parentCanvas() const { return scenit() ? Of(scenit()->parent()) : nullptr; }

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = c->parentCanvas()) c = p;
    return const_cast<Canvas*>(c);
}

// Climbs until a canvas overrides sorting or has none above it. A child of order 5 under a root of
// order 2 draws at 2, or at 5 once it overrides.
int Canvas::renderOrder() const {
    const Canvas* c = this;
    while (!c->overrideSorting) {
        Canvas* p = c->parentCanvas();
        if (!p) break;
        c = p;
    }
    return c->sortingOrder_;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    return root->renderMode == RenderMode::Camera ? root->worldCamera() : nullptr;
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(scenit()); }

void Canvas::UpdateRootPlacement() {
    if (!isRootCanvas()) return;
    Scenit* s = scenit();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    // The factor must be settled before the size is divided by it: 1600 by 1200 pixels at factor 2
    // give 800 by 600 units.
    if (auto* scaler = s->GetBehaviour<CanvasScaler>(); scaler && scaler->enabled()) {
        SetScaleFactor(scaler->ComputeScaleFactor(Screen::size()));
    }
    Camera* camera = renderMode == RenderMode::Camera ? worldCamera() : nullptr;
    Vec2 pixels = camera ? camera->pixelRect().size() : Screen::size();
    Vec2 size = pixels / scaleFactor_;
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    // One world unit per pixel over the screen; through a camera, the view's
    // height at the plane spread over the canvas's height.
    float worldPerUnit = scaleFactor_;
    Vec3 position{pixels.x / 2, pixels.y / 2, 0};
    Quat rotation;
    if (camera) {
        const Scenit* cs = camera->scenit();
        // Dividing by 360 rather than 180 gives half the field of view in radians: 60 degrees at
        // distance 100 is 2 * 100 * tan(30 degrees), about 115.5 world units.
        float viewHeight = camera->orthographic
                               ? 2 * camera->orthographicSize
                               : 2 * planeDistance * std::tan(camera->fieldOfView * std::numbers::pi_v<float> / 360.f);
        worldPerUnit = viewHeight / size.y;
        rotation = cs->rotation();
        position = cs->position() + rotation * Vec3{0, 0, planeDistance};
    }
    // Cancels the scale inherited from above, so the world scale comes out as worldPerUnit: 1
    // under a parent scaled by 2 needs a local 0.5.
    Vec3 parentScale = s->parent() ? s->parent()->lossyScale() : Vec3{1, 1, 1};
    s->SetLocalScale(Vec3::Divide({worldPerUnit, worldPerUnit, worldPerUnit}, parentScale));
    s->SetRotation(rotation);
    s->SetPosition(position);
}

void Canvas::OnEnabled() {
    if (CanvasUpdates* u = CanvasUpdates::Get()) u->AddCanvas(this);
    UpdateRootPlacement();
}

void Canvas::Read(const nlohmann::json& j) {
    Fields::ReadEnum(j, "renderMode", renderMode, {{"Overlay", RenderMode::Overlay}, {"Camera", RenderMode::Camera}});
    Fields::Read(j, "planeDistance", planeDistance);
    Fields::Read(j, "overrideSorting", overrideSorting);
    Fields::Read(j, "pixelPerfect", pixelPerfect);
    Fields::Read(j, "sortingOrder", sortingOrder_);
    float factor = scaleFactor_;
    Fields::Read(j, "scaleFactor", factor);
    // Goes through the setter so that a zero or negative factor becomes 1, as placement divides by
    // it.
    SetScaleFactor(factor);
    Fields::Read(j, "worldCamera", cameraPath_);
}

void Canvas::OnCreated() { Fields::ResolveInto(worldCamera_, scenit(), cameraPath_); }

void Canvas::RemapReferences(const CloneMap& map) { RemapHandle(worldCamera_, map); }

// -----------------------------------------------------------------------------

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float rw = screen.x / referenceResolution.x, rh = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case MatchMode::Expand:
            return std::min(rw, rh);
        case MatchMode::Shrink:
            return std::max(rw, rh);
        case MatchMode::MatchWidthOrHeight:
            break;
    }
    float m = Clamp01(matchWidthOrHeight);
    // Blending logarithms makes halving and doubling weigh the same. With ratios 2 and 1 and a
    // match of 0.5, the logs 1 and 0 blend to 0.5, giving about 1.41.
    return std::exp2(LerpUnclamped(std::log2(rw), std::log2(rh), m));
}

// Places the canvas again, since it may have been enabled first and sized without this scaler.
void CanvasScaler::OnEnabled() {
    if (scenit())
        if (Canvas* c = scenit()->GetBehaviour<Canvas>()) c->UpdateRootPlacement();
}

void CanvasScaler::Read(const nlohmann::json& j) {
    Fields::ReadEnum(j, "uiScaleMode", uiScaleMode,
                     {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                      {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
    Fields::Read(j, "scaleFactor", scaleFactor);
    Fields::Read(j, "referenceResolution", referenceResolution);
    Fields::ReadEnum(j, "screenMatchMode", screenMatchMode,
                     {{"MatchWidthOrHeight", MatchMode::MatchWidthOrHeight},
                      {"Expand", MatchMode::Expand},
                      {"Shrink", MatchMode::Shrink}});
    Fields::Read(j, "matchWidthOrHeight", matchWidthOrHeight);
    Fields::Read(j, "referencePixelsPerUnit", referencePixelsPerUnit);
}

}  // namespace Hostrun
