#pragma once

#include "engine/assets/asset.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

#include <span>
#include <vector>

namespace Engine {

class Texture2D;

// A run of a mesh's triangle indices drawn with one texture, through the mesh's texture coordinates.
struct MeshTextureRun {
    int firstIndex = 0;
    int indexCount = 0;
    Weak<Texture2D> texture;
};

// Triangles built in code: vertex positions with optional normals, texture coordinates and
// colours, and three vertex indices per triangle.
class Mesh : public AssetType<Mesh> {
public:
    Mesh() = default;
    Mesh(const Mesh& other) = default;

    const std::vector<Vector3>& Vertices() const { return _vertices; }
    // Triangles that point past the new vertices are dropped, with a warning.
    void SetVertices(std::span<const Vector3> vertices);
    const std::vector<Vector3>& Normals() const { return _normals; }
    // One per vertex, or none; any other count is refused with an error. Drawing is unlit, so
    // they serve whoever reads the mesh.
    bool SetNormals(std::span<const Vector3> normals);
    const std::vector<Vector2>& Uvs() const { return _uvs; }
    // One per vertex, or none; any other count is refused with an error.
    bool SetUvs(std::span<const Vector2> uvs);
    const std::vector<Color>& Colors() const { return _colors; }
    bool SetColors(std::span<const Color> colors);
    const std::vector<int>& Triangles() const { return _triangles; }
    // A multiple of three indices, each naming a vertex; otherwise refused with an error.
    bool SetTriangles(std::span<const int> triangles);
    // Indices outside every run show flat vertex colours, as do runs whose texture has no pixels.
    const std::vector<MeshTextureRun>& TextureRuns() const { return _textureRuns; }
    // In index order, apart and within the triangles; otherwise refused with an error.
    bool SetTextureRuns(std::span<const MeshTextureRun> runs);

    int VertexCount() const { return static_cast<int>(_vertices.size()); }
    const Bounds& GetBounds() const { return _bounds; }
    void RecalculateBounds();
    void Clear();

private:
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uvs;
    std::vector<Color> _colors;
    std::vector<int> _triangles;
    std::vector<MeshTextureRun> _textureRuns;
    Bounds _bounds;
};

} // namespace Engine
