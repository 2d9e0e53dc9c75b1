#pragma once
// Mesh effects that rewrite a UI graphic's vertices before it is drawn: a
// quad pinned to four points, a vertical colour gradient, and a test grid.
// Each asks its graphic to rebuild when its settings change.
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"
#include "platform/ui/Graphic.h"

namespace Ostra {

// Stretches the graphic's first quad over four points of its local space
// (lower left, upper left, upper right, lower right, as the quad's corners
// run), keeping the quad's texture coordinates; in white. With fewer than
// four points, or a graphic without a whole quad, the mesh stays as it is.
class UIMeshModify : public Hostrun::MeshEffect {
public:
    const std::vector<Hostrun::Vec3>& bindPos() const { return m_BindPos; }
    void SetBindPos(std::vector<Hostrun::Vec3> points);
    bool m_Debug = false;

    void ModifyMesh(Hostrun::VertexHelper& vh) override;
    // Fields: "bindPos" (a list of [x, y, z]), "debug".
    void Read(const nlohmann::json& fields) override;

private:
    std::vector<Hostrun::Vec3> m_BindPos;
};

// Colours every vertex from `bottomColor` at the lowest vertex to `topColor`
// at the highest (over the whole text for a text: each glyph takes its part).
// A mesh that is all one height takes the bottom colour.
class Gradient : public Hostrun::MeshEffect {
public:
    Hostrun::Color32 topColor{255, 255, 255, 255};
    Hostrun::Color32 bottomColor{0, 0, 0, 255};
    void SetColors(Hostrun::Color32 top, Hostrun::Color32 bottom);

    void ModifyMesh(Hostrun::VertexHelper& vh) override;
    // Fields: "topColor", "bottomColor".
    void Read(const nlohmann::json& fields) override;
};

// Splits the graphic's rectangle into a grid of white cells with the grid's
// fractions as texture coordinates, and rebuilds the graphic every frame: a
// check of the mesh-effect path, used by nothing.
class TestMeshEffect : public Hostrun::MeshEffect {
public:
    int m_CountX = 10;
    int m_CountY = 10;

    void ModifyMesh(Hostrun::VertexHelper& vh) override;
    void OnFrame() override { SetVerticesDirty(); }
};

}  // namespace Ostra
