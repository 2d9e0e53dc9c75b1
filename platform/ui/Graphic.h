#pragma once
// Graphics: what a canvas draws. A graphic has a colour, a mesh built from its
// rectangle, and a raycast-target flag that says whether pointer events can
// hit it. Its mesh is built when asked for after something changed (colour,
// rectangle, content), through the mesh effects on its scenit in their order.
//
// A graphic draws on the nearest canvas above it; one without a canvas, or not
// active and enabled, is neither drawn nor hit.
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VertexHelper.h"

namespace Hostrun {

class Camera;
class Canvas;
class ImageAsset;
struct Material;

class Graphic : public Behaviour, public IRectChangeListener {
public:
    Graphic() = default;
    Graphic(const Graphic& other);

    const Color& color() const { return color_; }
    void SetColor(const Color& color);
    // Alpha of the colour.
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { SetColor({color_.r, color_.g, color_.b, a}); }

    bool raycastTarget = true;
    Material* material = nullptr;  // not owned; null for the default

    RectTransform* rectTransform() const { return RectTransform::Of(scenit()); }
    Canvas* canvas() const;

    // The mesh to draw, rebuilt when it is out of date.
    const UiMesh& mesh();
    void SetVerticesDirty() { meshDirty_ = true; }
    bool verticesDirty() const { return meshDirty_; }
    // Preferred sizes changed: the layout it is in rebuilds at the end of the frame.
    void SetLayoutDirty();

    // Whether a pointer at `screen` seen through `camera` hits it, given that
    // it lies inside its rectangle; a graphic with holes answers false there.
    virtual bool Raycast(Vec2 screen, const Camera* camera) const;
    // The rectangle takes the content's own size (a sprite's or a texture's).
    virtual void SetNativeSize() {}
    // The picture its mesh's texture coordinates point into; null for plain
    // white.
    virtual ImageAsset* mainTexture() const { return nullptr; }

    // The point moved to the canvas's pixel grid when the canvas is pixel
    // perfect; unchanged otherwise.
    Vec2 PixelAdjustPoint(Vec2 local) const;

    void OnRectChanged() override { SetVerticesDirty(); }
    void OnEnabled() override;
    void OnDisabled() override;
    void Read(const nlohmann::json& fields) override;

protected:
    // The vertices of the graphic before mesh effects: by default its
    // rectangle in its colour.
    virtual void OnPopulateMesh(VertexHelper& vh);
    // The drawing colour of a vertex.
    Color32 vertexColor() const { return Color32::From(color_); }

private:
    Color color_ = Color::White();
    UiMesh mesh_;
    bool meshDirty_ = true;
};

// A hook that rewrites the mesh of the graphic on its scenit (outlines,
// shadows, bends). Changing what it does calls SetVerticesDirty on the graphic.
class MeshEffect : public Behaviour {
public:
    virtual void ModifyMesh(VertexHelper& vh) = 0;
    Graphic* graphic() const;
    // Tells the graphic to rebuild.
    void SetVerticesDirty();
    void OnEnabled() override { SetVerticesDirty(); }
    void OnDisabled() override { SetVerticesDirty(); }
};

}  // namespace Hostrun
