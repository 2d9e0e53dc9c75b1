#pragma once
// A text element that draws small pictures inside running text: a tag written
// in the text ("[smile]": a bracket, ASCII letters or digits, a bracket) that
// the emoji table lists becomes one square the height of the bracket's glyph,
// whose second texture coordinates point at the tag's cell of an emoji atlas,
// and the rest of the line closes up behind it. Layout, wrapping and rich
// text stay the text element's.
//
// What a caller must know:
// - The table is "Emoji/emoji.txt" in the installed data (the package), read
//   once per process at the first mesh of any emoji text: a header line, then
//   one line per emoji of TAB-separated cells, the tag in cell 1 and the
//   cell's x, y and side (texture coordinates, "." decimals) in cells 3 to 5.
//   A missing file, a short line, a bad number or a tag listed twice stops
//   the read there, logged; what was read before stays.
// - Tags are replaced only with rich text on and when the text sits on whole
//   pixels; otherwise, and for tags the table lacks, the text is drawn plain.
// - The atlas and the material that draws the second coordinates belong to
//   the element's template.
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/UiText.h"
#include "platform/ui/VertexHelper.h"

namespace Ostra {

class EmojiText : public Hostrun::UiText {
public:
    struct EmojiInfo {
        float x = 0, y = 0, size = 0;  // the cell's lower left corner and side in the atlas
        int len = 0;                   // the tag's length in characters, per match
    };
    using Index = std::unordered_map<std::string, EmojiInfo>;
    // Character index of a tag's bracket -> its cell and length.
    using Matches = std::map<int, EmojiInfo>;

    // The table, read on first use.
    static const Index& EmojiIndex();
    // Forgets the table, so that the next mesh reads it again (tests).
    static void ForgetEmojiIndex();

    // The tags of `text` that `index` lists, by the UTF-16 index of their
    // bracket.
    static Matches FindTags(const std::string& text, const Index& index);
    // Copies the first `drawCount` generated vertices (four per character:
    // upper left, upper right, lower right, lower left) into `out` as quads
    // scaled by `unitsPerPixel`, each tag of `matches` as one square with the
    // line closed up behind it. A tag the vertices do not hold whole is drawn
    // as it stands; vertices past the last whole quad are dropped.
    static void EmojiPass(const std::vector<Hostrun::UiVertex>& verts, size_t drawCount, const Matches& matches,
                          float unitsPerPixel, Hostrun::VertexHelper& out);

protected:
    void OnPopulateMesh(Hostrun::VertexHelper& vh) override;

private:
    static void ReadTable(Index& index);
    static inline std::unique_ptr<Index> s_EmojiIndex;
};

}  // namespace Ostra
