#pragma once

#include "engine/math/vector3.h"

namespace Engine {
class Mesh;
}

namespace Veltra::Geometry {

// Meshes built in code, kept in the run's assets: a box with flat faces and a cone opening
// along +z from its tip at the origin. Sizes are world units, angles as noted.
struct MeshGenerator {
    // 1 x 1 x 1.
    static Engine::Mesh* GenerateCube();
    static Engine::Mesh* GenerateCube(float size);
    // Centred on the origin: length along x, width along y (up), height along z. 24 vertices,
    // four per face (bottom, left, front, back, right, top), each face with its own normal.
    static Engine::Mesh* GenerateCube(float length, float width, float height);
    // halfAngle in degrees; a rim of numSides vertices, then the tip and the base centre.
    // Fewer than one side gives an empty mesh and an error.
    static Engine::Mesh* GenerateCone(float length, float halfAngle, int numSides);
    // The outward normal of the cone's side, both angles in radians; zero when degenerate.
    static Engine::Vector3 GetConeSideNormal(float coneHalfAngle, float baseAngle);
};

} // namespace Veltra::Geometry
