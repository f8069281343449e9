#include "engine/render/mesh.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace Engine {

void Mesh::SetVertices(std::span<const Vector3> vertices) {
    _vertices.assign(vertices.begin(), vertices.end());
    const int count = VertexCount();
    const std::size_t before = _triangles.size();
    std::vector<int> kept;
    kept.reserve(_triangles.size());
    for (std::size_t i = 0; i + 2 < _triangles.size(); i += 3)
        if (_triangles[i] < count && _triangles[i + 1] < count && _triangles[i + 2] < count)
            kept.insert(kept.end(), {_triangles[i], _triangles[i + 1], _triangles[i + 2]});
    if (kept.size() != before)
        Debug::LogWarning(format("[Mesh] '{}' dropped {} triangles that named missing vertices", GetName(),
                                 (before - kept.size()) / 3));
    _triangles = std::move(kept);
    if (!_normals.empty() && _normals.size() != _vertices.size()) _normals.clear();
    if (!_uvs.empty() && _uvs.size() != _vertices.size()) _uvs.clear();
    if (!_colors.empty() && _colors.size() != _vertices.size()) _colors.clear();
    RecalculateBounds();
}

bool Mesh::SetNormals(std::span<const Vector3> normals) {
    if (!normals.empty() && normals.size() != _vertices.size()) {
        Debug::LogError(
            format("[Mesh] {} normals for the {} vertices of '{}'", normals.size(), _vertices.size(), GetName()));
        return false;
    }
    _normals.assign(normals.begin(), normals.end());
    return true;
}

bool Mesh::SetUvs(std::span<const Vector2> uvs) {
    if (!uvs.empty() && uvs.size() != _vertices.size()) {
        Debug::LogError(format("[Mesh] {} texture coordinates for the {} vertices of '{}'", uvs.size(), _vertices.size(),
                               GetName()));
        return false;
    }
    _uvs.assign(uvs.begin(), uvs.end());
    return true;
}

bool Mesh::SetColors(std::span<const Color> colors) {
    if (!colors.empty() && colors.size() != _vertices.size()) {
        Debug::LogError(format("[Mesh] {} colours for the {} vertices of '{}'", colors.size(), _vertices.size(), GetName()));
        return false;
    }
    _colors.assign(colors.begin(), colors.end());
    return true;
}

bool Mesh::SetTriangles(std::span<const int> triangles) {
    if (triangles.size() % 3 != 0) {
        Debug::LogError(format("[Mesh] {} indices do not make whole triangles in '{}'", triangles.size(), GetName()));
        return false;
    }
    for (int index : triangles)
        if (index < 0 || index >= VertexCount()) {
            Debug::LogError(format("[Mesh] index {} names no vertex of the {} in '{}'", index, VertexCount(), GetName()));
            return false;
        }
    _triangles.assign(triangles.begin(), triangles.end());
    return true;
}

bool Mesh::SetTextureRuns(std::span<const MeshTextureRun> runs) {
    int end = 0;
    for (const MeshTextureRun& run : runs) {
        if (run.firstIndex < end || run.indexCount < 0 ||
            run.indexCount > static_cast<int>(_triangles.size()) - run.firstIndex) {
            Debug::LogError(format("[Mesh] texture run {}+{} overlaps another or leaves the {} indices of '{}'",
                                   run.firstIndex, run.indexCount, _triangles.size(), GetName()));
            return false;
        }
        end = run.firstIndex + run.indexCount;
    }
    _textureRuns.assign(runs.begin(), runs.end());
    return true;
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    _bounds = Bounds(_vertices[0], Vector3::Zero());
    for (const Vector3& v : _vertices) _bounds.Encapsulate(v);
}

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uvs.clear();
    _colors.clear();
    _triangles.clear();
    _textureRuns.clear();
    _bounds = Bounds();
}

} // namespace Engine
