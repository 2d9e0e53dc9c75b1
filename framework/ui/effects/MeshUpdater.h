#pragma once
// Named meshes: MeshHolder, a configuration asset of meshes found by name,
// and MeshUpdater, which shows one mesh of a holder on its scenit's mesh
// filter, loading the holder by resource name.
//   {"type": "MeshHolder", "m_MeshList": [{"name": "flag", "vertices": [[0, 0, 0], ...],
//                                          "uv": [[0, 0], ...], "triangles": [0, 1, 2]}]}
// What a caller must know:
// - Switching to another mesh of the loaded holder loads nothing; another
//   holder is loaded (synchronously, or over frames with m_AsyncLoad), and the
//   previous holder stays loaded until the new one arrives.
// - A holder that does not load shows no new mesh; a name the holder lacks
//   clears the filter.
// Main thread only.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/render/Mesh.h"
#include "platform/render/Render.h"
#include "framework/data/resources/IRes.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Ostra {

class ResLoader;

class MeshHolder final : public Hostrun::ConfigAsset {
public:
    bool isEmpty() const { return m_MeshList.empty(); }
    // Null for an empty name or one not in the list.
    Hostrun::Mesh* Find(std::string_view name);
    // Every mesh under its name, first to last: the first of a name wins.
    void BuildMeshMap();
    // Null is ignored, and so is a mesh whose name the holder has already.
    void AddMesh(Hostrun::Mesh* mesh);
    void ClearAllMesh();
    std::vector<Hostrun::Mesh*> meshList() const;

    void Read(const nlohmann::json& fields) override;

private:
    std::vector<Hostrun::Handle<Hostrun::Mesh>> m_MeshList;
    std::unordered_map<std::string, Hostrun::Handle<Hostrun::Mesh>> m_MeshMap;
    bool m_MapBuilt = false;
};

class MeshUpdater : public Hostrun::Behaviour {
public:
    MeshUpdater() = default;
    // A copy loads its own holder when told to.
    MeshUpdater(const MeshUpdater& other);

    bool m_AsyncLoad = false;
    Hostrun::Handle<Hostrun::Renderer> m_Render;

    // The filter set, else the one on its own scenit.
    Hostrun::MeshFilter* meshFilter();
    void mesh(Hostrun::Mesh* value);
    void SetMesh(std::string_view holderName, std::string_view meshName);
    void LoadMesh();
    // Loads a MaterialAsset by resource name and gives its material to the
    // renderer (none when it is no material); the material stays loaded
    // until the next call or the component's end.
    void SetMaterial(std::string_view materialName);
    MeshHolder* meshHolder() const { return m_MeshHolder.get(); }

    void OnCreated() override;
    void OnDestroyed() override;
    // Fields: "asyncLoad", "holder" and "mesh" (set when created).
    void Read(const nlohmann::json& fields) override;

private:
    void OnResLoadFinish(bool success, IRes* res);
    void ReleasePreLoader();

    Hostrun::Handle<Hostrun::MeshFilter> m_MeshFilter;
    ResLoader* m_Loader = nullptr;
    Hostrun::Handle<MeshHolder> m_MeshHolder;
    std::string m_MeshName;
    std::string m_MeshHolderName;
    ResLoader* m_PreLoader = nullptr;
    ResLoader* m_MaterialLoader = nullptr;
    std::string m_StartHolder, m_StartMesh;
};

}  // namespace Ostra
