/*
 * Turns a camera's settings into view and projection matrices and uses them to convert points
 * between world, viewport and screen. Forward conversions apply the view, then the projection, and
 * divide by w; backward ones invert the projection, find the line a viewport point stands for and
 * pick a point or a ray on it. Screen conversions add a step through PixelRect, which scales the
 * normalised rect by the target's size. The float and rect setters refuse non-finite input with an
 * error and keep the old value. Enabling a camera registers it with the render system, whose list
 * Main and AllCameras read.
 */
#include "engine/render/camera.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/display.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"

#include <cmath>

namespace Engine {

namespace {

bool Finite(float value) { return std::isfinite(value); }

// Keeps a division by a vanishing w finite.
float SafeW(float w) {
    // The sign survives, so a point just behind the camera does not jump to the other side: -1e-9
    // becomes -1e-7, while 0 becomes +1e-7.
    constexpr float tiny = 1e-7f;
    if (Mathf::Abs(w) >= tiny) return w;
    return w < 0 ? -tiny : tiny;
}

Vector4 Multiply(const Matrix4x4& m, const Vector4& v) {
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z + m(0, 3) * v.w,
            m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z + m(1, 3) * v.w,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z + m(2, 3) * v.w,
            m(3, 0) * v.x + m(3, 1) * v.y + m(3, 2) * v.z + m(3, 3) * v.w};
}

Vector3 Unproject(const Matrix4x4& inverse, float x, float y, float z) {
    const Vector4 p = Multiply(inverse, {x, y, z, 1});
    const float w = SafeW(p.w);
    return {p.x / w, p.y / w, p.z / w};
}

// An exact comparison: ViewLine takes an inverse of nothing but zeros to mean that the projection
// cannot be inverted.
bool IsZero(const Matrix4x4& m) {
    for (float value : m.m)
        if (value != 0.0f) return false;
    return true;
}

// Objects look along +Z but camera space looks along -Z, and this matrix converts between the two.
// It is its own inverse, so the same constant serves both directions.
const Matrix4x4 kFlipZ = Matrix4x4::Scale({1, 1, -1});

} // namespace

// ---- Registry ----

Camera* Camera::Main() {
    for (Camera* camera : AllCameras())
        if (camera->CompareTag("MainCamera")) return camera;
    return nullptr;
}

const std::vector<Camera*>& Camera::AllCameras() {
    static const std::vector<Camera*> none;
    const auto* system = internal::RenderSystem::Find();
    return system ? system->cameras : none;
}

void Camera::OnEnable() {
    if (auto* system = internal::RenderSystem::Get()) system->AddCamera(this);
}

void Camera::OnDisable() {
    if (auto* system = internal::RenderSystem::Find()) system->RemoveCamera(this);
}

// ---- Settings ----

void Camera::SetOrthographicSize(float size) {
    if (!Finite(size)) {
        Debug::LogError("[Camera] the orthographic size is not a number");
        return;
    }
    _orthographicSize = size;
}

void Camera::SetFieldOfView(float degrees) {
    if (!Finite(degrees)) {
        Debug::LogError("[Camera] the field of view is not a number");
        return;
    }
    // At 0 or 180 degrees the tangent of the half angle is zero or unbounded, and a perspective
    // projection has no usable scale. A request for 0 is stored as 0.00001, one for 200 as 179.
    _fieldOfView = Mathf::Clamp(degrees, 0.00001f, 179.0f);
}

float Camera::Aspect() const {
    // The camera's own rect counts, not the whole target: on 1920 x 1080 with a rect of half the
    // width, the aspect is 960 / 1080, about 0.89.
    if (_aspectSet) return _aspect;
    const Rect pixels = PixelRect();
    return pixels.width > 0 && pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
}

void Camera::SetAspect(float aspect) {
    // Written as a negation so that NaN is caught too, since comparing it with 0 is false;
    // infinity is left to Finite.
    if (!(aspect > 0) || !Finite(aspect)) {
        Debug::LogError(format("[Camera] an aspect of {} is not allowed; it must be positive", aspect));
        return;
    }
    _aspect = aspect;
    _aspectSet = true;
}

void Camera::SetNearClipPlane(float distance) {
    if (!Finite(distance)) {
        Debug::LogError("[Camera] the near clip distance is not a number");
        return;
    }
    _near = distance;
}

void Camera::SetFarClipPlane(float distance) {
    if (!Finite(distance)) {
        Debug::LogError("[Camera] the far clip distance is not a number");
        return;
    }
    _far = distance;
}

void Camera::SetDepth(float depth) {
    if (!Finite(depth)) {
        Debug::LogError("[Camera] the depth is not a number");
        return;
    }
    _depth = depth;
}

