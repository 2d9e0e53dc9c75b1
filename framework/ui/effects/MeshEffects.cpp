/*
 * Replaces the geometry of a UI graphic inside ModifyMesh: what is needed of the old vertices is
 * read out of the helper, then the helper is cleared and refilled. When there is too little to
 * work on, an effect returns before the clear, and the graphic keeps its own mesh. The setters
 * mark the vertices dirty so that a rebuild calls ModifyMesh again, while the Read methods just
 * store values.
 */
#include "framework/ui/effects/MeshEffects.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/core/pools/ListPool.h"
#include "platform/scene/Fields.h"

namespace Ostra {

using Hostrun::Color32;
using Hostrun::UiVertex;
using Hostrun::Vec2;
using Hostrun::Vec3;

namespace {
Color32 ToColor32(const Hostrun::Color& c) { return Color32::From(c); }
Hostrun::Color ToColor(Color32 c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f}; }

Color32 Lerp(Color32 a, Color32 b, float t) {
    auto ch = [t](uint8_t x, uint8_t y) {
        // Works in float because the difference is negative when a channel falls, and rounds to
        // nearest: halfway from 0 to 255 is 127.5, stored as 128. With t in 0..1 the result fits a
        // byte.
        return static_cast<uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
    };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}
}  // namespace

void UIMeshModify::SetBindPos(std::vector<Vec3> points) {
    m_BindPos = std::move(points);
    SetVerticesDirty();
}

void UIMeshModify::ModifyMesh(Hostrun::VertexHelper& vh) {
    if (m_BindPos.size() < 4) return;
    std::vector<UiVertex> stream;
    vh.GetUIVertexStream(stream);
    // The first quad's triangles are 0-1-2 and 2-3-0: its corners are
    // stream vertices 0, 1, 2 and 4.
    if (stream.size() < 5) return;
    // The stream is a separate copy, so the old texture coordinates are still there after the
    // clear.
    vh.Clear();
    const Color32 white{255, 255, 255, 255};
    const int corner[4] = {0, 1, 2, 4};
    for (int k = 0; k < 4; ++k) vh.AddVert(m_BindPos[size_t(k)], white, stream[size_t(corner[k])].uv0);
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(0, 2, 3);
}

void UIMeshModify::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "bindPos", m_BindPos);
    Hostrun::Fields::Read(j, "debug", m_Debug);
}

void Gradient::SetColors(Color32 top, Color32 bottom) {
    topColor = top;
    bottomColor = bottom;
    SetVerticesDirty();
}

void Gradient::ModifyMesh(Hostrun::VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    // The list is borrowed from a pool and handed back at the end; a return in between would keep
    // it from being reused.
    std::vector<UiVertex> list = ListPool<UiVertex>::Allocate();
    vh.GetUIVertexStream(list);
    if (!list.empty()) {
        float lowest = std::numeric_limits<float>::max(), highest = std::numeric_limits<float>::lowest();
        for (const UiVertex& v : list) {
            lowest = std::min(lowest, v.position.y);
            highest = std::max(highest, v.position.y);
        }
        const float span = highest - lowest;
        // With heights from -20 to 30, a vertex at 5 gets 25 / 50 = 0.5.
        for (UiVertex& v : list) v.color = Lerp(bottomColor, topColor, span > 0 ? (v.position.y - lowest) / span : 0.f);
        vh.Clear();
        vh.AddUIVertexTriangleStream(list);
    }
    ListPool<UiVertex>::Recycle(std::move(list));
}

void Gradient::Read(const nlohmann::json& j) {
    // Files hold colours as floats and the fields are bytes, so the current values are converted
    // first and serve as the starting point for both reads.
    Hostrun::Color top = ToColor(topColor), bottom = ToColor(bottomColor);
    Hostrun::Fields::Read(j, "topColor", top);
    Hostrun::Fields::Read(j, "bottomColor", bottom);
    topColor = ToColor32(top);
    bottomColor = ToColor32(bottom);
}

void TestMeshEffect::ModifyMesh(Hostrun::VertexHelper& vh) {
    if (vh.currentVertCount() < 4 || m_CountX < 1 || m_CountY < 1) return;
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (int i = 0; i < 4; ++i) {
        const Vec3 p = vh.vertex(i).position;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    vh.Clear();
    const Color32 white{255, 255, 255, 255};
    for (int y = 0; y <= m_CountY; ++y)
        for (int x = 0; x <= m_CountX; ++x) {
            const Vec2 f{static_cast<float>(x) / m_CountX, static_cast<float>(y) / m_CountY};
            vh.AddVert({lo.x + (hi.x - lo.x) * f.x, lo.y + (hi.y - lo.y) * f.y, 0}, white, f);
        }
    // A row has one more vertex than cells. With 10 cells the row is 11, so cell (2, 1) starts at
    // vertex 13 and its upper corners are 24 and 25.
    const int row = m_CountX + 1;
    for (int y = 0; y < m_CountY; ++y)
        for (int x = 0; x < m_CountX; ++x) {
            const int a = y * row + x;
            vh.AddTriangle(a, a + row, a + row + 1);
            vh.AddTriangle(a + row + 1, a + 1, a);
        }
}

}  // namespace Ostra
