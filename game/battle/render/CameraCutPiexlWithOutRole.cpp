/*
 * Keeps the target visible by fading what stands on the line between it and the camera. Read
 * stores a path, OnCreated turns it into the target handle, and OnAfterFrame does the work: it
 * rebuilds the list of hit objects, fades them, and restores those found in the previous list
 * only. Both cases go through SetMaterialsColor, which picks a rendering mode from the alpha.
 */
#include "game/battle/render/CameraCutPiexlWithOutRole.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/scene/Fields.h"
#include "platform/scene/Physics.h"

namespace Tambro::Game {

using Hostrun::Handle;
using Hostrun::Material;
using Hostrun::Scenit;

namespace {
constexpr float kRayLength = 100;
constexpr float kCutAlpha = 0.4f;
}  // namespace

// The hit lists are left out, so a copy never restores objects that its source faded.
CameraCutPiexlWithOutRole::CameraCutPiexlWithOutRole(const CameraCutPiexlWithOutRole& other)
    : Behaviour(other), target(other.target), m_TargetPath(other.m_TargetPath) {}

void CameraCutPiexlWithOutRole::SetMaterialRenderingMode(Material* m, RenderingMode mode) {
    if (!m) return;
    struct Settings {
        int src, dst, zWrite;
        const char* on;  // the one keyword switched on, or none
        int queue;
    };
    Settings s{};
    switch (mode) {
        case RenderingMode::Opaque: s = {1, 0, 1, nullptr, -1}; break;
        case RenderingMode::Cutout: s = {1, 0, 1, "_ALPHATEST_ON", 2450}; break;
        case RenderingMode::Fade: s = {5, 10, 0, "_ALPHABLEND_ON", 3000}; break;
        case RenderingMode::Transparent: s = {1, 10, 0, "_ALPHAPREMULTIPLY_ON", 3000}; break;
        default: return;
    }
    m->SetInt("_SrcBlend", s.src);
    m->SetInt("_DstBlend", s.dst);
    m->SetInt("_ZWrite", s.zWrite);
    // All three keywords are written each time, so one left on by an earlier mode cannot stay
    // active beside the new one.
    for (const char* k : {"_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"}) {
        // The null test has to come first, because a string_view cannot be compared with a null
        // pointer; Opaque has no keyword.
        if (s.on && std::string_view(k) == s.on)
            m->EnableKeyword(k);
        else
            m->DisableKeyword(k);
    }
    m->renderQueue = s.queue;
}

void CameraCutPiexlWithOutRole::SetMaterialsColor(Hostrun::Renderer* renderer, float alpha) {
    if (!renderer) return;
    Material* m = renderer->instanceMaterial();
    if (!m) return;
    const Hostrun::Color c = m->color();
    // An alpha of 0.4 selects Transparent, and 1 selects Opaque, which turns depth writes back on.
    SetMaterialRenderingMode(m, alpha > 0.99f ? RenderingMode::Opaque : RenderingMode::Transparent);
    m->SetColor("_Color", {c.r, c.g, c.b, alpha});
}

void CameraCutPiexlWithOutRole::OnCreated() {
    // A target already set from code wins over the path.
    if (!m_TargetPath.empty() && !target) target = Hostrun::Fields::Resolve(scenit(), m_TargetPath);
}

void CameraCutPiexlWithOutRole::OnAfterFrame() {
    Scenit* t = target.get();
    if (!t) return;
    const Hostrun::Vec3 from = t->position();
    const Hostrun::Ray ray{from, (scenit()->position() - from).Normalized()};
    const auto hits = Hostrun::Physics::RaycastAll(ray, kRayLength);

    // The old hits move to the last list and the current one starts empty. A wall hit in frame 1
    // but not in frame 2 is then in the last list only, gets alpha 1 once, and is in neither list
    // by frame 3.
    m_LastColliderObject = std::exchange(m_ColliderObject, {});
    for (const Hostrun::RaycastHit& hit : hits) {
        Scenit* s = hit.collider->scenit();
        if (!s->CompareTag(kCutTag)) continue;
        m_ColliderObject.emplace_back(s);
        SetMaterialsColor(s->GetBehaviour<Hostrun::Renderer>(), kCutAlpha);
    }
    for (Handle<Scenit>& last : m_LastColliderObject) {
        if (std::find(m_ColliderObject.begin(), m_ColliderObject.end(), last) != m_ColliderObject.end()) continue;
        // The handle is checked because the object may have been destroyed since the last frame.
        if (Scenit* s = last.get()) SetMaterialsColor(s->GetBehaviour<Hostrun::Renderer>(), 1);
    }
}

void CameraCutPiexlWithOutRole::Read(const nlohmann::json& j) { Hostrun::Fields::Read(j, "target", m_TargetPath); }

void CameraCutPiexlWithOutRole::RemapReferences(const Hostrun::CloneMap& map) { Hostrun::RemapHandle(target, map); }

}  // namespace Tambro::Game
