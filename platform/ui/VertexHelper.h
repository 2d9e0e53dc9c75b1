#pragma once
// UI meshes and the helper that builds them. A graphic fills a VertexHelper
// with its vertices and triangles; mesh effects on its scenit then read and
// rewrite it before it becomes the graphic's mesh.
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Math.h"

namespace Hostrun {

struct UiVertex {
    Vec3 position;
    Color32 color{255, 255, 255, 255};
    Vec2 uv0;
    Vec2 uv1;
    friend bool operator==(const UiVertex&, const UiVertex&) = default;
};

// Vertices and the triangles over them (three indices each).
struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<int> indices;
};

class VertexHelper {
public:
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }

    void AddVert(const UiVertex& v) { vertices_.push_back(v); }
    void AddVert(Vec3 position, Color32 color, Vec2 uv0, Vec2 uv1 = {}) { vertices_.push_back({position, color, uv0, uv1}); }
    // Indices of vertices added before.
    void AddTriangle(int a, int b, int c) { indices_.insert(indices_.end(), {a, b, c}); }
    // Four corners in order round the quad; two triangles (0 1 2, 2 3 0).
    void AddUIVertexQuad(const UiVertex (&quad)[4]);
    // Every three vertices one triangle.
    void AddUIVertexTriangleStream(const std::vector<UiVertex>& stream);

    // The triangles as a stream: three vertices per triangle, shared ones repeated.
    void GetUIVertexStream(std::vector<UiVertex>& stream) const;
    const UiVertex& vertex(int i) const { return vertices_[static_cast<size_t>(i)]; }
    void SetUIVertex(const UiVertex& v, int i) { vertices_[static_cast<size_t>(i)] = v; }
    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

    void FillMesh(UiMesh& mesh) const {
        mesh.vertices = vertices_;
        mesh.indices = indices_;
    }

private:
    std::vector<UiVertex> vertices_;
    std::vector<int> indices_;
};

inline void VertexHelper::AddUIVertexQuad(const UiVertex (&quad)[4]) {
    int start = currentVertCount();
    for (const UiVertex& v : quad) vertices_.push_back(v);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

inline void VertexHelper::AddUIVertexTriangleStream(const std::vector<UiVertex>& stream) {
    size_t whole = stream.size() - stream.size() % 3;
    for (size_t i = 0; i < whole; ++i) {
        indices_.push_back(currentVertCount());
        vertices_.push_back(stream[i]);
    }
}

inline void VertexHelper::GetUIVertexStream(std::vector<UiVertex>& stream) const {
    stream.clear();
    stream.reserve(indices_.size());
    for (int i : indices_) stream.push_back(vertices_[static_cast<size_t>(i)]);
}

}  // namespace Hostrun
