/*
 * Looks up template parts and changes them for the screens, treating a null part as nothing to do.
 * A failed sprite load ends as a null that `ShowSprite` passes over, so a missing picture leaves
 * the template's own in place.
 */
#include "game/screens/common/ScreenParts.h"

#include <exception>

#include "framework/core/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiText.h"

namespace Tambro::Game::ScreenParts {

Hostrun::Scenit* Node(Hostrun::Scenit* root, std::string_view path) {
    return Ostra::UIFinder::FindTransform(root, path);
}

void LogMissingPart(std::string_view path) { Ostra::Log::e("Error Not Find Compoment:{0}", path); }

void Show(Hostrun::Scenit* part, bool visible) {
    if (part) part->SetActive(visible);
}

void SetText(Hostrun::UiText* text, std::string_view value) {
    if (text) text->SetText(value);
}

Hostrun::Sprite* LoadSprite(const std::string& path) {
    // `LoadBuiltIn` reports a missing resource by throwing; catching it here keeps one absent
    // picture from breaking off a whole screen's set-up.
    try {
        return Hostrun::Sprite::LoadBuiltIn(path);
    } catch (const std::exception& e) {
        Ostra::Log::w("Not Find Sprite:{0} ({1})", path, e.what());
        return nullptr;
    }
}

Hostrun::Sprite* SoldierIcon(std::string_view icon) { return LoadSprite("Art/Soldiers/" + std::string(icon)); }

void ShowSprite(Hostrun::Image* image, Hostrun::Sprite* sprite) {
    if (image && sprite) image->SetSprite(sprite);
}

}  // namespace Tambro::Game::ScreenParts