void Camera::SetTargetDisplay(int display) {
    // Checked against the maximum, not the connected count, so a camera may name a display that is
    // connected later. Until then TargetSize falls back to the screen.
    if (display < 0 || display >= Display::MaxDisplays) {
        Debug::LogError(format("[Camera] there is no display {}; displays run 0..{}", display, Display::MaxDisplays - 1));
        return;
    }
    _targetDisplay = display;
}

void Camera::SetRect(const Rect& rect) {
    if (!Finite(rect.x) || !Finite(rect.y) || !Finite(rect.width) || !Finite(rect.height)) {
        Debug::LogError("[Camera] the viewport rect is not a number");
        return;
    }
    // Edges are clamped, not sizes: x -0.25 with width 0.75 becomes 0 to 0.5. The far edges are
    // held at or above the near ones, so a rect wholly outside the target ends up empty, never
    // negative.
    const float xMin = Mathf::Clamp01(rect.XMin()), yMin = Mathf::Clamp01(rect.YMin());
    const float xMax = Mathf::Clamp(rect.XMax(), xMin, 1.0f), yMax = Mathf::Clamp(rect.YMax(), yMin, 1.0f);
    _rect = Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

// A texture wins over the target display, and a display that is 0 or not connected means the
// screen. Both outputs are set on each path, which callers rely on because they pass uninitialised
// floats.
void Camera::TargetSize(float& width, float& height) const {
    if (const RenderTexture* texture = _targetTexture.Get()) {
        width = static_cast<float>(texture->Width());
        height = static_cast<float>(texture->Height());
    } else if (_targetDisplay > 0 && _targetDisplay < Display::Count()) {
        const Display display = Display::Get(_targetDisplay);
        width = static_cast<float>(display.SystemWidth());
        height = static_cast<float>(display.SystemHeight());
    } else {
        width = static_cast<float>(Screen::Width());
        height = static_cast<float>(Screen::Height());
    }
}

Rect Camera::PixelRect() const {
    float width, height;
    TargetSize(width, height);
    return {_rect.x * width, _rect.y * height, _rect.width * width, _rect.height * height};
}

void Camera::SetPixelRect(const Rect& rect) {
    float width, height;
    TargetSize(width, height);
    if (width <= 0 || height <= 0) {
        Debug::LogError("[Camera] the target has no pixels to place the camera's rect in");
        return;
    }
    // Stored normalised, so the pixel rect follows later size changes: 960 pixels set on a 1920
    // wide target become 640 when it shrinks to 1280.
    SetRect({rect.x / width, rect.y / height, rect.width / width, rect.height / height});
}

int Camera::PixelWidth() const { return Mathf::RoundToInt(PixelRect().width); }
int Camera::PixelHeight() const { return Mathf::RoundToInt(PixelRect().height); }

// ---- Matrices ----

Matrix4x4 Camera::ProjectionMatrix() const {
    // A custom matrix replaces the result entirely: aspect, size, field of view and clip planes no
    // longer affect it.
    if (_projectionSet) return _projection;
    const float aspect = Aspect();
    if (_orthographic) {
        const float halfHeight = _orthographicSize, halfWidth = _orthographicSize * aspect;
        // Camera space has negative z in front of the camera, so the flip on the right hands Ortho
        // and Perspective a positive depth. With size 5 and aspect 2 the view spans -10..10 by
        // -5..5.
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, _near, _far) * kFlipZ;
    }
    return Matrix4x4::Perspective(_fieldOfView, aspect, _near, _far) * kFlipZ;
}

