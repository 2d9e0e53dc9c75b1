#pragma once
// Inside the engine layer only (SDL is its private dependency): the scene
// renderer over an SDL renderer that the window made.
#include <memory>

#include <SDL.h>

#include "platform/render/SceneRenderer.h"

namespace Hostrun {

struct SceneRendererAccess {
    // Draws through `renderer`, which the caller keeps and destroys after the
    // scene renderer.
    static std::unique_ptr<SceneRenderer> Over(SDL_Renderer* renderer);
};

}  // namespace Hostrun
