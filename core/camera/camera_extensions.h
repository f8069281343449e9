#pragma once

#include "engine/math/matrix4x4.h"

namespace Engine {
class Camera;
}

namespace Veltra::Cameras {

// Off-centre perspective projections (a window onto the view that need not be centred, as when
// several displays show slices of one wide picture) and a camera's horizontal field of view.
struct Extensions {
    // The window's edges are on the near plane, in camera space; the camera's own clip distances.
    static void ProjectionOffCenter(Engine::Camera& camera, float left, float right, float bottom, float top);
    // An empty window (right = left, top = bottom, far = near) is refused with an error.
    static void ProjectionOffCenter(Engine::Camera& camera, float left, float right, float bottom, float top,
                                    float near, float far);
    // The usual frustum matrix, camera space looking along -z; the identity for an empty window.
    static Engine::Matrix4x4 ProjectionOffCenter(float left, float right, float bottom, float top, float near,
                                                 float far);
    // Degrees.
    static float GetHorizontalFOV(const Engine::Camera& camera);
};

} // namespace Veltra::Cameras
