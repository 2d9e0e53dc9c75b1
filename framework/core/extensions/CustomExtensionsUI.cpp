/*
 * Carries points between two cameras by turning them into viewport coordinates with one camera and
 * back into world coordinates with the other, and copies render textures into square images. Both
 * cameras are checked before a target is looked at, so a null camera throws even when there is no
 * target to move. Nothing is kept between calls, except that toTexture2D changes the active render
 * texture.
 */
#include "framework/core/extensions/CustomExtensionsUI.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Ostra::CustomExtensions {

using Hostrun::Camera;
using Hostrun::Scenit;
using Hostrun::Vec3;

namespace {
const Camera& Need(const Camera* camera, const char* argument) {
    if (!camera) throw std::invalid_argument(argument);
    return *camera;
}

// World position goes first, because the local z to be cleared depends on the parent. Under an
// unrotated parent at z 40 the target ends at world z 40, whatever depth came in.
void PlaceAt(Scenit* uiTarget, Vec3 world) {
    uiTarget->SetPosition(world);
    Vec3 local = uiTarget->localPosition();
    local.z = 0;
    uiTarget->SetLocalPosition(local);
}
}  // namespace

Vec3 ScenePoint2UIPoint(const Camera* sceneCamera, const Camera* uiCamera, Vec3 posInScene) {
    const Camera& scene = Need(sceneCamera, "sceneCamera");
    const Camera& ui = Need(uiCamera, "uiCamera");
    return ui.ViewportToWorldPoint(scene.WorldToViewportPoint(posInScene));
}

void ScreenPosition2UIPosition(const Camera* sceneCamera, const Camera* uiCamera, Vec3 posInScreen,
                               Scenit* uiTarget) {
    const Camera& scene = Need(sceneCamera, "sceneCamera");
    const Camera& ui = Need(uiCamera, "uiCamera");
    if (uiTarget) PlaceAt(uiTarget, ui.ViewportToWorldPoint(scene.ScreenToViewportPoint(posInScreen)));
}

void ScenePosition2UIPosition(const Camera* sceneCamera, const Camera* uiCamera, Vec3 posInScene,
                              Scenit* uiTarget) {
    Vec3 world = ScenePoint2UIPoint(sceneCamera, uiCamera, posInScene);
    if (uiTarget) PlaceAt(uiTarget, world);
}

Vec3 UIPosToScenePos(const Camera* sceneCamera, const Camera* uiCamera, Vec3 uiPos) {
    const Camera& scene = Need(sceneCamera, "sceneCamera");
    const Camera& ui = Need(uiCamera, "uiCamera");
    Vec3 p = scene.ViewportToWorldPoint(ui.WorldToViewportPoint(uiPos));
    p.z = 0;
    return p;
}

Hostrun::Toggle* GetActive(const Hostrun::ToggleGroup* aGroup) {
    return aGroup ? aGroup->GetFirstActiveToggle() : nullptr;
}

Hostrun::ImageAsset* toTexture2D(Hostrun::RenderTexture* rTex, int size) {
    using Hostrun::RenderTexture;
    if (!rTex || size < 1) return nullptr;
    // ReadPixels is given no texture and reads the active one, so this has to come first.
    RenderTexture::SetActive(rTex);
    const std::unique_ptr<Hostrun::ImageAsset> read =
        RenderTexture::ReadPixels({0, 0, float(rTex->width()), float(rTex->height())});
    if (!read) return nullptr;
    // Rows from the top: the picture's last row is the texture's last.
    const size_t side = static_cast<size_t>(size), w = static_cast<size_t>(read->width());
    const size_t h = static_cast<size_t>(read->height()), copied = std::min(w, side) * 4;
    std::vector<uint8_t> pixels(side * side * 4, 0);
    // Rows are filled from the bottom up: a 64-row picture in size 96 puts its row 63 into row 95
    // and leaves rows 0 to 31 transparent, while size 32 keeps only picture rows 32 to 63.
    for (size_t r = 0; r < std::min(h, side); ++r)
        std::memcpy(pixels.data() + (side - 1 - r) * side * 4, read->pixels().data() + (h - 1 - r) * w * 4, copied);
    return static_cast<Hostrun::ImageAsset*>(
        Hostrun::Assets::Adopt(std::make_unique<Hostrun::ImageAsset>(size, size, std::move(pixels))));
}

}  // namespace Ostra::CustomExtensions
