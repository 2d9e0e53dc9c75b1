/*
 * Hands a mask's bounds to particle materials, and supplies camera effects with a material that
 * fits their shader. The mask does its work in a single pass at its first run, and any missing
 * piece on the way ends it before a material is touched. The effect base builds its material on
 * demand and keeps it until the shader changes.
 */
#include "game/screens/widgets/MaskEffects.h"

#include <memory>

#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"
#include "platform/render/Shaders.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Tambro::Game {

void MyMask::OnFirstRun() {
    Hostrun::World* world = Hostrun::World::Current();
    Hostrun::Scenit* canvasScenit = world ? world->Find("Canvas") : nullptr;
    if (!canvasScenit || !canvasScenit->GetBehaviour<Hostrun::Canvas>()) return;
    Hostrun::RectTransform* canvasRect = Hostrun::RectTransform::Of(canvasScenit);
    Hostrun::RectTransform* own = Hostrun::RectTransform::Of(scenit());
    if (!canvasRect || !own) return;
    const Hostrun::Camera* camera = canvasScenit->GetBehaviour<Hostrun::Camera>();
    const float aspect = static_cast<float>(Hostrun::Screen::width()) / static_cast<float>(Hostrun::Screen::height());
    // Screens at least as wide as the ratio use 1. A 1080 x 1920 screen has an aspect of 0.5625,
    // so k is about 1.505 and all four bounds shrink by that factor.
    const float k = aspect < kWideRatio ? kWideRatio / aspect : 1;
    const Hostrun::Vec3 at = scenit()->position();
    Hostrun::Vec2 c;
    if (!Hostrun::RectUtility::ScreenPointToLocalPointInRectangle(*canvasRect, {at.x, at.y}, camera, c)) return;
    // The rectangle is relative to the scenit, so adding c moves it into canvas space. With r.x =
    // -50, a width of 100, c.x = 200 and k = 1, minX is 1.5 and maxX is 2.5.
    const Hostrun::Rect r = own->rect();
    const float minX = (r.x + c.x) / 100 / k, minY = (r.y + c.y) / 100 / k;
    const float maxX = (r.x + c.x + r.width) / 100 / k, maxY = (r.y + c.y + r.height) / 100 / k;
    for (auto* particles : scenit()->GetBehavioursInChildren<Hostrun::ParticleSystemRenderer>(true)) {
        Hostrun::Material* material = particles->material;
        if (!material) continue;
        material->SetFloat("_MinX", minX);
        material->SetFloat("_MinY", minY);
        material->SetFloat("_MaxX", maxX);
        material->SetFloat("_MaxY", maxY);
    }
}

Hostrun::Material* CameraEffectBase::CheckShaderAndCreatMat(const Hostrun::Shader* shader, Hostrun::Material* material) {
    if (!shader || !shader->isSupported) return nullptr;
    if (material && material->shader == shader) return material;
    return static_cast<Hostrun::Material*>(Hostrun::Assets::Adopt(std::make_unique<Hostrun::Material>(shader)));
}

// Storing the result lets later calls reuse the same material; if the shader is gone or
// unsupported, the handle is emptied too.
Hostrun::Material* CameraEffectBase::Material() {
    m_Material = CheckShaderAndCreatMat(shader, m_Material.get());
    return m_Material.get();
}

void CameraEffectBase::Read(const nlohmann::json& fields) {
    std::string name;
    Hostrun::Fields::Read(fields, "shader", name);
    if (!name.empty()) shader = Hostrun::Shaders::Find(name);
}

}  // namespace Tambro::Game
