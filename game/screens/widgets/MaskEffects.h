#pragma once
// Two components for effects under UI.
//
// MyMask: a UI mask that also clips the particles under it. At its first
// frame it takes its rectangle into the space of the scene's "Canvas" (its
// world x and y read as a screen point; the canvas's camera is the one on
// the "Canvas" scenit, none for one drawn over the screen), divides by 100
// and by the screen's narrowness against 0.8465608, and writes the four
// bounds into "_MinX", "_MinY", "_MaxX" and "_MaxY" of the shared material
// of every particle system renderer on its scenit and below. Once: the
// bounds do not follow later moves. Nothing happens without a "Canvas".
//
// CameraEffectBase: the material of a camera effect, made from its shader
// when the shader is there and supported. Template field: "shader" (a
// built-in shader's name).
// Main thread only.
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/ui/Mask.h"

namespace Hostrun {
struct Material;
struct Shader;
}  // namespace Hostrun

namespace Tambro::Game {

class MyMask : public Hostrun::Mask {
public:
    static constexpr float kWideRatio = 0.8465608f;

    void OnFirstRun() override;
};

class CameraEffectBase : public Hostrun::Behaviour {
public:
    const Hostrun::Shader* shader = nullptr;

    // None without a supported shader; `material` when it already uses the
    // shader; else a new material of the shader, owned by the world's assets.
    static Hostrun::Material* CheckShaderAndCreatMat(const Hostrun::Shader* shader, Hostrun::Material* material);
    // The check with the present shader and material; keeps what it gives.
    Hostrun::Material* Material();

    void Read(const nlohmann::json& fields) override;

private:
    Hostrun::Handle<Hostrun::Material> m_Material;
};

}  // namespace Tambro::Game
