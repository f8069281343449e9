#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"
#include "engine/math/vector3.h"
#include "engine/render/render_texture.h"

#include <array>
#include <vector>

namespace Engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };
enum class MonoOrStereoscopicEye { Left, Right, Mono };
enum class StereoTargetEyeMask { None, Left, Right, Both };

// Looks along its object's +Z with +Y up and draws what it sees into its display (or texture).
// Orthographic cameras show orthographicSize world units above and below the centre;
// perspective ones a vertical field of view. Screen points are pixels with the origin at the
// bottom-left and z the distance in front of the camera in world units; viewport points run
// 0..1 over the camera's rect. The matrices follow the usual convention in which camera space
// looks along -Z and clip depth runs -1 (near) to 1 (far).
class Camera : public Component {
public:
    // The first enabled camera, in creation order, whose object is tagged "MainCamera".
    static Camera* Main();
    // Every enabled camera, in creation order.
    static const std::vector<Camera*>& AllCameras();
    static int AllCamerasCount() { return static_cast<int>(AllCameras().size()); }

    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    // Half the view's height in world units (usual values 5 to 10).
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size);
    // Vertical, in degrees; kept within 0.00001..179.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    // Width over height: the target's unless set. 1 for a target with no height.
    float Aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { _aspectSet = false; }
    float NearClipPlane() const { return _near; }
    void SetNearClipPlane(float distance);
    float FarClipPlane() const { return _far; }
    void SetFarClipPlane(float distance);

    // Cameras draw from the lowest depth up.
    float Depth() const { return _depth; }
    void SetDepth(float depth);
    // 0 is the screen.
    int TargetDisplay() const { return _targetDisplay; }
    void SetTargetDisplay(int display);
    StereoTargetEyeMask StereoTargetEye() const { return _stereoTargetEye; }
    void SetStereoTargetEye(StereoTargetEyeMask eye) { _stereoTargetEye = eye; }
    // One bit per object layer.
    int CullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { _cullingMask = mask; }
    const Color& BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& color) { _backgroundColor = color; }
    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    // Draws into this texture instead of the display; none for the display.
    RenderTexture* TargetTexture() const { return _targetTexture.Get(); }
    void SetTargetTexture(RenderTexture* texture) { _targetTexture = texture; }

    // The part of the target drawn into, normalised (0, 0, 1, 1 is all of it); clipped to 0..1.
    const Rect& GetRect() const { return _rect; }
    void SetRect(const Rect& rect);
    // The same in pixels of the target.
    Rect PixelRect() const;
    void SetPixelRect(const Rect& rect);
    int PixelWidth() const;
    int PixelHeight() const;

    Matrix4x4 ProjectionMatrix() const;
    // Replaces the projection built from the settings until reset.
    void SetProjectionMatrix(const Matrix4x4& matrix);
    void ResetProjectionMatrix() { _projectionSet = false; }
    bool HasCustomProjection() const { return _projectionSet; }
    // World to camera space (camera space looks along -Z); the object's scale is ignored.
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;
    // From the near plane through the point; z of the point is ignored.
    Ray ScreenPointToRay(const Vector3& position) const;
    Ray ViewportPointToRay(const Vector3& position) const;
    // The corners, at distance z in front of the camera, of the part of the view given by the
    // viewport rect, in the camera object's own space (+Z forward): bottom-left, top-left,
    // top-right, bottom-right.
    void CalculateFrustumCorners(const Rect& viewport, float z, MonoOrStereoscopicEye eye,
                                 std::array<Vector3, 4>& corners) const;

    // Takes every setting of `other` (a custom projection too).
    void CopyFrom(const Camera& other);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The two points of the view's line through a viewport point, on the near and the far plane,
    // in camera space.
    bool ViewLine(float viewportX, float viewportY, Vector3& nearPoint, Vector3& farPoint) const;
    Vector3 ViewPointAtDistance(float viewportX, float viewportY, float distance) const;
    void TargetSize(float& width, float& height) const;

    bool _orthographic = true;
    float _orthographicSize = 5.0f;
    float _fieldOfView = 60.0f;
    float _aspect = 1.0f;
    bool _aspectSet = false;
    float _near = 0.3f;
    float _far = 1000.0f;
    float _depth = 0.0f;
    int _targetDisplay = 0;
    StereoTargetEyeMask _stereoTargetEye = StereoTargetEyeMask::Both;
    int _cullingMask = -1;
    Color _backgroundColor = Color::Black();
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    Weak<RenderTexture> _targetTexture;
    Rect _rect{0, 0, 1, 1};
    Matrix4x4 _projection = Matrix4x4::Identity();
    bool _projectionSet = false;
};

} // namespace Engine
