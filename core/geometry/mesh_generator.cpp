/*
 * Builds box and cone meshes as parallel lists of vertices, normals and UVs plus a list of
 * triangle indices, then hands them to one helper that loads them into a newly created mesh. The
 * box repeats its corners for each face, because a vertex holds one normal and three flat faces
 * meet at a corner. The cone shares its rim vertices between side and base, so its indices rely on
 * the rim, tip and base centre being appended in that order.
 */
#include "core/geometry/mesh_generator.h"

#include "core/math/math_utils.h"
#include "engine/assets/asset.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/render/mesh.h"

#include <array>
#include <cmath>
#include <vector>

namespace Veltra::Geometry {

using Engine::Vector2;
using Engine::Vector3;

namespace {

Engine::Mesh* Fill(Engine::Mesh* mesh, const std::vector<Vector3>& vertices, const std::vector<Vector3>& normals,
                   const std::vector<Vector2>& uvs, const std::vector<int>& triangles) {
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetUvs(uvs);
    mesh->SetTriangles(triangles);
    // Comes after the vertices are set, since the bounds are worked out from them.
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace

Engine::Mesh* MeshGenerator::GenerateCube() { return GenerateCube(1, 1, 1); }

Engine::Mesh* MeshGenerator::GenerateCube(float size) { return GenerateCube(size, size, size); }

Engine::Mesh* MeshGenerator::GenerateCube(float length, float width, float height) {
    const float hx = length / 2, hy = width / 2, hz = height / 2;
    const std::array<Vector3, 8> p = {{
        {-hx, -hy, hz}, {hx, -hy, hz}, {hx, -hy, -hz}, {-hx, -hy, -hz},
        {-hx, hy, hz}, {hx, hy, hz}, {hx, hy, -hz}, {-hx, hy, -hz},
    }};
    struct Face {
        std::array<int, 4> corners;
        Vector3 normal;
    };
    const std::array<Face, 6> faces = {{
        {{0, 1, 2, 3}, Vector3::Down()},
        {{7, 4, 0, 3}, Vector3::Left()},
        {{4, 5, 1, 0}, Vector3::Forward()},
        {{6, 7, 3, 2}, Vector3::Back()},
        {{5, 6, 2, 1}, Vector3::Right()},
        {{7, 6, 5, 4}, Vector3::Up()},
    }};
    const std::array<Vector2, 4> faceUvs = {{{1, 1}, {0, 1}, {0, 0}, {1, 0}}};
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    for (const Face& face : faces) {
        // Index of the face's first vertex, taken before its four are added: 0, 4 and so on up to
        // 20.
        const int b = static_cast<int>(vertices.size());
        for (int i = 0; i < 4; ++i) {
            vertices.push_back(p[face.corners[i]]);
            normals.push_back(face.normal);
            uvs.push_back(faceUvs[i]);
        }
        // Two triangles split the face along the diagonal from b + 1 to b + 3, both wound the same
        // way; the second face, with b = 4, gives 7, 5, 4 and 7, 6, 5.
        triangles.insert(triangles.end(), {b + 3, b + 1, b, b + 3, b + 2, b + 1});
    }
    return Fill(Engine::Assets::Create<Engine::Mesh>("Cube"), vertices, normals, uvs, triangles);
}

Engine::Mesh* MeshGenerator::GenerateCone(float length, float halfAngle, int numSides) {
    auto* mesh = Engine::Assets::Create<Engine::Mesh>("Cone");
    if (numSides < 1) {
        Engine::Debug::LogError(Engine::format("[MeshGenerator] a cone needs at least one side, not {}", numSides));
        return mesh;
    }
    const float r = Utilities::MathUtils::ConeRadiusAtLength(halfAngle, length);
    const float step = 2.0f * Engine::Mathf::PI / static_cast<float>(numSides);
    // The rim takes indices 0 to numSides - 1, so these two must match the order of the inserts
    // after the loop.
    const int tip = numSides, baseCentre = numSides + 1;
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uvs;
    for (int i = 0; i < numSides; ++i) {
        const float angle = static_cast<float>(i) * step;
        vertices.emplace_back(r * std::cos(angle), r * std::sin(angle), length);
        // Half a step further round, towards the middle of the side that starts at this vertex:
        // with 4 sides, vertex 0 lies at 0 degrees and its normal points to 45.
        normals.push_back(GetConeSideNormal(halfAngle * Engine::Mathf::Deg2Rad, (static_cast<float>(i) + 0.5f) * step));
        uvs.emplace_back(std::cos(angle), std::sin(angle));
    }
    vertices.insert(vertices.end(), {Vector3(0, 0, 0), Vector3(0, 0, length)});
    normals.insert(normals.end(), {Vector3::Back(), Vector3::Forward()});
    uvs.insert(uvs.end(), {Vector2(0, 0), Vector2(0, 0)});
    std::vector<int> triangles(static_cast<std::size_t>(6 * numSides));
    for (int k = 0; k < numSides; ++k) {
        // The last side wraps round to vertex 0, so the rim needs no duplicate vertex to close.
        const int next = (k + 1) % numSides;
        // Sides fill the first half of the list and base triangles the second: with 4 sides, k = 1
        // writes entries 3 to 5 and 15 to 17.
        const auto side = static_cast<std::size_t>(3 * k), base = static_cast<std::size_t>(3 * (numSides + k));
        triangles[side] = k, triangles[side + 1] = next, triangles[side + 2] = tip;
        triangles[base] = k, triangles[base + 1] = baseCentre, triangles[base + 2] = next;
    }
    return Fill(mesh, vertices, normals, uvs, triangles);
}

Vector3 MeshGenerator::GetConeSideNormal(float coneHalfAngle, float baseAngle) {
    const Vector3 normal(std::cos(coneHalfAngle) * std::cos(baseAngle), std::cos(coneHalfAngle) * std::sin(baseAngle),
                         -std::sin(coneHalfAngle));
    // The squares of sine and cosine add up to 1, so the length is already about 1; a NaN or
    // infinite angle fails the comparison and gives zero.
    const float length = normal.Magnitude();
    return length > 0.00001f ? normal / length : Vector3::Zero();
}

} // namespace Veltra::Geometry
