/*
 * Puts a pop-up at the pointer, picks the corner it opens from, and starts its growth. Read stores
 * the root's path, and OnCreated resolves it and takes the component's own rectangle as the
 * bounds. AdjustPosition needs both and a current world, and otherwise leaves everything as it
 * was.
 */
#include "framework/ui/helpers/PositionAdjuster.h"

#include <stdexcept>

#include "framework/ui/helpers/RectHelpers.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"
#include "framework/ui/seams/UIRootSeam.h"
#include "platform/tween/Tweens.h"

namespace Ostra {

using Hostrun::Vec2;
using Hostrun::Vec3;

void PositionAdjuster::AdjustPosition() {
    Hostrun::RectTransform* root = m_Root.get();
    Hostrun::RectTransform* parent = m_ParentRect.get();
    Hostrun::World* world = Hostrun::World::Current();
    if (!root || !parent || !world) return;
    Hostrun::Scenit* s = root->scenit();
    // A growth still running from an earlier call would go on writing the scale set below.
    Hostrun::Tweens::Kill(s);
    s->SetLocalScale({1, 1, 1});
    root->SetPivot(m_CenterVec);

    const Hostrun::Camera* camera = UIRootSeam::uiCamera();
    const Vec2 pointer = world->input().pointerPosition();
    const Vec3 v = RectTransformHelper::ScreenToViewportPoint(camera, {pointer.x, pointer.y, 0});
    s->SetPosition(RectTransformHelper::ScreenToWorldPoint(camera, {pointer.x, pointer.y, 0}));
    const Vec3 local = s->localPosition();
    const float a = local.x + m_Offset.x, b = local.y + m_Offset.y;
    s->SetLocalPosition({a, b, 0});

    const Vec2 lowerLeft = root->offsetMin();
    const Hostrun::Rect size = root->rect();
    const Hostrun::Rect bounds = parent->rect();
    Vec2 pivot;
    // The root is still pivoted at m_CenterVec. With the default 0.5, offsetMin is half a size
    // below the pointer, and another half gives the edge it would have at pivot 1. If that passes
    // the bounds the pivot is 0, whichever half the pointer is in.
    pivot.x = lowerLeft.x - size.width / 2 < bounds.x ? 0.f : (v.x > 0.5f ? 1.f : 0.f);
    pivot.y = lowerLeft.y - size.height / 2 < bounds.y ? 0.f : (v.y > 0.5f ? 1.f : 0.f);
    root->SetPivot(pivot);
    // Set again after the pivot change, so that the chosen corner lands on the point.
    s->SetLocalPosition({a, b, 0});

    if (m_AnimTime > 0) {
        s->SetLocalScale({});
        Hostrun::Tweens::Scale(s, 1, m_AnimTime).SetEase(m_AnimEase);
    }
}

void PositionAdjuster::OnCreated() {
    m_ParentRect = Hostrun::RectTransform::Of(scenit());
    Hostrun::Fields::ResolveInto(m_Root, scenit(), m_RootPath);
}

void PositionAdjuster::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "root", m_RootPath);
    Hostrun::Fields::Read(j, "offset", m_Offset);
    Hostrun::Fields::Read(j, "animTime", m_AnimTime);
    std::string ease;
    Hostrun::Fields::Read(j, "animEase", ease);
    // An absent or empty name keeps the current ease; an unknown one throws.
    if (!ease.empty() && !Hostrun::ParseEase(ease, m_AnimEase))
        throw std::runtime_error("\"animEase\": no ease \"" + ease + "\"");
    Hostrun::Fields::Read(j, "centerVec", m_CenterVec);
}

void PositionAdjuster::RemapReferences(const Hostrun::CloneMap& map) { Hostrun::RemapHandle(m_Root, map); }

}  // namespace Ostra
