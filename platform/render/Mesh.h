#pragma once
// Meshes of world scenits: a named set of vertices and triangles, and the
// mesh filter that says which mesh a scenit's renderer draws. Data only, as
// the rest of render/; a mesh is an asset of the world's store (Assets::Adopt),
// so a filter holds it by handle and reads null once it is destroyed.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

namespace Hostrun {

class Mesh final : public Asset {
public:
    explicit Mesh(std::string_view name = {}) { SetName(name); }
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    std::vector<int> triangles;  // three vertex indices each

private:
    std::unique_ptr<Asset> Clone() const override { return std::make_unique<Mesh>(*this); }
};

class MeshFilter : public Behaviour {
public:
    Mesh* mesh() const { return mesh_.get(); }
    void SetMesh(Mesh* mesh) { mesh_ = mesh; }

private:
    Handle<Mesh> mesh_;
};

}  // namespace Hostrun
