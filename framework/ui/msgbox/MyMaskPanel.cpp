/*
 * Fades a panel's background image in on opening and out on closing, each time killing the running
 * tween first so that a single one drives the alpha.
 */
#include "framework/ui/msgbox/MyMaskPanel.h"

#include "platform/scene/Fields.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace Ostra {

void MyMaskPanel::OnUIInit() { Hostrun::Fields::ResolveInto(m_BgImage, scenit(), m_BgImagePath); }

void MyMaskPanel::OnOpen() {
    Hostrun::RawImage* bg = m_BgImage.get();
    if (!bg) return;
    // A fade-out still running from a quick close would fight this one.
    Hostrun::Tweens::Kill(bg);
    bg->SetAlpha(0);
    Hostrun::Tweens::Fade(*bg, kShownAlpha, kFadeTime).SetUpdate(Hostrun::UpdateClock::Game);
}

void MyMaskPanel::OnClose() {
    Hostrun::RawImage* bg = m_BgImage.get();
    if (!bg) return;
    Hostrun::Tweens::Kill(bg);
    // No starting alpha is set, unlike in OnOpen, so closing halfway through the fade-in does not
    // jump to full opacity first.
    Hostrun::Tweens::Fade(*bg, 0, kFadeTime).SetUpdate(Hostrun::UpdateClock::Game);
}

void MyMaskPanel::RemapReferences(const Hostrun::CloneMap& map) { Hostrun::RemapHandle(m_BgImage, map); }

void MyMaskPanel::Read(const nlohmann::json& fields) {
    AbstractPanel::Read(fields);
    Hostrun::Fields::Read(fields, "bgImage", m_BgImagePath);
}

}  // namespace Ostra
