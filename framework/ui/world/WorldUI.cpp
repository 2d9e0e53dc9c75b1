/*
 * Moves UI elements over world points in two layers. An element holds the targets and offsets,
 * decides after a frame whether a refresh is due, and hands the work to its binding, which
 * projects the point and writes the transform. Setters store a value and rebuild the binding
 * through a virtual hook, so subclasses only supply what is followed. Both layers keep their own
 * dirty flag: the element's gets past the view check, the binding's past the unchanged-point
 * check.
 */
#include "framework/ui/world/WorldUI.h"

#include <exception>
#include <stdexcept>

#include "framework/core/extensions/CustomExtensionsUI.h"
#include "framework/core/log/Log.h"
#include "platform/scene/Fields.h"
#include "framework/ui/seams/FrameCache.h"
#include "framework/ui/seams/UIRootSeam.h"

namespace Ostra {

using Hostrun::Camera;
using Hostrun::Scenit;
using Hostrun::Vec3;

namespace {
// Asked by every element every frame: one scan of the scenes a frame.
Camera* MainCamera() {
    static FrameCache<Camera> cache;
    return cache.Get([] { return Camera::main(); },
                     [](const Camera& c) { return c.isActiveAndEnabled() && c.scenit()->CompareTag("MainCamera"); });
}
}  // namespace

// Binding ----------------------------------------------------------------------------

void WorldUIBinding::Set(Scenit* ui, Vec3 position, Vec3 uiOffset, Vec3 worldOffset) {
    // The mode is cleared first and set last, so a rejected call leaves the binding switched off
    // even though its earlier targets and offsets are still stored.
    m_BindMode = BindMode::None;
    if (!ui) return;
    m_TargetUI = ui;
    m_TargetObject.Reset();
    m_TargetPosition = position;
    m_UIOffset = uiOffset;
    m_WorldOffset = worldOffset;
    // Forces the next write: a new element or UI offset can come with the same projected point,
    // which Place alone would take for no change.
    m_IsDirty = true;
    m_BindMode = BindMode::Position;
}

void WorldUIBinding::Set(Scenit* ui, Scenit* worldObj, Vec3 uiOffset, Vec3 worldOffset) {
    m_BindMode = BindMode::None;
    if (!ui || !worldObj) return;
    m_TargetUI = ui;
    m_TargetObject = worldObj;
    m_UIOffset = uiOffset;
    m_WorldOffset = worldOffset;
    m_IsDirty = true;
    m_BindMode = BindMode::Transform;
}

void WorldUIBinding::Update() {
    try {
        if (m_BindMode == BindMode::None) return;
        Vec3 base = m_TargetPosition;
        if (m_BindMode == BindMode::Transform) {
            Scenit* followed = m_TargetObject.get();
            // Thrown before Place runs, so the element keeps its transform and the binding stays
            // dirty.
            if (!followed) throw std::runtime_error("WorldUIBinding: the followed transform is gone");
            base = followed->position();
        }
        Scenit* ui = m_TargetUI.get();
        if (!ui) throw std::runtime_error("WorldUIBinding: the target UI is gone");
        ScenePosition2UIPosition(MainCamera(), UIRootSeam::uiCamera(), base + m_WorldOffset, ui, m_UIOffset);
    } catch (...) {
        Log::e(std::current_exception());
    }
}

void WorldUIBinding::ScenePosition2UIPosition(const Camera* sceneCamera, const Camera* uiCamera, Vec3 posInScene,
                                              Scenit* uiTarget) {
    Place(sceneCamera, uiCamera, posInScene, uiTarget, nullptr);
}

void WorldUIBinding::ScenePosition2UIPosition(const Camera* sceneCamera, const Camera* uiCamera, Vec3 posInScene,
                                              Scenit* uiTarget, Vec3 offset) {
    Place(sceneCamera, uiCamera, posInScene, uiTarget, &offset);
}

void WorldUIBinding::Place(const Camera* sceneCamera, const Camera* uiCamera, Vec3 posInScene, Scenit* uiTarget,
                           const Vec3* offset) {
    if (!uiTarget) throw std::invalid_argument("uiTarget");
    // Projected before any state changes: if this throws, the dirty flag and the last placed point
    // are still as they were.
    const Vec3 uiPoint = CustomExtensions::ScenePoint2UIPoint(sceneCamera, uiCamera, posInScene);
    // The compared point does not include the UI offset, so a change of that offset shows up only
    // through the dirty flag.
    if (!m_IsDirty && uiPoint == m_OldPos) return;
    m_IsDirty = false;
    m_OldPos = uiPoint;
    uiTarget->SetPosition(uiPoint);
    // Read back after the world position is set, so the offset is added to a fresh projection and
    // not to the previous result. Under an unscaled parent at (1000, 0, 30), a UI point at x 1020,
    // y 40 becomes local (20, 40, 0), and an offset of (0, 20, 5) makes it (20, 60, 5).
    Vec3 local = uiTarget->localPosition();
    local.z = 0;
    if (offset) local = local + *offset;
    uiTarget->SetLocalPosition(local);
}

// Elements ---------------------------------------------------------------------------

WorldUI::WorldUI(const WorldUI& other)
    : Behaviour(other),
      m_TargetUI(other.m_TargetUI),
      m_WorldOffset(other.m_WorldOffset),
      m_UIOffset(other.m_UIOffset),
      m_ViewPos(other.m_ViewPos),
      m_IsDirty(other.m_IsDirty),
      m_TargetPath(other.m_TargetPath) {}

WorldUIBinding& WorldUI::EnsureBinding() {
    // Built on first use; until then OnAfterFrame sees a null binding and does nothing.
    if (!m_Binding) m_Binding = std::make_unique<WorldUIBinding>();
    return *m_Binding;
}

void WorldUI::targetUI(Scenit* value) {
    m_TargetUI = value;
    UpdateBinding();
}

void WorldUI::worldOffset(Vec3 value) {
    m_WorldOffset = value;
    UpdateBinding();
}

void WorldUI::uiOffset(Vec3 value) {
    m_UIOffset = value;
    UpdateBinding();
}

void WorldUI::UpdateBinding() {
    // Before there is a target UI the setters only store their values, which the binding picks up
    // once one is set.
    if (!m_TargetUI) return;
    m_IsDirty = true;
    OnWorldUIBinding();
}

void WorldUI::SetDirty() {
    m_IsDirty = true;
    if (m_Binding) m_Binding->SetDirty();
}

bool WorldUI::InViewMargin(Vec3 v) { return v.x >= -0.2f && v.x <= 1.2f && v.y >= -0.2f && v.y <= 1.2f; }

bool WorldUI::IsWorldPositionInView(Vec3 pos) {
    Camera* camera = MainCamera();
    if (!camera) throw std::runtime_error("WorldUI: no main camera");
    m_ViewPos = camera->WorldToViewportPoint(pos);
    return InViewMargin(m_ViewPos);
}

void WorldUI::OnAfterFrame() {
    if (!m_Binding) return;
    // IsNeedUpdate stays on the left so that it runs even when the element is dirty: it also
    // refreshes the viewport position behind zPos().
    if (!IsNeedUpdate() && !m_IsDirty) return;
    // Cleared before the refresh, so a change grants one pass outside the view, whether or not
    // that pass succeeds.
    m_IsDirty = false;
    m_Binding->Update();
}

void WorldUI::OnCreated() {
    Hostrun::Fields::ResolveInto(m_TargetUI, scenit(), m_TargetPath);
    // Both references must be resolved before UpdateBinding, which passes them on to the binding.
    ResolveFollowed();
    UpdateBinding();
}

void WorldUI::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "targetUI", m_TargetPath);
    Hostrun::Fields::Read(j, "worldOffset", m_WorldOffset);
    Hostrun::Fields::Read(j, "uiOffset", m_UIOffset);
}

