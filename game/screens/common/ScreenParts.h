#pragma once
// What the screens share: reading the named children of their templates,
// switching parts on and off, texts and pictures by resource name, and button
// clicks bound through a handle to the panel.
//
// A screen's template holds the layout and the named children; the class
// reads them by path ("Upgrades/Atk/Button") once, at its set-up. A missing
// child is a template error: it is logged and the part reads as absent, and
// every helper here does nothing with an absent part. Main thread only.
#include <string>
#include <string_view>

#include "framework/ui/helpers/UIFinder.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scenit.h"
#include "platform/widgets/Button.h"

namespace Hostrun {
class Image;
class Sprite;
class UiText;
}  // namespace Hostrun

namespace Tambro::Game::ScreenParts {

// The scenit at `path` under `root`.
Hostrun::Scenit* Node(Hostrun::Scenit* root, std::string_view path);

void LogMissingPart(std::string_view path);

// The T on the scenit at `path`; also logged when that scenit has no T.
template <class T>
T* Part(Hostrun::Scenit* root, std::string_view path) {
    T* part = Ostra::UIFinder::Find<T>(root, path);
    if (!part && root && root->FindPath(path)) LogMissingPart(path);
    return part;
}

void Show(Hostrun::Scenit* part, bool visible);
void SetText(Hostrun::UiText* text, std::string_view value);

// A built-in sprite, or a built-in picture shown whole, at a resource path
// ("Sprites/stage/stage_1"); null, with a warning, when there is neither.
Hostrun::Sprite* LoadSprite(const std::string& path);
// The icon of a soldier table row's Icon: "Art/Soldiers/<icon>".
Hostrun::Sprite* SoldierIcon(std::string_view icon);
// Sets the image's sprite when the picture exists; leaves it otherwise.
void ShowSprite(Hostrun::Image* image, Hostrun::Sprite* sprite);

// Clicks run `member` on `panel` while it lives.
template <class P>
void OnClick(Hostrun::Button* button, P* panel, void (P::*member)()) {
    if (button) button->onClick.Add(Hostrun::Guarded(panel, member));
}

}  // namespace Tambro::Game::ScreenParts
