/*
 * Keeps a graphic's mesh up to date lazily: setters and rectangle changes only mark it, and mesh()
 * rebuilds it on the next request by running OnPopulateMesh and then the enabled mesh effects over
 * one VertexHelper. Layout marks take a separate path, to the end-of-frame rebuild.
 */
#include "platform/ui/Graphic.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/assets/BuiltIns.h"
#include "platform/layout/Layout.h"
#include "platform/render/Render.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/ui/Canvas.h"

namespace Hostrun {

// The mesh is not copied: the new graphic starts out dirty and builds its own.
Graphic::Graphic(const Graphic& other)
    : Behaviour(other), raycastTarget(other.raycastTarget), material(other.material), color_(other.color_) {}

void Graphic::SetColor(const Color& color) {
    if (color == color_) return;
    color_ = color;
    SetVerticesDirty();
}

Canvas* Graphic::canvas() const { return Canvas::Of(scenit()); }

const UiMesh& Graphic::mesh() {
    if (!meshDirty_) return mesh_;
    // Cleared before the build, so a mark made by an effect during it survives and causes another
    // build at the next call.
    meshDirty_ = false;
    VertexHelper vh;
    OnPopulateMesh(vh);
    if (scenit())
        for (MeshEffect* effect : scenit()->GetBehaviours<MeshEffect>())
            if (effect->enabled()) effect->ModifyMesh(vh);
    vh.FillMesh(mesh_);
    return mesh_;
}

void Graphic::SetLayoutDirty() {
    if (RectTransform* r = rectTransform()) Layout::MarkForRebuild(r);
}

bool Graphic::Raycast(Vec2, const Camera*) const { return true; }

Vec2 Graphic::PixelAdjustPoint(Vec2 local) const {
    Canvas* c = canvas();
    if (!c || !c->rootCanvas()->pixelPerfect || !scenit()) return local;
    // To screen pixels, round, and back.
    Vec3 world = scenit()->TransformPoint({local.x, local.y, 0});
    // Rounding happens in screen pixels: at scale 2, a canvas x of 10.3 is 20.6 pixels, rounds to
    // 21 and comes back as 10.5.
    float scale = c->rootCanvas()->scaleFactor();
    Vec3 canvasPoint = c->rootCanvas()->scenit()->InverseTransformPoint(world);
    Vec3 snapped{std::round(canvasPoint.x * scale) / scale, std::round(canvasPoint.y * scale) / scale, canvasPoint.z};
    Vec3 back = scenit()->InverseTransformPoint(c->rootCanvas()->scenit()->TransformPoint(snapped));
    return {back.x, back.y};
}

void Graphic::OnEnabled() {
    SetVerticesDirty();
    SetLayoutDirty();
}

// The mesh stays as it is, since OnEnabled marks it before it is needed again; the layout has to
// close or reopen the space.
void Graphic::OnDisabled() { SetLayoutDirty(); }

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    Color32 c = vertexColor();
    vh.AddVert({r.x, r.y, 0}, c, {0, 0});
    vh.AddVert({r.x, r.yMax(), 0}, c, {0, 1});
    vh.AddVert({r.xMax(), r.yMax(), 0}, c, {1, 1});
    vh.AddVert({r.xMax(), r.y, 0}, c, {1, 0});
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

void Graphic::Read(const nlohmann::json& j) {
    // Starting from the current colour keeps it when the key is absent, and going through SetColor
    // marks the mesh.
    Color c = color_;
    Fields::Read(j, "color", c);
    SetColor(c);
    Fields::Read(j, "raycastTarget", raycastTarget);
    std::string path;
    Fields::Read(j, "material", path);
    if (!path.empty()) {
        material = BuiltIns::Load<Material>(path);
        if (!material) throw std::runtime_error("\"material\": no material at \"" + path + "\"");
    }
}

// -----------------------------------------------------------------------------

Graphic* MeshEffect::graphic() const { return scenit() ? scenit()->GetBehaviour<Graphic>() : nullptr; }

void MeshEffect::SetVerticesDirty() {
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

}  // namespace Hostrun
