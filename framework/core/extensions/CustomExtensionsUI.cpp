#include "framework/core/extensions/CustomExtensionsUI.h"

#include <stdexcept>

namespace Ostra::CustomExtensions {

using Hostrun::Camera;
using Hostrun::Scenit;
using Hostrun::Vec3;

namespace {
const Camera& Need(const Camera* camera, const char* argument) {
    if (!camera) throw std::invalid_argument(argument);
    return *camera;
}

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

}  // namespace Ostra::CustomExtensions
