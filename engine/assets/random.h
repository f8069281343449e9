#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

#include <cstdint>
#include <string>

namespace Engine {

// The engine's shared random generator: one stream per runtime, seeded the same way every
// run unless the game seeds it, so headless runs repeat.
struct Random {
    static void InitState(std::uint32_t seed);
    // [0, 1], both ends included.
    static float Value();
    // [min, max], both ends included.
    static float Range(float min, float max);
    // [min, max): the top is excluded; min when the range is empty.
    static int Range(int min, int max);
    static Vector2 InsideUnitCircle();
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
    static Quaternion Rotation();
    static std::uint64_t NextBits();
    // A version-4 GUID as 36 lower-case characters with hyphens.
    static std::string NewGuid();
};

} // namespace Engine
