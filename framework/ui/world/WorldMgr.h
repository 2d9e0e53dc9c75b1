#pragma once
// The world's root: the scene component that names the world camera and the
// parent of environment objects, and the singleton that finds it. Scenes and
// templates set both; nothing here moves or draws anything.
#include <string>

#include "framework/core/app/MonoSingleton.h"
#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Ostra {

class WorldRoot : public Hostrun::Behaviour {
public:
    Hostrun::Camera* worldCamera() const { return m_WorldCamera.get(); }
    Hostrun::Scenit* environmentRoot() const { return m_EnvironmentRoot.get(); }
    void worldCamera(Hostrun::Camera* camera) { m_WorldCamera = camera; }
    void environmentRoot(Hostrun::Scenit* root) { m_EnvironmentRoot = root; }

    void OnCreated() override;
    // Fields: "worldCamera" and "environmentRoot" (paths).
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

private:
    Hostrun::Handle<Hostrun::Camera> m_WorldCamera;
    Hostrun::Handle<Hostrun::Scenit> m_EnvironmentRoot;
    std::string m_CameraPath, m_EnvironmentPath;
};

// Finds the first WorldRoot of the loaded scenes when made; logs "Failed to
// Find WorldRoot!" when there is none.
class WorldMgr : public TMonoSingleton<WorldMgr> {
public:
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::WorldMgr};

    WorldRoot* worldRoot() const { return m_WorldRoot.get(); }
    void OnSingletonInit() override;

private:
    Hostrun::Handle<WorldRoot> m_WorldRoot;
};

}  // namespace Ostra
