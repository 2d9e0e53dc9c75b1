#pragma once
// The UI group of the framework's conveniences: points carried between the
// scene's camera and the UI camera through viewport space, and the active
// toggle of a toggle group, and textures read from render textures. The cameras are arguments (the caller knows which
// camera shows the UI); a null camera is a caller's fault and throws
// std::invalid_argument naming the argument, a null target is ignored. A
// point's z rides along as depth: a viewport z is the distance in front of the
// camera that reads it. Main thread only.
#include "platform/math/Math.h"
#include "platform/assets/Asset.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Scenit.h"
#include "platform/widgets/Toggle.h"

namespace Ostra::CustomExtensions {

// The UI camera's world point at the viewport point where the scene camera
// sees `posInScene`.
Hostrun::Vec3 ScenePoint2UIPoint(const Hostrun::Camera* sceneCamera, const Hostrun::Camera* uiCamera,
                                 Hostrun::Vec3 posInScene);
// A screen point (pixels from the lower left, z a distance) read as the scene
// camera's viewport point, then placed as `uiTarget`'s world position through
// the UI camera; `uiTarget`'s local z then becomes 0.
void ScreenPosition2UIPosition(const Hostrun::Camera* sceneCamera, const Hostrun::Camera* uiCamera,
                               Hostrun::Vec3 posInScreen, Hostrun::Scenit* uiTarget);
// The same from a world point the scene camera sees.
void ScenePosition2UIPosition(const Hostrun::Camera* sceneCamera, const Hostrun::Camera* uiCamera,
                              Hostrun::Vec3 posInScene, Hostrun::Scenit* uiTarget);
// The way back: a UI world point through the UI camera's viewport to the
// scene camera's world point, with z set to 0.
Hostrun::Vec3 UIPosToScenePos(const Hostrun::Camera* sceneCamera, const Hostrun::Camera* uiCamera,
                              Hostrun::Vec3 uiPos);

// The first toggle of the group that is on, in the order they joined; null
// when none is on or there is no group.
Hostrun::Toggle* GetActive(const Hostrun::ToggleGroup* aGroup);

// A new `size` x `size` texture (in the world's asset store) of the whole of
// `rTex`, read after making it the active render texture, which it stays:
// the picture sits at the texture's lower left, and what does not fit is left
// out. Null for no texture (or a size below 1).
Hostrun::ImageAsset* toTexture2D(Hostrun::RenderTexture* rTex, int size = 256);

}  // namespace Ostra::CustomExtensions
