/*
 * Converts between screen, world and viewport points, and sizes or places rectangles from points,
 * from another rectangle or from their content. The conversions go through the UI camera when
 * there is one and otherwise treat world units as screen pixels. The two behaviours look up their
 * rectangles in OnCreated, and their later calls do nothing if a needed one is absent.
 */
#include "framework/ui/helpers/RectHelpers.h"

#include <cmath>

#include "platform/device/Screen.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "framework/ui/seams/UIRootSeam.h"

namespace Ostra {

using Hostrun::Camera;
using Hostrun::RectTransform;
using Hostrun::Vec2;
using Hostrun::Vec3;

Vec3 RectTransformHelper::WorldToViewportPoint(const Camera* uiCamera, Vec3 world) {
    if (uiCamera) return uiCamera->WorldToViewportPoint(world);
    const Vec2 screen = Hostrun::Screen::size();
    // Without a camera a world unit is a pixel, so x = 540 on a screen 1080 wide becomes 0.5; z
    // passes through.
    return {world.x / screen.x, world.y / screen.y, world.z};
}

Vec3 RectTransformHelper::ScreenToViewportPoint(const Camera* uiCamera, Vec3 screen) {
    if (uiCamera) return uiCamera->ScreenToViewportPoint(screen);
    const Vec2 size = Hostrun::Screen::size();
    return {screen.x / size.x, screen.y / size.y, screen.z};
}

Vec3 RectTransformHelper::ScreenToWorldPoint(const Camera* uiCamera, Vec3 screen) {
    return uiCamera ? uiCamera->ScreenToWorldPoint(screen) : screen;
}

std::array<Vec2, 2> RectTransformHelper::GetRectTransformViewPort(const RectTransform& target) {
    // Corners 0 and 2 are the lower left and upper right. The array is scratch space overwritten
    // by each call, so the result is returned by value.
    m_TempPosArray = target.WorldCorners();
    const Camera* camera = UIRootSeam::uiCamera();
    const Vec3 lowerLeft = WorldToViewportPoint(camera, m_TempPosArray[0]);
    const Vec3 upperRight = WorldToViewportPoint(camera, m_TempPosArray[2]);
    return {Vec2{lowerLeft.x, lowerLeft.y}, Vec2{upperRight.x, upperRight.y}};
}

// Located points ------------------------------------------------------------------

void RectTransformModify::OnCreated() {
    RectTransform* rt = RectTransform::Of(scenit());
    m_RectTransform = rt ? rt : scenit()->AddBehaviour<RectTransform>();
}

void RectTransformModify::SetLocatingPoints(const std::vector<Vec3>& vec) { SetLocatingPoints(vec, {}, {}); }

void RectTransformModify::SetLocatingPoints(const std::vector<Vec3>& vec, Vec2 sizeOffset, Vec2 positionOffset) {
    if (vec.size() < 4) return;
    UpdateRectTransform(vec, sizeOffset, positionOffset);
}

void RectTransformModify::UpdateRectTransform(const std::vector<Vec3>& vec, Vec2 sizeOffset, Vec2 posOffset) {
    RectTransform* rt = m_RectTransform.get();
    if (!rt || vec.size() < 3) return;
    // Two opposite corners define the rectangle, which is why three points are enough here; fabs
    // below makes their order irrelevant.
    const Vec2 a{vec[0].x, vec[0].y}, c{vec[2].x, vec[2].y};
    const Vec2 centre = (a + c) / 2 + posOffset;
    // The local position places the pivot, so the rectangle is centred on this point when its
    // pivot is in the middle.
    scenit()->SetLocalPosition({centre.x, centre.y, 0});
    const Vec2 size = Vec2{std::fabs(c.x - a.x), std::fabs(c.y - a.y)} + sizeOffset;
    rt->SetSizeWithCurrentAnchors(Hostrun::RectAxis::Horizontal, size.x);
    rt->SetSizeWithCurrentAnchors(Hostrun::RectAxis::Vertical, size.y);
}

// Copied size --------------------------------------------------------------------------

void SizeAdjuster::OnCreated() {
    m_SelfTransform = RectTransform::Of(scenit());
    Hostrun::Fields::ResolveInto(m_Target, scenit(), m_TargetPath);
}

void SizeAdjuster::OnFrame() {
    RectTransform* target = m_Target.get();
    RectTransform* self = m_SelfTransform.get();
    if (!target || !self) return;
    // Read anew on each frame, so a target that changes size is followed without being told.
    const Vec2 size = target->rect().size() + m_Offset;
    self->SetSizeWithCurrentAnchors(Hostrun::RectAxis::Horizontal, size.x);
    self->SetSizeWithCurrentAnchors(Hostrun::RectAxis::Vertical, size.y);
}

void SizeAdjuster::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "target", m_TargetPath);
    Hostrun::Fields::Read(j, "offset", m_Offset);
}

void SizeAdjuster::RemapReferences(const Hostrun::CloneMap& map) { Hostrun::RemapHandle(m_Target, map); }

// Icon and label -----------------------------------------------------------------------

void UICenterHelper::CenterImageWithText(Hostrun::Image* img, Hostrun::UiText* text, float offset) {
    if (!img || !text) return;
    const float tw = text->preferredWidth(), iw = img->preferredWidth();
    // The left edge of the pair when centred on 0. With an icon of 40, a gap of 8 and text of 100
    // it is -74: the icon's centre goes to -54, the text starts at -26 and ends at 74.
    const float left = -(tw + iw + offset) / 2;
    Vec3 p = img->scenit()->localPosition();
    img->scenit()->SetLocalPosition({left + iw / 2, p.y, p.z});
    p = text->scenit()->localPosition();
    text->scenit()->SetLocalPosition({left + iw + offset, p.y, p.z});
}

}  // namespace Ostra
