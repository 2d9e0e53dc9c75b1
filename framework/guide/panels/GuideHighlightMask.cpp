/*
 * Turns the viewport rectangle of a target node into the parameters of a cut-out material. Reading
 * the template only stores paths and loads the material; creation resolves the paths to nodes,
 * takes the screen ratio from the UI camera and puts the material on the raw image. Each frame
 * then measures the target afresh, so the hole follows a moving node, while the scroll view's
 * rectangle is measured only when the dirty flag is set.
 */
#include "framework/guide/panels/GuideHighlightMask.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/assets/BuiltIns.h"
#include "framework/ui/helpers/RectHelpers.h"
#include "framework/ui/panels/UIMgr.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"
#include "framework/ui/root/UIRoot.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/widgets/ScrollView.h"

namespace Ostra {

// The cached edge, the dirty flag and the ratio keep their defaults, so a copy starts dirty and
// measures its own scroll view on its first frame. The material pointer is shared with the source.
GuideHighlightMask::GuideHighlightMask(const GuideHighlightMask& other)
    : Behaviour(other),
      m_Shape(other.m_Shape),
      m_Target(other.m_Target),
      m_Material(other.m_Material),
      m_RawImage(other.m_RawImage),
      m_RadiumRadio(other.m_RadiumRadio),
      m_TargetPath(other.m_TargetPath),
      m_RawImagePath(other.m_RawImagePath) {}

void GuideHighlightMask::target(Hostrun::RectTransform* t) {
    m_Target = t;
    m_IsDirty = true;
}

void GuideHighlightMask::OnCreated() {
    Hostrun::Fields::ResolveInto(m_Target, scenit(), m_TargetPath);
    Hostrun::Fields::ResolveInto(m_RawImage, scenit(), m_RawImagePath);
    UIMgr* mgr = UIMgr::Live();
    UIRoot* root = mgr ? mgr->uiRoot() : nullptr;
    const Hostrun::Camera* camera = root ? root->uiCamera() : nullptr;
    const float aspect = camera ? camera->aspect() : 0;
    // A camera aspect of 0.5625 (1080 by 1920) gives 1.778. Without a camera the ratio is 1, which
    // also avoids a division by zero.
    m_Radio = aspect > 0 ? 1 / aspect : 1;
    if (!m_RawImage) m_RawImage = scenit()->GetBehaviour<Hostrun::RawImage>();
    if (Hostrun::RawImage* image = m_RawImage.get()) {
        image->material = m_Material;
        image->SetColor(Hostrun::Color{0, 0, 0, 1});
    }
}

void GuideHighlightMask::OnFrame() {
    Hostrun::RectTransform* target = m_Target.get();
    Hostrun::Material* material = m_Material;
    if (!target || !material) return;
    // Looking for a scroll view walks up the parents, so it is done once for each target set, and
    // its rectangle is kept in m_Edge.
    if (m_IsDirty) {
        const auto* scroll = target->scenit()->GetBehaviourInParent<Hostrun::ScrollView>();
        const Hostrun::RectTransform* rect = scroll ? Hostrun::RectTransform::Of(scroll->scenit()) : nullptr;
        m_NeedCheckEdge = rect != nullptr;
        if (rect) {
            const auto edge = RectTransformHelper::GetRectTransformViewPort(*rect);
            m_Edge = {edge[0].x, edge[0].y, edge[1].x, edge[1].y};
        }
        m_IsDirty = false;
    }
    const auto corners = RectTransformHelper::GetRectTransformViewPort(*target);
    const float x0 = corners[0].x, y0 = corners[0].y, x1 = corners[1].x, y1 = corners[1].y;
    material->SetFloat("_CenterX", (x0 + x1) * 0.5f);
    material->SetFloat("_CenterY", (y0 + y1) * 0.5f);
    // 0.49 rather than 0.5 keeps the hole just inside the target: a width of 0.2 gives a half
    // width of 0.098, not 0.1.
    const float halfWidth = (x1 - x0) * 0.49f;
    const float halfHeight = (y1 - y0) * 0.49f;
    material->SetFloat("_Width", halfWidth);
    material->SetFloat("_Height", halfHeight);
    material->SetFloat("_Radio", m_Radio);
    material->SetInt("_Shape", static_cast<int>(m_Shape));
    // The smaller half extent bounds the radius: 0.098 by 0.049 with a factor of 1 gives 0.049.
    if (m_Shape == Shape::CircleSquare) material->SetFloat("_Radium", std::min(halfWidth, halfHeight) * m_RadiumRadio);
    if (m_NeedCheckEdge) {
        material->SetFloat("_CheckEdge", 1);
        material->SetVector("_Edge", m_Edge);
    } else {
        material->SetFloat("_CheckEdge", -1);
    }
}

void GuideHighlightMask::Read(const nlohmann::json& fields) {
    Hostrun::Fields::ReadEnum(fields, "shape", m_Shape,
                              {{"NONE", Shape::NONE},
                               {"Square", Shape::Square},
                               {"Circle", Shape::Circle},
                               {"CircleSquare", Shape::CircleSquare}});
    Hostrun::Fields::Read(fields, "radiumRadio", m_RadiumRadio);
    Hostrun::Fields::Read(fields, "target", m_TargetPath);
    Hostrun::Fields::Read(fields, "rawImage", m_RawImagePath);
    std::string material;
    Hostrun::Fields::Read(fields, "material", material);
    // No path leaves the material as it was; a path that loads nothing throws, so a mistyped
    // template fails at reading.
    if (!material.empty()) {
        m_Material = Hostrun::BuiltIns::Load<Hostrun::Material>(material);
        if (!m_Material) throw std::runtime_error("\"material\": no material at \"" + material + "\"");
    }
}

// After cloning, the handles must point at the clone's own nodes instead of the source's.
void GuideHighlightMask::RemapReferences(const Hostrun::CloneMap& map) {
    Hostrun::RemapHandle(m_Target, map);
    Hostrun::RemapHandle(m_RawImage, map);
}

}  // namespace Ostra
