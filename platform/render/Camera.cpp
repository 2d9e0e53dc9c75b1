/*
 * Converts points between world space, the viewport (0 to 1 across the camera's rectangle) and
 * screen pixels, and finds the enabled cameras of the current world. The z of a viewport or screen
 * point is the distance along the camera's forward axis and passes through the conversions
 * unchanged. World and viewport conversions share HalfHeightAt and the aspect, which keeps them
 * inverse to each other; the screen conversions rest on pixelRect.
 */
#include "platform/render/Camera.h"

#include <cmath>
#include <numbers>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/device/Screen.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace Hostrun {

namespace {
// Half the height of the view at a distance. Dividing by 360 halves the angle and turns degrees
// into radians at once: 60 degrees at distance 10 gives 10 * tan(30°), about 5.77. An orthographic
// view has the same height at any distance.
float HalfHeightAt(const Camera& c, float distance) {
    if (c.orthographic) return c.orthographicSize;
    return distance * std::tan(c.fieldOfView * std::numbers::pi_v<float> / 360.f);
}
}  // namespace

Camera* Camera::main() {
    World* w = World::Current();
    if (!w) return nullptr;
    // Searched afresh on each call; with several tagged cameras the first enabled one found wins.
    for (Camera* c : w->FindBehaviours<Camera>())
        if (c->enabled() && c->scenit()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::all() {
    std::vector<Camera*> out;
    if (World* w = World::Current())
        for (Camera* c : w->FindBehaviours<Camera>())
            if (c->enabled()) out.push_back(c);
    return out;
}

Rect Camera::pixelRect() const {
    float w = targetWidth > 0 ? float(targetWidth) : float(Screen::width());
    float h = targetHeight > 0 ? float(targetHeight) : float(Screen::height());
    // `rect` holds fractions of the target: x 0.5 and width 0.5 on a target 1000 wide give pixels
    // 500 to 1000.
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

void Camera::SetTargetTexture(RenderTexture* texture) {
    targetTexture_ = texture;
    // The size is copied here, and null sets it to 0, which makes pixelRect use the screen again.
    targetWidth = texture ? texture->width() : 0;
    targetHeight = texture ? texture->height() : 0;
}

bool Camera::Render() {
    RenderTexture* texture = targetTexture();
    return texture && texture->DrawCamera(*this);
}

float Camera::aspect() const {
    // A positive `aspect_` overrides the shape of the pixel rectangle.
    if (aspect_ > 0) return aspect_;
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.f;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Scenit* s = scenit();
    Vec3 p = s->rotation().Inverse() * (world - s->position());
    float halfH = HalfHeightAt(*this, p.z), halfW = halfH * aspect();
    // In perspective a point level with the camera has a view of no size; the centre is returned
    // instead of dividing by zero.
    if (halfH == 0 || halfW == 0) return {0.5f, 0.5f, p.z};
    return {0.5f + p.x / (2 * halfW), 0.5f + p.y / (2 * halfH), p.z};
}

// `v.z` chooses the depth: in perspective, 0 gives the camera's own position whatever x and y are.
Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    const Scenit* s = scenit();
    float halfH = HalfHeightAt(*this, v.z), halfW = halfH * aspect();
    Vec3 p{(v.x - 0.5f) * 2 * halfW, (v.y - 0.5f) * 2 * halfH, v.z};
    return s->position() + s->rotation() * p;
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    Rect r = pixelRect();
    // An empty rectangle yields 0 instead of a division by zero.
    return {r.width != 0 ? (screen.x - r.x) / r.width : 0, r.height != 0 ? (screen.y - r.y) / r.height : 0, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Vec3 v = ScreenToViewportPoint({screen.x, screen.y, nearClipPlane});
    Vec3 origin = ViewportToWorldPoint(v);
    // The ray starts on the near plane. Orthographic rays all run along the camera's forward axis,
    // while perspective ones lead away from its position, which needs a near plane other than 0 to
    // give a direction.
    Vec3 dir = orthographic ? scenit()->rotation() * Vec3{0, 0, 1} : (origin - scenit()->position()).Normalized();
    return {origin, dir};
}

void Camera::Read(const nlohmann::json& j) {
    Fields::Read(j, "orthographic", orthographic);
    Fields::Read(j, "orthographicSize", orthographicSize);
    Fields::Read(j, "fieldOfView", fieldOfView);
    Fields::Read(j, "nearClipPlane", nearClipPlane);
    Fields::Read(j, "farClipPlane", farClipPlane);
    Fields::Read(j, "depth", depth);
    Fields::Read(j, "rect", rect);
    Fields::Read(j, "targetWidth", targetWidth);
    Fields::Read(j, "targetHeight", targetHeight);
    Fields::ReadEnum(j, "clearFlags", clearFlags,
                     {{"SolidColor", ClearFlags::SolidColor}, {"Nothing", ClearFlags::Nothing}});
    Fields::Read(j, "backgroundColor", backgroundColor);
    // A list of layer numbers.
    if (auto it = j.find("cullingMask"); it != j.end()) {
        if (!it->is_array()) throw std::runtime_error("\"cullingMask\": expected a list of layers 0..31");
        // A given list replaces the whole mask: layers 0 and 3 give 1 + 8 = 9, and an empty list
        // gives 0. Without the key the mask stays as it was.
        cullingMask = 0;
        for (const auto& layer : *it) {
            // The type is tested first, so `get<int>` is reached only for integers; the range
            // keeps the shift below within 32 bits.
            if (!layer.is_number_integer() || layer.get<int>() < 0 || layer.get<int>() > 31)
                throw std::runtime_error("\"cullingMask\": expected a list of layers 0..31");
            cullingMask |= 1u << layer.get<int>();
        }
    }
}

}  // namespace Hostrun
