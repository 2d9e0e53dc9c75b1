#pragma once
// The sprite lookup of the framework's conveniences: a sprite by its own
// resource name, else by name from a sprite set resource. The set found last
// becomes the only one of the shared handler (m_GlobalSprHandler). Main
// thread only.
#include <string>

#include "framework/data/resources/SpritesData.h"
#include "platform/ui/Image.h"

namespace Ostra {
class ResLoader;
}

namespace Ostra::CustomExtensions {

// The shared sprite-set searcher of every FindSprite call.
SpritesHandler& m_GlobalSprHandler();

// Loads `spriteName` through `loader`; when that gives no sprite, loads
// `assetName` and, when that is a sprite set, installs it as the handler's
// only set and answers its sprite `spriteName`. Null otherwise.
Hostrun::Sprite* FindSprite(ResLoader* loader, const std::string& assetName, const std::string& spriteName);

}  // namespace Ostra::CustomExtensions
