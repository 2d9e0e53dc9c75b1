#pragma once
// Cameras: orthographic or perspective projections of the world onto the
// screen, and the conversions between world, viewport (0..1 across the
// camera's part of the screen) and screen (pixels from the lower left)
// points. A camera looks along its scenit's forward axis (+z), with +y up;
// the z of a viewport or screen point is the distance in front of the camera.
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Hostrun {

class RenderTexture;

class Camera : public Behaviour {
public:
    // The first enabled camera on an active scenit tagged "MainCamera".
    static Camera* main();
    // Enabled cameras on active scenits, in creation order.
    static std::vector<Camera*> all();

    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;  // cameras with larger depth draw later, on top
    Rect rect{0, 0, 1, 1};  // part of the screen, in viewport units

    // Width over height: the camera's pixel rectangle unless set.
    float aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0; }
    // Where it draws, in screen pixels.
    Rect pixelRect() const;
    // The size of what it draws into instead of the screen's (0: the
    // screen's); SetTargetTexture sets it. With a size but no texture it
    // draws nowhere.
    int targetWidth = 0, targetHeight = 0;
    // Draws into `texture` (null: the screen again), taking its size as the
    // target size (render/RenderTexture.h says when it draws).
    void SetTargetTexture(RenderTexture* texture);
    RenderTexture* targetTexture() const { return targetTexture_.get(); }
    // Draws into its target texture now, over what the texture holds; false
    // without a target texture.
    bool Render();
    // Drawing: what it fills its part of the screen with first (nothing for
    // a camera that draws over another's picture), and the layers of the
    // world scenits it shows (bit n for layer n; canvases drawn through it
    // show whatever their layer).
    enum class ClearFlags { SolidColor, Nothing };
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor{0.11f, 0.13f, 0.17f, 1};
    uint32_t cullingMask = 0xFFFFFFFFu;
    bool ShowsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer & 1u) != 0; }

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
    Vec3 ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
    // From the near plane through the screen point, away from the camera.
    Ray ScreenPointToRay(Vec2 screen) const;

    void Read(const nlohmann::json& fields) override;

private:
    float aspect_ = 0;
    Handle<RenderTexture> targetTexture_;
};

}  // namespace Hostrun
