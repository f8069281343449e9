/*
 * Checks that a mesh takes normals only when their count matches its vertices, and that a later
 * change of vertex count drops the normals it held.
 */
#include "engine/render/mesh.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Engine;

TEST(MeshTest, NormalsAreOnePerVertexOrNone) {
    Runtime runtime;
    LogCapture log;
    Mesh* mesh = Assets::Create<Mesh>("quad");
    const std::vector<Vector3> corners{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh->SetVertices(corners);
    const std::vector<Vector3> three(3, Vector3::Back());
    EXPECT_FALSE(mesh->SetNormals(three));
    EXPECT_TRUE(log.Contains("3 normals for the 4 vertices", LogLevel::Error));
    const std::vector<Vector3> four(4, Vector3::Back());
    EXPECT_TRUE(mesh->SetNormals(four));
    // Going from four vertices to three leaves the four accepted normals without a match, so they
    // must go.
    mesh->SetVertices(std::vector<Vector3>(corners.begin(), corners.begin() + 3));
    EXPECT_TRUE(mesh->Normals().empty());
}

} // namespace
