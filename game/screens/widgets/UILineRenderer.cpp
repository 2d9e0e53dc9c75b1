/*
 * Builds the mesh of a textured polyline from the points a caller or template gives. The setters
 * store a value and mark the vertices dirty; the mesh itself is made in OnPopulateMesh, which adds
 * a cap point near each end, maps the points into the rectangle and hands one turned quad per
 * segment to SetVbo. Points is a public field, so code that writes it directly has to call
 * SetVerticesDirty itself.
 */
#include "game/screens/widgets/UILineRenderer.h"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/assets/BuiltIns.h"
#include "platform/scene/Fields.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VertexHelper.h"

namespace Tambro::Game {

namespace {

// Direction of length 1 between two points. Coincident points give (0, 0) rather than a division
// by zero, so a cap on them has no length.
Hostrun::Vec2 Unit(Hostrun::Vec2 from, Hostrun::Vec2 to) {
    const Hostrun::Vec2 d{to.x - from.x, to.y - from.y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    return length > 0 ? Hostrun::Vec2{d.x / length, d.y / length} : Hostrun::Vec2{};
}

}  // namespace

Hostrun::Vec2 UILineRenderer::lastPoint() const { return Points.size() >= 2 ? Points.back() : Hostrun::Vec2{}; }

void UILineRenderer::lastPoint(Hostrun::Vec2 point) {
    if (Points.size() < 2) return;
    Points.back() = point;
    SetVerticesDirty();
}

void UILineRenderer::texture(Hostrun::ImageAsset* texture) {
    if (m_Texture.get() == texture) return;
    m_Texture = texture;
    SetVerticesDirty();
}

void UILineRenderer::uvRect(const Hostrun::Rect& rect) {
    // An exact comparison is enough here: it only spares a rebuild when the same rectangle is set
    // again.
    if (rect.x == m_UVRect.x && rect.y == m_UVRect.y && rect.width == m_UVRect.width && rect.height == m_UVRect.height)
        return;
    m_UVRect = rect;
    SetVerticesDirty();
}

void UILineRenderer::ResetPoints() {
    Points = {{0, 0}, {0, 0}};
    SetVerticesDirty();
}

Hostrun::Vec3 UILineRenderer::RotatePointAroundPivot(Hostrun::Vec3 point, Hostrun::Vec3 pivot, Hostrun::Vec3 angles) {
    return Hostrun::Quat::Euler(angles) * (point - pivot) + pivot;
}

void UILineRenderer::SetVbo(Hostrun::VertexHelper& vh, const Hostrun::Vec3 (&corners)[4],
                            const Hostrun::Vec2 (&uvs)[4]) const {
    Hostrun::UiVertex quad[4];
    for (int i = 0; i < 4; ++i) quad[i] = {corners[i], vertexColor(), uvs[i], {}};
    vh.AddUIVertexQuad(quad);
}

void UILineRenderer::OnPopulateMesh(Hostrun::VertexHelper& vh) {
    // The replacement is stored, not just drawn, so lastPoint and later builds see the two points
    // as well.
    if (Points.size() < 2) Points = {{0, 0}, {0, 0}};
    Hostrun::RectTransform* rect = rectTransform();
    const Hostrun::Rect area = rect ? rect->rect() : Hostrun::Rect{};
    const Hostrun::Vec2 pivot = rect ? rect->pivot() : Hostrun::Vec2{0.5f, 0.5f};
    float sx = relativeSize ? area.width : 1, sy = relativeSize ? area.height : 1;
    // Local coordinates have their origin at the pivot, so this moves (0, 0) of the points to the
    // rectangle's lower left corner: width 200 and pivot 0.5 give ox = -100.
    float ox = -pivot.x * area.width, oy = -pivot.y * area.height;
    // With relativeSize, width 200, pivot 0.5 and Margin.x 20, sx is 180 and ox is -90, so 0 to 1
    // spans -90 to 90.
    if (UseMargins) {
        sx -= Margin.x;
        sy -= Margin.y;
        ox += Margin.x / 2;
        oy += Margin.y / 2;
    }

    const size_t n = Points.size();
    std::vector<Hostrun::Vec2> drawn;
    // Each end adds one cap point, so n points make n + 2 drawn points and n + 1 quads.
    drawn.reserve(n + 2);
    const Hostrun::Vec2 head = Unit(Points[0], Points[1]), tail = Unit(Points[n - 2], Points[n - 1]);
    drawn.push_back(Points[0]);
    drawn.push_back({Points[0].x + kCapLength * head.x, Points[0].y + kCapLength * head.y});
    for (size_t i = 1; i + 1 < n; ++i) drawn.push_back(Points[i]);
    drawn.push_back({Points[n - 1].x - kCapLength * tail.x, Points[n - 1].y - kCapLength * tail.y});
    drawn.push_back(Points[n - 1]);
    for (Hostrun::Vec2& p : drawn) p = {p.x * sx + ox, p.y * sy + oy};

    vh.Clear();
    const float half = LineThickness / 2;
    for (size_t i = 0; i + 1 < drawn.size(); ++i) {
        const Hostrun::Vec3 a{drawn[i].x, drawn[i].y, 0}, b{drawn[i + 1].x, drawn[i + 1].y, 0};
        // Coincident points give atan2(0, 0) = 0 and a quad without width.
        const float angle = std::atan2(b.y - a.y, b.x - a.x) * 180 / std::numbers::pi_v<float>;
        const Hostrun::Vec3 turn{0, 0, angle};
        // Corners are laid out as if the segment were horizontal, then turned about its own ends.
        // Their order, below and above the start, then above and below the end, has to match the
        // UV tables.
        const Hostrun::Vec3 corners[4] = {RotatePointAroundPivot(a - Hostrun::Vec3{0, half, 0}, a, turn),
                                          RotatePointAroundPivot(a + Hostrun::Vec3{0, half, 0}, a, turn),
                                          RotatePointAroundPivot(b + Hostrun::Vec3{0, half, 0}, b, turn),
                                          RotatePointAroundPivot(b - Hostrun::Vec3{0, half, 0}, b, turn)};
        static constexpr Hostrun::Vec2 kFirst[4] = {{0, 0}, {0, 1}, {0.5f, 1}, {0.5f, 0}};
        static constexpr Hostrun::Vec2 kLast[4] = {{0.5f, 0}, {0.5f, 1}, {1, 1}, {1, 0}};
        static constexpr Hostrun::Vec2 kMiddle[4] = {{0.5f, 0}, {0.5f, 1}, {0.5f, 1}, {0.5f, 0}};
        // There are at least four drawn points, so the first and last segments are never the same
        // one.
        SetVbo(vh, corners, i == 0 ? kFirst : i + 2 == drawn.size() ? kLast : kMiddle);
    }
}

void UILineRenderer::Read(const nlohmann::json& fields) {
    Graphic::Read(fields);
    Hostrun::Fields::Read(fields, "points", Points);
    Hostrun::Fields::Read(fields, "lineThickness", LineThickness);
    Hostrun::Fields::Read(fields, "useMargins", UseMargins);
    Hostrun::Fields::Read(fields, "margin", Margin);
    Hostrun::Fields::Read(fields, "relativeSize", relativeSize);
    Hostrun::Fields::Read(fields, "uvRect", m_UVRect);
    std::string path;
    Hostrun::Fields::Read(fields, "texture", path);
    if (!path.empty()) m_Texture = Hostrun::BuiltIns::Load<Hostrun::ImageAsset>(path);
}

}  // namespace Tambro::Game
