#pragma once

#include "engine/physics/layers.h"

namespace Engine {
class Collider2D;
class Rigidbody2D;
}

namespace Veltra {

// Whether a 2D body or collider touches anything on the given layers (triggers only when
// asked). Every call shares one result buffer of the current run, so nothing is allocated
// per test.
struct Physics2DUtils {
    static constexpr int BufferSize = 100;

    static bool IsOverlapping(const Engine::Rigidbody2D* rigidbody, Engine::LayerMask layerMask, bool overlapTriggers);
    static bool IsOverlapping(const Engine::Collider2D* collider, Engine::LayerMask layerMask, bool overlapTriggers);
};

} // namespace Veltra
