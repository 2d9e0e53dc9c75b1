#pragma once
// Inside the engine layer only (SDL is its private dependency): the scene
// renderer over an SDL renderer that the window made.
#include <cstdint>
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/render/SceneRenderer.h"

namespace Hostrun {

struct SceneRendererAccess {
    // Draws through `renderer`, which the caller keeps and destroys after the
    // scene renderer.
    static std::unique_ptr<SceneRenderer> Over(SDL_Renderer* renderer);
    // Software drawing into `width` x `height` RGBA pixels (rows from the
    // top), which must outlive it; null with the reason in `error`.
    static std::unique_ptr<SceneRenderer> IntoPixels(uint8_t* rgba, int width, int height, std::string* error);
};

}  // namespace Hostrun
