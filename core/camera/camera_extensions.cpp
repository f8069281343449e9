/*
 * Computes perspective projections for windows that may lie off the view axis, and converts a
 * camera's vertical field of view to a horizontal one. The camera overloads check the window and
 * then store the matrix built by the overload that only computes.
 */
#include "core/camera/camera_extensions.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"

#include <cmath>

namespace Veltra::Cameras {

namespace {

// These are the three differences the matrix divides by. Only exact equality counts as empty; a
// window with swapped edges passes.
bool IsEmpty(float left, float right, float bottom, float top, float near, float far) {
    return right == left || top == bottom || far == near;
}

} // namespace

void Extensions::ProjectionOffCenter(Engine::Camera& camera, float left, float right, float bottom, float top) {
    ProjectionOffCenter(camera, left, right, bottom, top, camera.NearClipPlane(), camera.FarClipPlane());
}

void Extensions::ProjectionOffCenter(Engine::Camera& camera, float left, float right, float bottom, float top,
                                     float near, float far) {
    if (IsEmpty(left, right, bottom, top, near, far)) {
        Engine::Debug::LogError(Engine::format("[Extensions] the window {} to {}, {} to {}, {} to {} is empty", left,
                                               right, bottom, top, near, far));
        return;
    }
    camera.SetProjectionMatrix(ProjectionOffCenter(left, right, bottom, top, near, far));
}

Engine::Matrix4x4 Extensions::ProjectionOffCenter(float left, float right, float bottom, float top, float near,
                                                  float far) {
    if (IsEmpty(left, right, bottom, top, near, far)) return Engine::Matrix4x4::Identity();
    Engine::Matrix4x4 m;
    m(0, 0) = 2 * near / (right - left);
    // Moves the window's middle to the centre of the picture. For near 1 and edges 1 to 3, the
    // scale is 1 and this term 2, so the point x = 2, z = -1 lands at 2 - 2 = 0.
    m(0, 2) = (right + left) / (right - left);
    m(1, 1) = 2 * near / (top - bottom);
    m(1, 2) = (top + bottom) / (top - bottom);
    m(2, 2) = -(far + near) / (far - near);
    m(2, 3) = -2 * far * near / (far - near);
    m(3, 2) = -1;
    return m;
}

float Extensions::GetHorizontalFOV(const Engine::Camera& camera) {
    const float halfVertical = camera.FieldOfView() * Engine::Mathf::Deg2Rad / 2;
    // The tangent of the half angle scales with the aspect, not the angle itself: 90 degrees
    // vertical at aspect 2 gives about 126.9, not 180.
    return 2 * std::atan(std::tan(halfVertical) * camera.Aspect()) * Engine::Mathf::Rad2Deg;
}

} // namespace Veltra::Cameras
