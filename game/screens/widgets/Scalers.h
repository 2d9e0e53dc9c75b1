#pragma once
// Two scalers that templates carry.
//
// UIContentScaler: keeps a rectangle laid out for a 9:16 screen at the same
// share of a screen of any shape: whenever the screen's height changes its
// size becomes its size at creation times 0.5625 over the screen's
// width-to-height ratio (only the height with "lockX"), and with
// "scaleSubRoot" its one child is scaled by the same factor.
//
// BitmapFontScaling: scales a text drawn in a bitmap font by its font size
// over the font's own size. The engine's fonts are all dynamic (TrueType),
// which it leaves alone, so it only acts on what UpdateScale is given.
// Template field: "targetText" (a path; the text on its own scenit when
// absent). Main thread only.
#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class Font;
class UiText;
}  // namespace Hostrun

namespace Tambro::Game {

class UIContentScaler : public Hostrun::Behaviour {
public:
    static constexpr float kDesignRatio = 0.5625f;

    bool scaleSubRoot = true;
    bool lockX = false;

    void OnCreated() override;
    void OnFrame() override;
    void Read(const nlohmann::json& fields) override;

    // The size for a screen of that width-to-height ratio.
    static Hostrun::Vec2 SizeFor(Hostrun::Vec2 originSize, float aspect, bool lockX);

private:
    void Resize();

    float m_DefaultRatio = kDesignRatio;
    int m_LastHeight = 0;
    Hostrun::Vec2 m_OriginSize;
};

class BitmapFontScaling : public Hostrun::Behaviour {
public:
    int textSize = 0;
    float bitmapFontOriginScale = 0;

    // Whether a font is a bitmap one: none of this engine's is.
    static bool IsBitmapFont(const Hostrun::Font& font);
    int GetFontSize() const;
    // Takes the text's size and the font's own; the scale becomes their
    // quotient when both are above 0, else 1.
    void UpdateScale(int fontSize, float fontOriginSize);

    void OnFrame() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

private:
    Hostrun::Handle<Hostrun::UiText> m_TargetText;
    std::string m_TargetTextPath;
};

}  // namespace Tambro::Game
