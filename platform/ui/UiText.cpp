/*
 * Turns a string and its settings into glyph quads for the canvas, and answers the layout system's
 * questions about preferred size. Setters and Read store values and mark the graphic dirty; the
 * mesh is built later, in OnPopulateMesh, which generates quads in pixels, gives them atlas
 * coordinates through GlyphVertices and scales them to canvas units. Measuring and drawing share
 * GetGenerationSettings but use separate generators, so a size query does not overwrite the
 * generator behind the last mesh.
 */
#include "platform/ui/UiText.h"

#include <stdexcept>
#include <vector>

#include "platform/assets/BuiltIns.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"

namespace Hostrun {

// The two generators and the atlas generation are not copied: they belong to the mesh the other
// text built, so the copy starts with fresh ones.
UiText::UiText(const UiText& other)
    : Graphic(other),
      text_(other.text_),
      font_(other.font_),
      fontSize_(other.fontSize_),
      alignment_(other.alignment_),
      richText_(other.richText_),
      lineSpacing_(other.lineSpacing_),
      horizontalOverflow_(other.horizontalOverflow_),
      verticalOverflow_(other.verticalOverflow_) {}

void UiText::Changed() {
    SetVerticesDirty();
    SetLayoutDirty();
}

void UiText::SetText(std::string_view text) {
    if (text == text_) return;
    text_ = text;
    Changed();
}

Font* UiText::font() const {
    if (Font* f = font_.get()) return f;
    return Font::Default();
}

void UiText::SetFont(Font* font) {
    font_ = font;
    Changed();
}

void UiText::SetFontSize(int size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    Changed();
}
// Alignment is left out of the layout rebuild that the other setters request: it shifts lines
// inside the rectangle, so new vertices are enough.
void UiText::SetAlignment(TextAnchor a) {
    alignment_ = a;
    SetVerticesDirty();
}
void UiText::SetSupportRichText(bool on) {
    richText_ = on;
    Changed();
}
void UiText::SetLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    Changed();
}
void UiText::SetHorizontalOverflow(HorizontalWrapMode m) {
    horizontalOverflow_ = m;
    Changed();
}
void UiText::SetVerticalOverflow(VerticalWrapMode m) {
    verticalOverflow_ = m;
    Changed();
}

float UiText::pixelsPerUnit() const {
    Canvas* c = canvas();
    return c ? c->rootCanvas()->scaleFactor() : 1.f;
}

TextGenerationSettings UiText::GetGenerationSettings(Vec2 extents) const {
    TextGenerationSettings s;
    s.font = font();
    s.color = color();
    s.fontSize = fontSize_;
    s.lineSpacing = lineSpacing_;
    s.richText = richText_;
    s.scaleFactor = pixelsPerUnit();
    s.textAnchor = alignment_;
    s.horizontalOverflow = horizontalOverflow_;
    s.verticalOverflow = verticalOverflow_;
    s.generationExtents = extents;
    if (RectTransform* rt = rectTransform()) s.pivot = rt->pivot();
    return s;
}

// Empty extents are passed because the width is measured unwrapped. The generator answers in
// pixels, so 120 pixels at a scale factor of 2 give 60 units.
float UiText::preferredWidth() const {
    TextGenerationSettings s = GetGenerationSettings({});
    return layoutGenerator_.GetPreferredWidth(text_, s) / s.scaleFactor;
}

// Depends on the rectangle's current width, so the width has to be settled before this is asked,
// or the lines wrap at the old one.
float UiText::preferredHeight() const {
    RectTransform* rt = rectTransform();
    TextGenerationSettings s = GetGenerationSettings({rt ? rt->rect().width : 0, 0});
    return layoutGenerator_.GetPreferredHeight(text_, s) / s.scaleFactor;
}

void UiText::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    RectTransform* rt = rectTransform();
    // The helper is already cleared here, so a text without rectangle or font yields an empty mesh
    // rather than its previous one.
    if (!rt || !font()) return;
    TextGenerationSettings s = GetGenerationSettings(rt->rect().size());
    generator_.Populate(text_, s);
    const std::vector<UiVertex> verts = GlyphVertices(generator_);
    const float unitsPerPixel = 1 / s.scaleFactor;
    // Three quads give 12 vertices, so draw is 8 and two quads are added. With fewer than 4
    // vertices the subtraction would wrap round, hence the zero.
    const size_t draw = verts.size() >= 4 ? verts.size() - 4 : 0;
    for (size_t i = 0; i + 3 < draw; i += 4) {
        UiVertex q[4];
        for (int k = 0; k < 4; ++k) {
            q[k] = verts[i + size_t(k)];
            q[k].position = q[k].position * unitsPerPixel;
        }
        vh.AddUIVertexQuad(q);
    }
}

std::vector<UiVertex> UiText::GlyphVertices(const TextGenerator& generator) {
    std::vector<UiVertex> verts = generator.verts();
    if (!font()) return verts;
    const auto& refs = generator.glyphRefs();
    GlyphAtlas& atlas = font()->atlas();
    // A glyph added late may grow the atlas and move the earlier ones: then
    // their places are taken again.
    std::vector<Rect> uvs(refs.size());
    // Starts from a value the generation is not expected to have, so the first pass runs. If the
    // atlas goes from 5 to 6 during a pass, seen is 5 and a second pass reads the places again;
    // the loop ends once a pass leaves the generation unchanged.
    for (uint64_t seen = ~uint64_t(0); seen != atlas.generation();) {
        seen = atlas.generation();
        for (size_t g = 0; g < refs.size(); ++g)
            if (refs[g].codePoint) uvs[g] = atlas.UvOf(refs[g].codePoint, refs[g].pixelSize);
    }
    atlasGeneration_ = atlas.generation();
    // Glyph reference g belongs to vertices 4g to 4g+3; the second condition stops before a quad
    // that is not complete. Quads without a code point keep the generator's coordinates.
    for (size_t g = 0; g < uvs.size() && 4 * g + 3 < verts.size(); ++g) {
        if (!refs[g].codePoint) continue;
        // Corners in the generator's order: upper left, upper right, lower
        // right, lower left.
        const Rect& uv = uvs[g];
        UiVertex* q = &verts[4 * g];
        q[0].uv0 = {uv.x, uv.yMax()};
        q[1].uv0 = {uv.xMax(), uv.yMax()};
        q[2].uv0 = {uv.xMax(), uv.y};
        q[3].uv0 = {uv.x, uv.y};
    }
    return verts;
}

void UiText::Read(const nlohmann::json& j) {
    Graphic::Read(j);
    Fields::Read(j, "text", text_);
    std::string fontPath;
    Fields::Read(j, "font", fontPath);
    if (!fontPath.empty()) {
        Font* f = BuiltIns::Load<Font>(fontPath);
        if (!f) throw std::runtime_error("\"font\": no font at \"" + fontPath + "\"");
        font_ = f;
    }
    Fields::Read(j, "fontSize", fontSize_);
    ReadTextAnchor(j, "alignment", alignment_);
    Fields::Read(j, "richText", richText_);
    Fields::Read(j, "lineSpacing", lineSpacing_);
    Fields::ReadEnum(j, "horizontalOverflow", horizontalOverflow_,
                     {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    Fields::ReadEnum(j, "verticalOverflow", verticalOverflow_,
                     {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
    // The fields above are written directly, past the setters, so one call here marks the text
    // dirty for all of them.
    Changed();
}

}  // namespace Hostrun
