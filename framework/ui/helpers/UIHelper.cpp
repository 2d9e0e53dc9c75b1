/*
 * Moves UI objects to new parents, tints their subtrees, tests the first touch against the pointer
 * router and turns a target about z. Only the touch test keeps state between calls, a scratch list
 * that it leaves empty after a hit.
 */
#include "framework/ui/helpers/UIHelper.h"

#include "platform/pointer/PointerRouter.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"

namespace Ostra {

using Hostrun::RectTransform;
using Hostrun::Scenit;

void UIHelper::AttachUI(Scenit* go, Scenit* parent) {
    if (!go) return;
    // The layout is read before the move because reparenting can change it. Without a rectangle
    // the placeholder values go unused, since the method returns right after SetParent.
    RectTransform* rt = RectTransform::Of(go);
    const Hostrun::Vec2 anchored = rt ? rt->anchoredPosition() : Hostrun::Vec2{};
    const Hostrun::Vec2 size = rt ? rt->sizeDelta() : Hostrun::Vec2{};
    const Hostrun::Vec3 scale = rt ? go->localScale() : Hostrun::Vec3{1, 1, 1};
    const Hostrun::Quat rotation = rt ? go->rotation() : Hostrun::Quat{};
    go->SetParent(parent, false);
    if (!rt) return;
    rt->SetAnchoredPosition(anchored);
    rt->SetSizeDelta(size);
    go->SetLocalScale(scale);
    // This is the world rotation, so under a turned parent the element keeps facing as before and
    // its local rotation changes instead.
    go->SetRotation(rotation);
}

void UIHelper::SetUINodeColor(Scenit* uiObj, const Hostrun::Color& color) {
    if (!uiObj) return;
    uiObj->Walk(true, [&color](const Scenit& s) {
        if (auto* image = s.GetBehaviour<Hostrun::Image>()) image->SetColor(color);
        if (auto* text = s.GetBehaviour<Hostrun::UiText>()) text->SetColor(color);
        return true;
    });
}

bool UIHelper::IsPointOverScenitMobile() {
    Hostrun::World* world = Hostrun::World::Current();
    Hostrun::PointerRouter* router = Hostrun::PointerRouter::current();
    // The touch count is checked first because touch 0 is read below.
    if (!world || !router || world->input().touchCount() == 0) return false;
    Hostrun::PointerEventData data;
    data.pointerId = world->input().GetTouch(0).fingerId;
    data.position = world->input().GetTouch(0).position;
    router->RaycastAll(data, m_TestCache);
    if (m_TestCache.empty()) return false;
    m_TestCache.clear();
    return true;
}

void TransformHandler::degreeValue(float degree) {
    m_DegreeValue = degree;
    // The angle is kept even when the target is gone, so a tween still reads back what it wrote.
    if (Scenit* target = m_Target.get()) target->SetLocalRotation(Degree2Quaternion(degree));
}

}  // namespace Ostra
