#pragma once
// What drawing code of the scene model needs to know about a scenit's looks:
// shaders (the renderer's draw modes, by name), materials (a shader and the
// named properties it reads), the renderer behaviours of world scenits with
// their sorting, and the renderer of particle systems. The scene renderer
// (render/SceneRenderer.h) reads these; nothing here draws.
//
// What a caller must know: graphics and renderers hold materials by plain
// pointer, not owned; a material made from a template or a file lives in the
// world's asset store.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/assets/Asset.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Behaviour.h"

namespace Hostrun {

class Sprite;

// How the renderer draws with a shader (render/Shaders.h names them).
enum class DrawMode {
    Sprite,      // alpha blended, tinted by the vertex colours
    Ui,          // the same, for graphics on canvases
    Additive,    // adds its colour (times its alpha) to what is below
    Greyscale,   // the picture's luminance, then tinted
    CircleReveal,  // covers its rectangle but for a circle of radius "_Radium"
    ClipRect,    // only inside the world rectangle "_MinX".."_MaxY"
    Surface,     // blended as "_SrcBlend" and "_DstBlend" say
    Cutout,      // covers its rectangle but for a shape in viewport fractions
};

struct Shader {
    std::string name;
    DrawMode mode = DrawMode::Sprite;
    bool isSupported = true;
    int renderQueue = 3000;
};

// A shader and the values of the properties it reads. Every draw mode tints
// by the colour "_Color" when the material has one; what else a mode reads
// is listed with it in render/Shaders.h. A ".config" file of type "Material"
// makes one: {"type": "Material", "shader": "Hostrun/Additive",
// "floats": {"_Radium": 0.3}, "colors": {"_Color": "#FF000080"},
// "vectors": {...}, "keywords": ["..."], "renderQueue": 3000}.
struct Material : public ConfigAsset {
    Material() = default;
    explicit Material(const Shader* s) : shader(s) {}

    const Shader* shader = nullptr;
    // -1: the shader's own.
    int renderQueue = -1;

    // Integers are kept as floats, as shader properties are.
    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    float GetFloat(std::string_view name, float fallback = 0) const;
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInt(std::string_view name, int fallback = 0) const;
    void SetColor(std::string_view name, Color value) { colors_[std::string(name)] = value; }
    Color GetColor(std::string_view name, Color fallback = Color::White()) const;
    void SetVector(std::string_view name, Vec4 value) { vectors_[std::string(name)] = value; }
    Vec4 GetVector(std::string_view name, Vec4 fallback = {}) const;
    bool HasProperty(std::string_view name) const;
    // "_Color".
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }

    void EnableKeyword(std::string_view k) { keywords_.emplace(k); }
    void DisableKeyword(std::string_view k) { keywords_.erase(std::string(k)); }
    bool IsKeywordEnabled(std::string_view k) const { return keywords_.contains(std::string(k)); }

    // The queue it draws in: its own, else the shader's (3000 without one).
    int effectiveRenderQueue() const { return renderQueue >= 0 ? renderQueue : (shader ? shader->renderQueue : 3000); }

    // Throws on an unknown shader name or a member of the wrong kind.
    void Read(const nlohmann::json& fields) override;

protected:
    // Its own kind, registered or not.
    std::unique_ptr<Asset> Clone() const override { return std::make_unique<Material>(*this); }

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, Vec4, std::less<>> vectors_;
    std::set<std::string> keywords_;
};

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center;
    Vec3 size;
};

// The base of what draws a world scenit. Renderers draw in the order of their
// sorting layer, then their sorting order (both lowest first), then from far
// to near, then in creation order; canvases drawn through a camera take part
// as layer 0 at their canvas's sorting order.
class Renderer : public Behaviour {
public:
    Renderer() = default;
    // A copy shares the material, never the original's own copy of it.
    Renderer(const Renderer& other);

    Material* material = nullptr;  // not owned; null for the default of its kind
    Bounds bounds;                 // what it covered when it was last drawn
    int sortingLayer = 0;
    int sortingOrder = 0;

    // This renderer's own copy of its material, made on first use and drawn
    // from then on, so changing it changes no other renderer; null without a
    // material. The copy lives in the world's asset store.
    Material* instanceMaterial();

    // Fields: "sortingLayer", "sortingOrder", "material" (the path of a
    // built-in ".config" material).
    void Read(const nlohmann::json& fields) override;

private:
    Handle<Material> instance_;
};

// A mesh drawn with the mesh filter's mesh (render/Mesh.h); and the trail a
// moving scenit leaves. The scene renderer draws neither: they carry the
// material and sorting of such scenits for the code that sets them.
class MeshRenderer : public Renderer {};

class TrailRenderer : public Renderer {
public:
    float time = 5;  // seconds a point of the trail lasts
    float startWidth = 1, endWidth = 1;

    // Fields: those of Renderer, "time", "startWidth", "endWidth".
    void Read(const nlohmann::json& fields) override;
};

// Draws the particles of the particle system on its scenit: each a square of
// the particle's size in world units, facing the camera, in its colour times
// `color`, showing the sprite (a soft round spot without one).
class ParticleSystemRenderer : public Renderer {
public:
    Color color = Color::White();
    Sprite* sprite() const;
    void SetSprite(Sprite* sprite);
    ParticleSystem* system() const;

    // Fields: those of Renderer, "color", "sprite" (a built-in sprite or image).
    void Read(const nlohmann::json& fields) override;

private:
    Handle<Sprite> sprite_;
};

// Lets templates and ".config" files make the renderer's types by name:
// SpriteRenderer, ParticleSystemRenderer, MeshRenderer, TrailRenderer, the
// CameraShaker and the "Material" configuration.
void RegisterRenderTypes();

}  // namespace Hostrun
