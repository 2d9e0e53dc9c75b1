#pragma once
// Sits on a camera and fades the scene objects standing between it and its
// target: after every frame it casts a ray from the target toward the camera
// (100 units, every collider) and makes each hit object tagged "CanCut"
// translucent (alpha 0.4); objects that left the ray get alpha 1 back.
//
// What a caller must know: a faded object's renderer gets its own material
// copy (Renderer::instanceMaterial), which keeps whatever the last frame left
// in it; an object without a renderer is skipped.
#include <string>
#include <vector>

#include "platform/render/Render.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scenit.h"

namespace Tambro::Game {

class CameraCutPiexlWithOutRole : public Hostrun::Behaviour {
public:
    enum class RenderingMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

    static constexpr std::string_view kCutTag = "CanCut";

    Hostrun::Handle<Hostrun::Scenit> target;

    // Every material of the renderer keeps its colour but takes `alpha`, and
    // is opaque above 0.99, transparent otherwise.
    static void SetMaterialsColor(Hostrun::Renderer* renderer, float alpha);
    // Blend factors, depth writes, alpha keywords and render queue of a mode;
    // a value outside the four changes nothing.
    static void SetMaterialRenderingMode(Hostrun::Material* material, RenderingMode mode);

    const std::vector<Hostrun::Handle<Hostrun::Scenit>>& colliderObject() const { return m_ColliderObject; }

    CameraCutPiexlWithOutRole() = default;
    // A copy starts with empty lists.
    CameraCutPiexlWithOutRole(const CameraCutPiexlWithOutRole& other);
    void OnCreated() override;
    void OnAfterFrame() override;
    // Fields: "target" (a path).
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

private:
    std::vector<Hostrun::Handle<Hostrun::Scenit>> m_LastColliderObject;
    std::vector<Hostrun::Handle<Hostrun::Scenit>> m_ColliderObject;
    std::string m_TargetPath;
};

}  // namespace Tambro::Game
