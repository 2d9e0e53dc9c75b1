/*
 * Reads materials and renderers from JSON, answers material property look-ups with a fallback, and
 * gives a renderer a private material copy on demand. A derived renderer's Read runs
 * Renderer::Read first, which loads a named material through BuiltIns. Reading works on top of
 * what an object already holds, so a shader, material or sprite left out of the JSON keeps its
 * earlier value. An unknown shader, a missing material or a member of the wrong kind throws
 * std::runtime_error, and what was read before the throw stays set. RegisterRenderTypes must run
 * before data can create these types by name.
 */
#include "platform/render/Render.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/assets/BuiltIns.h"
#include "platform/render/CameraShake.h"
#include "platform/render/Shaders.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Scenit.h"
#include "platform/ui/Image.h"

namespace Hostrun {

namespace {

// The maps order their keys with std::less<>, so find takes the string_view without building a
// std::string.
template <class Map, class T>
T Lookup(const Map& map, std::string_view name, T fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}

// An absent member gives null, which callers skip, while a present one of another kind, JSON null
// included, throws. The pointer points into `j` and lasts only as long as it does.
const nlohmann::json* ObjectMember(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return nullptr;
    if (!it->is_object()) throw std::runtime_error(std::string("\"") + key + "\": expected an object");
    return &*it;
}

Material* LoadMaterial(const std::string& path) {
    std::string error;
    // The cast gives null both for a failed load and for an asset of another type; if `error` is
    // empty, the message ends after the path.
    auto* m = dynamic_cast<Material*>(BuiltIns::Load(path, &error));
    if (!m) throw std::runtime_error("\"material\": no material at \"" + path + "\"" + (error.empty() ? "" : ": " + error));
    return m;
}

}  // namespace

// Material ---------------------------------------------------------------------------

float Material::GetFloat(std::string_view name, float fallback) const { return Lookup(floats_, name, fallback); }

// Truncates towards zero: a stored 2.9 reads as 2, and -2.9 as -2. Lookup would pass an int
// fallback through float, turning 16777217 into 16777216; here the fallback comes back whole.
int Material::GetInt(std::string_view name, int fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : static_cast<int>(it->second);
}

Color Material::GetColor(std::string_view name, Color fallback) const { return Lookup(colors_, name, fallback); }

Vec4 Material::GetVector(std::string_view name, Vec4 fallback) const { return Lookup(vectors_, name, fallback); }

// The three maps are separate, so one name may hold a value in several of them; keywords do not
// count as properties.
bool Material::HasProperty(std::string_view name) const {
    return floats_.contains(name) || colors_.contains(name) || vectors_.contains(name);
}

void Material::Read(const nlohmann::json& j) {
    std::string name;
    Fields::Read(j, "shader", name);
    if (!name.empty()) {
        shader = Shaders::Find(name);
        if (!shader) throw std::runtime_error("\"shader\": no shader named \"" + name + "\"");
    }
    Fields::Read(j, "renderQueue", renderQueue);
    if (const auto* floats = ObjectMember(j, "floats"))
        for (auto& [key, value] : floats->items()) {
            float f = 0;
            Fields::Read(*floats, key.c_str(), f);
            SetFloat(key, f);
        }
    if (const auto* colors = ObjectMember(j, "colors"))
        for (auto& [key, value] : colors->items()) {
            Color c = Color::White();
            Fields::Read(*colors, key.c_str(), c);
            SetColor(key, c);
        }
    if (const auto* vectors = ObjectMember(j, "vectors"))
        for (auto& [key, value] : vectors->items()) {
            // Four numbers, read as a rectangle's four.
            Rect r;
            Fields::Read(*vectors, key.c_str(), r);
            // The rectangle's width lands in the third component and its height in the fourth.
            SetVector(key, {r.x, r.y, r.width, r.height});
        }
    if (auto it = j.find("keywords"); it != j.end()) {
        if (!it->is_array()) throw std::runtime_error("\"keywords\": expected a list of texts");
        for (const auto& k : *it) {
            if (!k.is_string()) throw std::runtime_error("\"keywords\": expected a list of texts");
            // Keywords are only added: those enabled earlier stay, and a repeated one is held
            // once.
            EnableKeyword(k.get<std::string>());
        }
    }
}

// Renderers --------------------------------------------------------------------------

Renderer::Renderer(const Renderer& other)
    : Behaviour(other),
      material(other.material),
      bounds(other.bounds),
      sortingLayer(other.sortingLayer),
      sortingOrder(other.sortingOrder) {}

// `instance_` remembers the copy made here, so a repeated call returns it. Once `material` is set
// to something else the comparison fails and the next call copies the new one. The copy
// constructor leaves `instance_` null, so a copied renderer makes its own copy even when it shares
// the original's.
Material* Renderer::instanceMaterial() {
    if (!material) return nullptr;
    if (instance_.get() == material) return material;
    material = Assets::Instantiate(*material);
    instance_ = material;
    return material;
}

void TrailRenderer::Read(const nlohmann::json& j) {
    Renderer::Read(j);
    Fields::Read(j, "time", time);
    Fields::Read(j, "startWidth", startWidth);
    Fields::Read(j, "endWidth", endWidth);
}

void Renderer::Read(const nlohmann::json& j) {
    Fields::Read(j, "sortingLayer", sortingLayer);
    Fields::Read(j, "sortingOrder", sortingOrder);
    std::string path;
    Fields::Read(j, "material", path);
    if (!path.empty()) material = LoadMaterial(path);
}

Sprite* ParticleSystemRenderer::sprite() const { return sprite_.get(); }
void ParticleSystemRenderer::SetSprite(Sprite* sprite) { sprite_ = sprite; }

// Looked up on every call, so a particle system added to the scenit later is found too; null while
// the renderer has no scenit.
ParticleSystem* ParticleSystemRenderer::system() const {
    return scenit() ? scenit()->GetBehaviour<ParticleSystem>() : nullptr;
}

void ParticleSystemRenderer::Read(const nlohmann::json& j) {
    Renderer::Read(j);
    Fields::Read(j, "color", color);
    std::string path;
    Fields::Read(j, "sprite", path);
    if (!path.empty()) SetSprite(Sprite::LoadBuiltIn(path));
}

void RegisterRenderTypes() {
    auto& behaviours = Registry<Behaviour>::Global();
    behaviours.Add<SpriteRenderer>();
    behaviours.Add<ParticleSystemRenderer>();
    behaviours.Add<MeshRenderer>();
    behaviours.Add<TrailRenderer>();
    behaviours.Add<CameraShaker>();
    // A material is no behaviour, so it goes into the registry of configuration assets.
    Registry<ConfigAsset>::Global().Add<Material>();
}

}  // namespace Hostrun
