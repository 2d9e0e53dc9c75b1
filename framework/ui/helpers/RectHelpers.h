#pragma once
// Small helpers for UI rectangles: the viewport rectangle a UI rectangle
// covers, a rectangle stretched between located points, a rectangle that
// copies another's size, and an icon centred together with its label.
//
// Viewport points are seen through the UI camera (UIRootSeam); without one
// the UI is drawn over the screen, where world x and y are pixels. Main thread
// only; RectTransformHelper keeps static scratch storage and is not re-entrant.
#include <array>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"

namespace Ostra {

class RectTransformHelper {
public:
    RectTransformHelper() = delete;
    // The viewport points (0 to 1 across the screen) of the rectangle's lower
    // left and upper right corners.
    static std::array<Hostrun::Vec2, 2> GetRectTransformViewPort(const Hostrun::RectTransform& target);

    // Through `uiCamera`, or over the screen when it is null.
    static Hostrun::Vec3 WorldToViewportPoint(const Hostrun::Camera* uiCamera, Hostrun::Vec3 world);
    static Hostrun::Vec3 ScreenToViewportPoint(const Hostrun::Camera* uiCamera, Hostrun::Vec3 screen);
    static Hostrun::Vec3 ScreenToWorldPoint(const Hostrun::Camera* uiCamera, Hostrun::Vec3 screen);

private:
    static inline std::array<Hostrun::Vec3, 4> m_TempPosArray;
};

// Stretches its own rectangle between located points: only points 0 and 2
// (opposite corners) and their x and y are used.
class RectTransformModify : public Hostrun::Behaviour {
public:
    // Fewer than four points change nothing.
    void SetLocatingPoints(const std::vector<Hostrun::Vec3>& vec);
    void SetLocatingPoints(const std::vector<Hostrun::Vec3>& vec, Hostrun::Vec2 sizeOffset,
                           Hostrun::Vec2 positionOffset);
    // Local position: the corners' midpoint plus `posOffset`, z 0; size: the
    // corners' distance on each axis plus `sizeOffset`.
    void UpdateRectTransform(const std::vector<Hostrun::Vec3>& vec, Hostrun::Vec2 sizeOffset,
                             Hostrun::Vec2 posOffset);
    Hostrun::RectTransform* rectTransform() const { return m_RectTransform.get(); }

    // Takes the rectangle on its scenit, adding one when there is none.
    void OnCreated() override;

private:
    Hostrun::Handle<Hostrun::RectTransform> m_RectTransform;
};

// Once per frame its own rectangle takes the target's size plus an offset.
class SizeAdjuster : public Hostrun::Behaviour {
public:
    Hostrun::Handle<Hostrun::RectTransform> m_Target;
    Hostrun::Vec2 m_Offset;

    void OnCreated() override;
    void OnFrame() override;
    // Fields: "target" (a path), "offset".
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

private:
    Hostrun::Handle<Hostrun::RectTransform> m_SelfTransform;
    std::string m_TargetPath;
};

class UICenterHelper {
public:
    UICenterHelper() = delete;
    // Icon, gap and label centred together on x = 0: the image placed by its
    // centre, the text by its left edge, both by their preferred widths;
    // their local y and z stay.
    static void CenterImageWithText(Hostrun::Image* img, Hostrun::UiText* text, float offset);
};

}  // namespace Ostra
