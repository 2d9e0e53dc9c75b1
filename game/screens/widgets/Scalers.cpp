/*
 * Fits a rectangle to the screen's shape and a text's scale to its font size. Both check for a
 * change in OnFrame and do the work only when the watched value differs from the one last used.
 * The rectangle is always computed from the size stored at creation, so repeated screen changes
 * don't add up.
 */
#include "game/screens/widgets/Scalers.h"

#include "platform/device/Screen.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"

namespace Tambro::Game {

// UIContentScaler ------------------------------------------------------------

void UIContentScaler::OnCreated() {
    m_DefaultRatio = kDesignRatio;
    if (Hostrun::RectTransform* rect = Hostrun::RectTransform::Of(scenit())) m_OriginSize = rect->rect().size();
}

// At an aspect of 0.75 the factor is 0.5625 / 0.75 = 0.75, so 100 x 200 becomes 75 x 150, or 100 x
// 150 with lockX.
Hostrun::Vec2 UIContentScaler::SizeFor(Hostrun::Vec2 originSize, float aspect, bool lockX) {
    const float height = kDesignRatio * originSize.y / aspect;
    return {lockX ? originSize.x : kDesignRatio * originSize.x / aspect, height};
}

void UIContentScaler::OnFrame() {
    // The stored height starts at 0, so the first frame with a real screen height already resizes.
    if (Hostrun::Screen::height() == m_LastHeight) return;
    m_LastHeight = Hostrun::Screen::height();
    Resize();
}

void UIContentScaler::Resize() {
    // Keeps the aspect below from dividing by zero.
    if (m_LastHeight <= 0) return;
    const float aspect = static_cast<float>(Hostrun::Screen::width()) / static_cast<float>(m_LastHeight);
    if (Hostrun::RectTransform* rect = Hostrun::RectTransform::Of(scenit())) {
        const Hostrun::Vec2 size = SizeFor(m_OriginSize, aspect, lockX);
        rect->SetSizeWithCurrentAnchors(Hostrun::RectAxis::Horizontal, size.x);
        rect->SetSizeWithCurrentAnchors(Hostrun::RectAxis::Vertical, size.y);
    }
    // With no child, or more than one, no child is scaled and only the rectangle changes.
    if (scaleSubRoot && scenit()->childCount() == 1) {
        const float s = m_DefaultRatio / aspect;
        scenit()->child(0)->SetLocalScale({s, s, s});
    }
}

void UIContentScaler::Read(const nlohmann::json& fields) {
    Hostrun::Fields::Read(fields, "scaleSubRoot", scaleSubRoot);
    Hostrun::Fields::Read(fields, "lockX", lockX);
}

// BitmapFontScaling -------------------------------------------------------------

bool BitmapFontScaling::IsBitmapFont(const Hostrun::Font& /*font*/) { return false; }

// Gives 0 until OnFrame has found the text.
int BitmapFontScaling::GetFontSize() const {
    const Hostrun::UiText* text = m_TargetText.get();
    return text ? text->fontSize() : 0;
}

void BitmapFontScaling::UpdateScale(int fontSize, float fontOriginSize) {
    textSize = fontSize;
    bitmapFontOriginScale = fontOriginSize;
    // A font size of 30 over an original size of 20 gives a scale of 1.5 on all axes.
    const float s = textSize > 0 && bitmapFontOriginScale > 0 ? static_cast<float>(textSize) / bitmapFontOriginScale : 1;
    scenit()->SetLocalScale({s, s, s});
}

void BitmapFontScaling::OnFrame() {
    // The text is looked up on a frame, not at creation, and the search repeats each frame until
    // one is found; the path is tried before the own scenit.
    if (!m_TargetText) {
        Hostrun::Fields::ResolveInto(m_TargetText, scenit(), m_TargetTextPath);
        if (!m_TargetText) m_TargetText = scenit()->GetBehaviour<Hostrun::UiText>();
    }
    Hostrun::UiText* text = m_TargetText.get();
    Hostrun::Font* font = text ? text->font() : nullptr;
    if (!font || !IsBitmapFont(*font)) return;
    if (text->fontSize() != textSize) UpdateScale(text->fontSize(), font->lineHeight(1));
}

void BitmapFontScaling::Read(const nlohmann::json& fields) {
    Hostrun::Fields::Read(fields, "targetText", m_TargetTextPath);
    Hostrun::Fields::Read(fields, "textSize", textSize);
}

void BitmapFontScaling::RemapReferences(const Hostrun::CloneMap& map) { Hostrun::RemapHandle(m_TargetText, map); }

}  // namespace Tambro::Game
