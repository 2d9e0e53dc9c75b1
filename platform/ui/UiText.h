#pragma once
// The text element: a graphic that shows a text with a font (the default
// font unless one is set), laid out in its rectangle by the text generator.
// Its preferred width is the widest line unwrapped; its preferred height the
// height wrapped to its width. Sizes are in canvas units; the generator works
// in pixels (units times the canvas's scale factor).
#include <cstdint>
#include <string>

#include "platform/layout/Layout.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextGenerator.h"

namespace Hostrun {

class Font;

class UiText : public Graphic, public ILayoutElement {
public:
    UiText() = default;
    UiText(const UiText& other);

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    // The font drawn with: the one set, else the default font (may be null).
    Font* font() const;
    void SetFont(Font* font);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool on);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode m);

    // Pixels per canvas unit: the canvas's scale factor (1 without one).
    float pixelsPerUnit() const;
    // The generator's settings for a rectangle of `extents` units.
    TextGenerationSettings GetGenerationSettings(Vec2 extents) const;
    // The generator that made the last mesh.
    TextGenerator& cachedTextGenerator() { return generator_; }
    // Set while a subclass generates: a font change then does not rebuild
    // the text (there is one face and no atlas yet, so nothing sets it here).
    bool disableFontTextureRebuiltCallback = false;
    // The generation of the font's glyph atlas (render/GlyphAtlas.h) that the
    // mesh's texture coordinates belong to; the renderer rebuilds a text whose
    // atlas moved on since.
    uint64_t glyphAtlasGeneration() const { return atlasGeneration_; }

    float preferredWidth() const override;
    float preferredHeight() const override;
    void Read(const nlohmann::json& fields) override;

protected:
    // One quad per UTF-16 unit from the generator, scaled to units, without
    // the generator's last quad (the caret after the text); quads that show a
    // glyph take its place in the font's glyph atlas as texture coordinates.
    void OnPopulateMesh(VertexHelper& vh) override;
    // The generator's vertices, in pixels, with the glyph atlas coordinates
    // of the quads that show a glyph; for mesh builders of their own (emoji).
    std::vector<UiVertex> GlyphVertices(const TextGenerator& generator);

private:
    void Changed();
    std::string text_;
    Handle<Font> font_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    float lineSpacing_ = 1;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    TextGenerator generator_;
    mutable TextGenerator layoutGenerator_;
    uint64_t atlasGeneration_ = 0;
};

}  // namespace Hostrun
