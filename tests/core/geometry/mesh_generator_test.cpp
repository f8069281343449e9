/*
 * Checks generated boxes and cones down to single vertices, normals and triangle indices, since a
 * wrong order still gives a mesh of the right size. Box coordinates are plain halves and are
 * compared exactly, while cone points that come from angles are compared with Near. Invalid input
 * is expected to give an empty mesh and an error in the captured log.
 */
#include "core/geometry/mesh_generator.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Veltra::Geometry::MeshGenerator;

bool Near(const Vector3& a, const Vector3& b) { return Vector3::Approximately(a, b, 1e-5f); }

class MeshGeneratorTest : public ::testing::Test {
protected:
    Runtime runtime;
    LogCapture log;
};

TEST_F(MeshGeneratorTest, BoxHasFourVerticesPerFaceWithItsNormalAndOutwardTriangles) {
    const Mesh* box = MeshGenerator::GenerateCube(2, 4, 6);
    // Six faces of 4 vertices make 24, and two triangles per face make 6 * 2 * 3 = 36 indices.
    // Corners are not shared, because each face needs its own normal.
    ASSERT_EQ(box->VertexCount(), 24);
    ASSERT_EQ(box->Normals().size(), 24u);
    ASSERT_EQ(box->Uvs().size(), 24u);
    ASSERT_EQ(box->Triangles().size(), 36u);
    // With four vertices per face, index 8 opens the third face, the one at z = 6 / 2.
    EXPECT_EQ(box->Vertices()[8], Vector3(-1, 2, 3));
    EXPECT_EQ(box->Normals()[8], Vector3(0, 0, 1));
    EXPECT_EQ(box->Uvs()[8], Vector2(1, 1));
    EXPECT_EQ(box->GetBounds().Size(), Vector3(2, 4, 6));
    for (std::size_t i = 0; i < 36; i += 3) {
        const auto& v = box->Vertices();
        const auto& tri = box->Triangles();
        const Vector3 a = v[tri[i]], b = v[tri[i + 1]], c = v[tri[i + 2]];
        const Vector3 faceNormal = box->Normals()[tri[i]];
        // Every vertex of a triangle belongs to one face, and its winding agrees across the box.
        EXPECT_EQ(box->Normals()[tri[i + 1]], faceNormal);
        EXPECT_EQ(box->Normals()[tri[i + 2]], faceNormal);
        // The cross product of the edges points the way the triangle faces; swapping two indices
        // would turn the result negative.
        EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), faceNormal), 0) << "triangle " << i / 3;
    }
    EXPECT_EQ(MeshGenerator::GenerateCube()->GetBounds().Size(), Vector3(1, 1, 1));
}

TEST_F(MeshGeneratorTest, ConeRimTipBaseAndTriangles) {
    const Mesh* cone = MeshGenerator::GenerateCone(1, 45, 4);
    ASSERT_EQ(cone->VertexCount(), 6);
    // At 45 degrees the rim radius equals the length of 1. Four rim points a quarter turn apart
    // come first, then the tip at 4 and the base centre at 5.
    const Vector3 expected[] = {{1, 0, 1}, {0, 1, 1}, {-1, 0, 1}, {0, -1, 1}, {0, 0, 0}, {0, 0, 1}};
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Near(cone->Vertices()[i], expected[i])) << i;
    const auto& tri = cone->Triangles();
    ASSERT_EQ(tri.size(), 24u);
    // The last side triangle must close the ring from rim point 3 back to 0, and so must the last
    // base triangle below.
    EXPECT_EQ((std::vector<int>(tri.begin() + 9, tri.begin() + 12)), (std::vector<int>{3, 0, 4}));
    EXPECT_EQ((std::vector<int>(tri.begin() + 21, tri.end())), (std::vector<int>{3, 5, 0}));
    // The normal belongs to the middle of the side between rim points 0 and 1: its outward part of
    // 0.7071 splits into 0.5 along x and y.
    EXPECT_TRUE(Near(cone->Normals()[0], {0.5f, 0.5f, -0.70710678f})) << cone->Normals()[0].ToString();
    EXPECT_EQ(cone->Normals()[4], Vector3(0, 0, -1));
    EXPECT_EQ(cone->Normals()[5], Vector3(0, 0, 1));
}

TEST_F(MeshGeneratorTest, AConeWithoutSidesIsEmptyAndLogged) {
    // Still a mesh and not null, so callers can use the result.
    EXPECT_EQ(MeshGenerator::GenerateCone(1, 30, 0)->VertexCount(), 0);
    EXPECT_TRUE(log.Contains("[MeshGenerator]", LogLevel::Error));
    EXPECT_EQ(MeshGenerator::GetConeSideNormal(0, 0), Vector3(1, 0, 0));
}

} // namespace
