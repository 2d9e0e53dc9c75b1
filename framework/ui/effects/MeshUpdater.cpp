/*
 * Shows a mesh, chosen by name from a holder asset, on the object's MeshFilter. SetMesh looks in
 * the current holder when the holder name is unchanged, and otherwise starts LoadMesh, whose
 * answer arrives in OnResLoadFinish. During a load two loaders are held, so the mesh on show keeps
 * its holder until the new one has answered. Loaders taken here are handed back through
 * Recycle2Cache, at the latest in OnDestroyed.
 */
#include "framework/ui/effects/MeshUpdater.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "framework/ui/effects/MaterialAsset.h"
#include "framework/data/resources/ResLoader.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"

namespace Ostra {

using Hostrun::Mesh;

// Holder -------------------------------------------------------------------------------

Mesh* MeshHolder::Find(std::string_view name) {
    if (name.empty() || m_MeshList.empty()) return nullptr;
    // The map is built at the first lookup, so reading a holder costs nothing for names nobody
    // asks for.
    if (!m_MapBuilt) BuildMeshMap();
    auto it = m_MeshMap.find(std::string(name));
    return it == m_MeshMap.end() ? nullptr : it->second.get();
}

void MeshHolder::BuildMeshMap() {
    m_MeshMap.clear();
    for (const auto& h : m_MeshList)
        if (Mesh* m = h.get()) m_MeshMap.emplace(m->name(), m);
    m_MapBuilt = true;
}

void MeshHolder::AddMesh(Mesh* mesh) {
    if (!mesh) return;
    if (!m_MapBuilt) BuildMeshMap();
    // A name already present wins, and the list is left alone too, so that list and map stay in
    // step.
    if (m_MeshMap.contains(mesh->name())) return;
    m_MeshList.emplace_back(mesh);
    m_MeshMap.emplace(mesh->name(), mesh);
}

void MeshHolder::ClearAllMesh() {
    m_MeshList.clear();
    m_MeshMap.clear();
    // An empty map is correct for an empty list, so there is nothing to rebuild.
    m_MapBuilt = true;
}

std::vector<Mesh*> MeshHolder::meshList() const {
    std::vector<Mesh*> out;
    for (const auto& h : m_MeshList) out.push_back(h.get());
    return out;
}

void MeshHolder::Read(const nlohmann::json& j) {
    auto list = j.find("m_MeshList");
    if (list == j.end()) return;
    if (!list->is_array()) throw std::runtime_error("\"m_MeshList\": expected a list of meshes");
    m_MeshList.clear();
    // Marked stale before parsing: if an entry throws, a later Find still builds its map from the
    // meshes that were read.
    m_MapBuilt = false;
    for (const auto& entry : *list) {
        if (!entry.is_object()) throw std::runtime_error("\"m_MeshList\": expected a list of meshes");
        std::string name;
        Hostrun::Fields::Read(entry, "name", name);
        auto mesh = std::make_unique<Mesh>(name);
        Hostrun::Fields::Read(entry, "vertices", mesh->vertices);
        Hostrun::Fields::Read(entry, "uv", mesh->uv);
        // Comes after the vertices because each index is checked against their number: with three
        // vertices, 2 is accepted and 3 is refused.
        if (auto t = entry.find("triangles"); t != entry.end()) {
            if (!t->is_array()) throw std::runtime_error("\"triangles\": expected vertex indices");
            for (const auto& i : *t) {
                if (!i.is_number_integer() || i.get<int64_t>() < 0 ||
                    i.get<size_t>() >= mesh->vertices.size())
                    throw std::runtime_error("\"triangles\" of \"" + name + "\": an index outside its vertices");
                mesh->triangles.push_back(i.get<int>());
            }
        }
        // Ownership of the mesh passes to Assets, and the list keeps a handle to it.
        m_MeshList.emplace_back(static_cast<Mesh*>(Hostrun::Assets::Adopt(std::move(mesh))));
    }
}

// Updater ----------------------------------------------------------------------------------

MeshUpdater::MeshUpdater(const MeshUpdater& other)
    : Behaviour(other),
      m_AsyncLoad(other.m_AsyncLoad),
      m_Render(other.m_Render),
      m_StartHolder(other.m_StartHolder),
      m_StartMesh(other.m_StartMesh) {}

Hostrun::MeshFilter* MeshUpdater::meshFilter() {
    // Looked up again whenever the handle is empty, so a filter added or replaced later is still
    // found.
    if (!m_MeshFilter && scenit()) m_MeshFilter = scenit()->GetBehaviour<Hostrun::MeshFilter>();
    return m_MeshFilter.get();
}

void MeshUpdater::mesh(Mesh* value) {
    if (Hostrun::MeshFilter* filter = meshFilter()) filter->SetMesh(value);
}

void MeshUpdater::SetMesh(std::string_view holderName, std::string_view meshName) {
    if (holderName != m_MeshHolderName) {
        m_MeshHolderName = holderName;
        m_MeshName = meshName;
        LoadMesh();
        return;
    }
    // While the holder is still loading, the new name is just stored, and OnResLoadFinish looks up
    // the latest one.
    m_MeshName = meshName;
    if (MeshHolder* holder = m_MeshHolder.get()) mesh(holder->Find(m_MeshName));
}

void MeshUpdater::ReleasePreLoader() {
    if (ResLoader* pre = m_PreLoader) {
        // Cleared before the recycle, so that a call coming back here meanwhile finds nothing to
        // release a second time.
        m_PreLoader = nullptr;
        pre->Recycle2Cache();
    }
}

void MeshUpdater::LoadMesh() {
    // Emptied so that a SetMesh for the new holder name, made before it arrives, does not search
    // the old holder.
    m_MeshHolder.Reset();
    // The loaders turn before the name is queued: a holder already loaded
    // answers inside Add2Load, and must find the previous loader in place.
    ReleasePreLoader();
    m_PreLoader = m_Loader;
    m_Loader = ResLoader::Allocate();
    if (!m_Loader) return;
    if (!m_Loader->Add2Load(m_MeshHolderName, ResListener(this, &MeshUpdater::OnResLoadFinish), true)) {
        ReleasePreLoader();  // nothing will answer
        return;
    }
    if (m_AsyncLoad)
        m_Loader->LoadAsync();
    else
        m_Loader->LoadSync();
}

void MeshUpdater::OnResLoadFinish(bool success, IRes* res) {
    // A failed load and an asset of another type are treated alike: the filter keeps its mesh, and
    // the previous loader is released all the same.
    if (auto* holder = success && res ? dynamic_cast<MeshHolder*>(res->asset()) : nullptr) {
        m_MeshHolder = holder;
        mesh(holder->Find(m_MeshName));
    }
    ReleasePreLoader();
}

void MeshUpdater::SetMaterial(std::string_view materialName) {
    ResLoader* loader = ResLoader::Allocate("Temp");
    if (!loader) return;
    auto* asset = dynamic_cast<MaterialAsset*>(loader->LoadSync(std::string(materialName)));
    if (m_MaterialLoader) m_MaterialLoader->Recycle2Cache();
    // The renderer gets a pointer into the asset, so the loader that brought it is held until the
    // next material or the end of the object.
    m_MaterialLoader = loader;
    if (Hostrun::Renderer* r = m_Render.get()) r->material = asset ? &asset->material : nullptr;
}

void MeshUpdater::OnCreated() {
    if (!m_StartHolder.empty()) SetMesh(m_StartHolder, m_StartMesh);
}

void MeshUpdater::OnDestroyed() {
    ReleasePreLoader();
    // Walks over the addresses of the two members, so that each is set to null before its loader
    // is recycled.
    for (ResLoader** loader : {&m_Loader, &m_MaterialLoader})
        if (ResLoader* l = *loader) {
            *loader = nullptr;
            l->Recycle2Cache();
        }
}

void MeshUpdater::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "asyncLoad", m_AsyncLoad);
    Hostrun::Fields::Read(j, "holder", m_StartHolder);
    Hostrun::Fields::Read(j, "mesh", m_StartMesh);
}

}  // namespace Ostra
