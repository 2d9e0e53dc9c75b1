/*
 * Resolves the root's two references from the paths read earlier, and has the singleton look up
 * that root once, when it is initialised.
 */
#include "framework/ui/world/WorldMgr.h"

#include "framework/core/log/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace Ostra {

void WorldRoot::OnCreated() {
    Hostrun::Fields::ResolveInto(m_WorldCamera, scenit(), m_CameraPath);
    Hostrun::Fields::ResolveInto(m_EnvironmentRoot, scenit(), m_EnvironmentPath);
}

void WorldRoot::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "worldCamera", m_CameraPath);
    Hostrun::Fields::Read(j, "environmentRoot", m_EnvironmentPath);
}

void WorldRoot::RemapReferences(const Hostrun::CloneMap& map) {
    Hostrun::RemapHandle(m_WorldCamera, map);
    Hostrun::RemapHandle(m_EnvironmentRoot, map);
}

void WorldMgr::OnSingletonInit() {
    // A root already held is kept, so a repeated call does not search again.
    if (m_WorldRoot) return;
    // With no current world the handle stays empty, and the error below is logged too.
    if (Hostrun::World* world = Hostrun::World::Current()) m_WorldRoot = world->FindBehaviour<WorldRoot>();
    if (!m_WorldRoot) Log::e("Failed to Find WorldRoot!");
}

}  // namespace Ostra
