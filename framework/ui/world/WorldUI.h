#pragma once
// World-space UI: a UI element kept on the screen's canvas over a point of the
// game world (a health bar over a soldier). The scene's main camera projects
// the point into viewport space, the UI camera (UIRootSeam) takes it back out
// into the UI's world, and the element is moved there after every frame.
//
// What a caller must know:
// - An element is refreshed while its point is on the screen or within a
//   fifth of the screen around it (viewport x and y from -0.2 to 1.2), and
//   once after any change of its offsets or targets, wherever its point is.
//   Out of view, it stays where it was last placed; nothing hides it.
// - A refresh writes the element's transform only when the projected point
//   moved (compared exactly) or something changed: standing soldiers cost a
//   projection each and no writes.
// - After a placement the element's local z is its UI offset's z.
// - A missing camera or a followed transform destroyed while bound is logged
//   at exception level and the element stays put for that frame.
// Main thread only.
#include <memory>
#include <string>

#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scenit.h"

namespace Ostra {

// One element's placement rule: a fixed world point or a followed transform,
// with an offset in the world and one in the UI.
class WorldUIBinding {
public:
    enum class BindMode { None = 0, Position = 1, Transform = 2 };

    // A null `ui` (or `worldObj`) leaves the binding in mode None.
    void Set(Hostrun::Scenit* ui, Hostrun::Vec3 position, Hostrun::Vec3 uiOffset, Hostrun::Vec3 worldOffset);
    void Set(Hostrun::Scenit* ui, Hostrun::Scenit* worldObj, Hostrun::Vec3 uiOffset, Hostrun::Vec3 worldOffset);

    Hostrun::Vec3 worldOffset() const { return m_WorldOffset; }
    void worldOffset(Hostrun::Vec3 value) {
        m_WorldOffset = value;
        m_IsDirty = true;
    }
    Hostrun::Vec3 uiOffset() const { return m_UIOffset; }
    void uiOffset(Hostrun::Vec3 value) {
        m_UIOffset = value;
        m_IsDirty = true;
    }
    void SetDirty() { m_IsDirty = true; }
    bool isDirty() const { return m_IsDirty; }
    BindMode bindMode() const { return m_BindMode; }

    // One refresh through the main camera and the UI camera; failures are
    // logged, not thrown.
    void Update();
    // Places `uiTarget` for the world point, unless the projected point is
    // the last one placed and nothing is dirty; the second form then adds
    // `offset` to its local position. Throws std::invalid_argument for a null
    // camera or target.
    void ScenePosition2UIPosition(const Hostrun::Camera* sceneCamera, const Hostrun::Camera* uiCamera,
                                  Hostrun::Vec3 posInScene, Hostrun::Scenit* uiTarget);
    void ScenePosition2UIPosition(const Hostrun::Camera* sceneCamera, const Hostrun::Camera* uiCamera,
                                  Hostrun::Vec3 posInScene, Hostrun::Scenit* uiTarget, Hostrun::Vec3 offset);

private:
    void Place(const Hostrun::Camera* sceneCamera, const Hostrun::Camera* uiCamera, Hostrun::Vec3 posInScene,
               Hostrun::Scenit* uiTarget, const Hostrun::Vec3* offset);

    Hostrun::Handle<Hostrun::Scenit> m_TargetUI;
    Hostrun::Handle<Hostrun::Scenit> m_TargetObject;
    Hostrun::Vec3 m_TargetPosition;
    Hostrun::Vec3 m_WorldOffset;
    Hostrun::Vec3 m_UIOffset;
    Hostrun::Vec3 m_OldPos;
    bool m_IsDirty = false;
    BindMode m_BindMode = BindMode::None;
};

// The base of bound elements: the element to move, the offsets, and the
// after-frame refresh. Subclasses say what is followed.
class WorldUI : public Hostrun::Behaviour {
public:
    WorldUI() = default;
    // A copy builds its own binding when it is first bound.
    WorldUI(const WorldUI& other);

    Hostrun::Scenit* targetUI() const { return m_TargetUI.get(); }
    void targetUI(Hostrun::Scenit* value);
    Hostrun::Vec3 worldOffset() const { return m_WorldOffset; }
    void worldOffset(Hostrun::Vec3 value);
    Hostrun::Vec3 uiOffset() const { return m_UIOffset; }
    void uiOffset(Hostrun::Vec3 value);
    // Depth of the followed point in front of the main camera, as last seen.
    float zPos() const { return m_ViewPos.z; }
    const WorldUIBinding* binding() const { return m_Binding.get(); }

    // Rebuilds the binding, once there is a target UI.
    void UpdateBinding();
    void SetDirty();
    // Stores the point's viewport position; true within the margin around
    // the view. Throws std::runtime_error without a main camera.
    bool IsWorldPositionInView(Hostrun::Vec3 pos);
    // Viewport x and y from -0.2 to 1.2, bounds included; depth not looked at.
    static bool InViewMargin(Hostrun::Vec3 viewport);

    void OnAfterFrame() override;
    void OnCreated() override;
    // Fields: "targetUI" (a path), "worldOffset", "uiOffset".
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

protected:
    virtual void OnWorldUIBinding() {}
    virtual bool IsNeedUpdate() { return false; }
    // Resolves the subclass's own references when the behaviour is created.
    virtual void ResolveFollowed() {}
    WorldUIBinding& EnsureBinding();

    Hostrun::Handle<Hostrun::Scenit> m_TargetUI;
    Hostrun::Vec3 m_WorldOffset;
    Hostrun::Vec3 m_UIOffset;
    Hostrun::Vec3 m_ViewPos;
    bool m_IsDirty = false;
    std::unique_ptr<WorldUIBinding> m_Binding;

private:
    std::string m_TargetPath;
};

// Over a fixed world point.
class WorldUIBindPos : public WorldUI {
public:
    Hostrun::Vec3 followPosition() const { return m_FollowPosition; }
    void followPosition(Hostrun::Vec3 value);
    // Fields: those of WorldUI and "followPosition".
    void Read(const nlohmann::json& fields) override;

protected:
    bool IsNeedUpdate() override { return IsWorldPositionInView(m_FollowPosition); }
    void OnWorldUIBinding() override;

private:
    Hostrun::Vec3 m_FollowPosition;
};

// Over a transform that moves.
class WorldUIBindTransform : public WorldUI {
public:
    Hostrun::Scenit* followTransform() const { return m_FollowObject.get(); }
    void followTransform(Hostrun::Scenit* value);
    // Fields: those of WorldUI and "followTransform" (a path).
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

protected:
    bool IsNeedUpdate() override;
    void OnWorldUIBinding() override;
    void ResolveFollowed() override;

private:
    Hostrun::Handle<Hostrun::Scenit> m_FollowObject;
    std::string m_FollowPath;
};

}  // namespace Ostra