void Camera::SetProjectionMatrix(const Matrix4x4& matrix) {
    _projection = matrix;
    _projectionSet = true;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform* transform = GetTransform();
    if (!transform) return kFlipZ;
    // Scale is fixed at one, so distances in camera space stay world units and an object scaled to
    // zero still has an inverse. With no transform, the camera counts as standing at the origin,
    // looking along +Z.
    return kFlipZ * Matrix4x4::TRS(transform->Position(), transform->Rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::CameraToWorldMatrix() const {
    const Transform* transform = GetTransform();
    if (!transform) return kFlipZ;
    // The exact inverse of WorldToCameraMatrix, reached without inverting: the factors swap order
    // and the flip undoes itself. Change the two together.
    return Matrix4x4::TRS(transform->Position(), transform->Rotation(), Vector3::One()) * kFlipZ;
}

// ---- Conversions ----

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(position);
    const Vector4 clip = Multiply(ProjectionMatrix(), {view.x, view.y, view.z, 1});
    const float w = SafeW(clip.w);
    // z is the distance in front, not clip depth, so that ViewportToWorldPoint can take the result
    // back; it is negative behind the camera. At the origin with size 5 and aspect 2, world (10,
    // 0, 7) gives (1, 0.5, 7).
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
    const Rect pixels = PixelRect();
    return {pixels.x + position.x * pixels.width, pixels.y + position.y * pixels.height, position.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
    const Rect pixels = PixelRect();
    // A camera with no pixels has no viewport to speak of: everything is at its corner.
    return {pixels.width > 0 ? (position.x - pixels.x) / pixels.width : 0.0f,
            pixels.height > 0 ? (position.y - pixels.y) / pixels.height : 0.0f, position.z};
}

bool Camera::ViewLine(float viewportX, float viewportY, Vector3& nearPoint, Vector3& farPoint) const {
    const Matrix4x4 inverse = ProjectionMatrix().Inverse();
    if (IsZero(inverse)) return false;
    // Viewport 0..1 becomes clip -1..1, so the centre 0.5 maps to 0. The two unprojected depths,
    // -1 and 1, are the near and far planes.
    const float x = viewportX * 2.0f - 1.0f, y = viewportY * 2.0f - 1.0f;
    nearPoint = Unproject(inverse, x, y, -1.0f);
    farPoint = Unproject(inverse, x, y, 1.0f);
    return true;
}

Vector3 Camera::ViewPointAtDistance(float viewportX, float viewportY, float distance) const {
    Vector3 nearPoint, farPoint;
    // Without an inverse the viewport position is meaningless, so the point is placed on the
    // camera's axis at the wanted distance.
    if (!ViewLine(viewportX, viewportY, nearPoint, farPoint)) return {0, 0, -distance};
    // Points of one viewport position lie on a line in camera space; pick the one at that depth.
    const float nearDepth = -nearPoint.z, farDepth = -farPoint.z;
    // Equal depths would divide by zero below.
    if (Mathf::Abs(farDepth - nearDepth) < 1e-12f) return nearPoint;
    // Not clamped, so distances outside the clip planes work too: with depths 1 and 11, distance 6
    // gives 0.5 and distance 0 gives -0.1.
    const float t = (distance - nearDepth) / (farDepth - nearDepth);
    return Vector3::LerpUnclamped(nearPoint, farPoint, t);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    return CameraToWorldMatrix().MultiplyPoint3x4(ViewPointAtDistance(position.x, position.y, position.z));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(const Vector3& position) const {
    const Transform* transform = GetTransform();
    Vector3 nearPoint, farPoint;
    // With no usable projection the ray leaves the object along its forward direction; with no
    // transform it is a default ray.
    if (!ViewLine(position.x, position.y, nearPoint, farPoint) || !transform)
        return transform ? Ray(transform->Position(), transform->Forward()) : Ray();
    const Matrix4x4 toWorld = CameraToWorldMatrix();
    const Vector3 origin = toWorld.MultiplyPoint3x4(nearPoint);
    // Taking the direction from two points serves both kinds of projection: orthographic rays run
    // parallel from different origins, perspective ones spread out.
    return Ray(origin, toWorld.MultiplyPoint3x4(farPoint) - origin);
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

void Camera::CalculateFrustumCorners(const Rect& viewport, float z, MonoOrStereoscopicEye /*eye*/,
                                     std::array<Vector3, 4>& corners) const {
    const Vector2 at[4] = {{viewport.XMin(), viewport.YMin()},
                           {viewport.XMin(), viewport.YMax()},
                           {viewport.XMax(), viewport.YMax()},
                           {viewport.XMax(), viewport.YMin()}};
    for (std::size_t i = 0; i < 4; ++i) {
        const Vector3 view = ViewPointAtDistance(at[i].x, at[i].y, z);
        // Camera space has -Z in front and the corners are promised with +Z in front, so only z
        // changes sign.
        corners[i] = {view.x, view.y, -view.z};
    }
}

void Camera::CopyFrom(const Camera& other) {
    if (&other == this) return;
    // Fields are copied directly, past the setters, because the other camera's values already went
    // through its own. The projection and its flag travel together, as do the aspect and its flag.
    // The object's tag stays, so copying from the main camera does not make this one main.
    _orthographic = other._orthographic;
    _orthographicSize = other._orthographicSize;
    _fieldOfView = other._fieldOfView;
    _aspect = other._aspect;
    _aspectSet = other._aspectSet;
    _near = other._near;
    _far = other._far;
    _depth = other._depth;
    _targetDisplay = other._targetDisplay;
    _stereoTargetEye = other._stereoTargetEye;
    _cullingMask = other._cullingMask;
    _backgroundColor = other._backgroundColor;
    _clearFlags = other._clearFlags;
    _targetTexture = other._targetTexture;
    _rect = other._rect;
    _projection = other._projection;
    _projectionSet = other._projectionSet;
    // The view itself comes along: the same place and the same layer.
    if (GetTransform() && other.GetTransform())
        GetTransform()->SetPositionAndRotation(other.GetTransform()->Position(), other.GetTransform()->Rotation());
    if (GetGameObject() && other.GetGameObject()) GetGameObject()->SetLayer(other.GetGameObject()->GetLayer());
}

} // namespace Engine