void WorldUI::RemapReferences(const Hostrun::CloneMap& map) { Hostrun::RemapHandle(m_TargetUI, map); }

void WorldUIBindPos::followPosition(Vec3 value) {
    m_FollowPosition = value;
    UpdateBinding();
}

void WorldUIBindPos::OnWorldUIBinding() {
    EnsureBinding().Set(m_TargetUI.get(), m_FollowPosition, m_UIOffset, m_WorldOffset);
}

void WorldUIBindPos::Read(const nlohmann::json& j) {
    WorldUI::Read(j);
    Hostrun::Fields::Read(j, "followPosition", m_FollowPosition);
}

void WorldUIBindTransform::followTransform(Scenit* value) {
    m_FollowObject = value;
    if (!m_TargetUI) return;
    m_IsDirty = true;
    OnWorldUIBinding();
}

bool WorldUIBindTransform::IsNeedUpdate() {
    Scenit* followed = m_FollowObject.get();
    // Once the followed transform is gone this is false, so only a dirty element still reaches
    // Update, which logs the loss.
    return followed && IsWorldPositionInView(followed->position());
}

void WorldUIBindTransform::OnWorldUIBinding() {
    Scenit* followed = m_FollowObject.get();
    // Returns before EnsureBinding, so an element with nothing to follow yet does not get a
    // binding.
    if (!followed) return;
    EnsureBinding().Set(m_TargetUI.get(), followed, m_UIOffset, m_WorldOffset);
}

void WorldUIBindTransform::ResolveFollowed() {
    Hostrun::Fields::ResolveInto(m_FollowObject, scenit(), m_FollowPath);
}

void WorldUIBindTransform::Read(const nlohmann::json& j) {
    WorldUI::Read(j);
    Hostrun::Fields::Read(j, "followTransform", m_FollowPath);
}

void WorldUIBindTransform::RemapReferences(const Hostrun::CloneMap& map) {
    WorldUI::RemapReferences(map);
    Hostrun::RemapHandle(m_FollowObject, map);
}

}  // namespace Ostra
