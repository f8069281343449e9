/*
 * Checks the camera's conversions between screen pixels, viewport fractions and world points,
 * along with its matrices, its choice of main camera and its handling of degenerate sizes. The
 * fixture supplies a live Runtime and a log capture, and each test builds its cameras through one
 * helper. Screen points carry the distance in front of the camera in z, so a conversion can be
 * undone without loss. Expected pixel values rest on the 1280 x 720 screen unless a test sets
 * another resolution first.
 */
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    // Builds the camera on its own new GameObject, ten units back from the origin by default, so
    // that the plane z = 0 lies at distance 10.
    Camera* MakeCamera(const char* name = "Camera", const Vector3& position = {0, 0, -10}) {
        auto* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        return object->AddComponent<Camera>();
    }

    // Members are destroyed in reverse order, so the log capture goes before the runtime it was
    // built after.
    Runtime runtime;
    LogCapture log;
};

// Compares component by component, so a failure names the axis that is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// One camera set-up and one screen point to send out to the world and back.
struct RoundTrip {
    const char* name;
    bool orthographic;
    Vector3 position;
    Vector3 euler;
    Rect viewport;
    Vector3 screenPoint; // z: distance in front of the camera
};

TEST_F(CameraTest, ScreenAndWorldRoundTripForBothProjections) {
    const RoundTrip cases[] = {
        {"ortho centre", true, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}, {640, 360, 10}},
        {"ortho corner, moved", true, {12, -3, -5}, {0, 0, 0}, {0, 0, 1, 1}, {0, 720, 4}},
        {"ortho tilted, half viewport", true, {1, 2, -8}, {0, 0, 30}, {0.5f, 0, 0.5f, 1}, {900, 100, 6}},
        {"perspective centre", false, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}, {640, 360, 10}},
        {"perspective off-centre, far", false, {3, 1, -20}, {0, 0, 0}, {0, 0, 1, 1}, {100, 650, 50}},
        {"perspective turned", false, {0, 5, 0}, {20, -35, 10}, {0, 0, 1, 1}, {1000, 200, 7}},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* camera = MakeCamera(c.name, c.position);
        camera->SetOrthographic(c.orthographic);
        camera->SetFieldOfView(60);
        camera->SetRect(c.viewport);
        camera->GetTransform()->SetEulerAngles(c.euler);

        // Everything below is checked against this one world point, so each path through the
        // conversions has to agree with the others.
        const Vector3 world = camera->ScreenToWorldPoint(c.screenPoint);
        ExpectNear(camera->WorldToScreenPoint(world), c.screenPoint, 2e-3f);
        // z is the distance along the view, whatever the turn.
        EXPECT_NEAR(Vector3::Dot(world - c.position, camera->GetTransform()->Forward()), c.screenPoint.z, 1e-3f);
        // The same trip by way of viewport coordinates must reach the same world point and come
        // back to the same pixel.
        const Vector3 viewport = camera->ScreenToViewportPoint(c.screenPoint);
        ExpectNear(camera->ViewportToWorldPoint(viewport), world, 1e-3f);
        ExpectNear(camera->ViewportToScreenPoint(camera->WorldToViewportPoint(world)), c.screenPoint, 2e-3f);
        // The ray through the point passes through the world point.
        const Ray ray = camera->ScreenPointToRay(c.screenPoint);
        const Vector3 toWorld = world - ray.origin;
        // A zero cross product means the two vectors are parallel, so the point lies on the ray's
        // line whatever the ray's starting depth.
        ExpectNear(Vector3::Cross(ray.direction, toWorld), Vector3::Zero(), 1e-3f);
        // Removed at once so that cameras from earlier cases do not pile up.
        Object::DestroyImmediate(camera->GetGameObject());
    }
}

TEST_F(CameraTest, OrthographicViewSpansSizeAboveAndBelowTheCentre) {
    Camera* camera = MakeCamera();
    camera->SetOrthographicSize(5);
    // The pixel numbers below hold only for this width, so stop here if the default changes.
    ASSERT_EQ(Screen::Width(), 1280);
    ExpectNear(camera->ScreenToWorldPoint({640, 360, 10}), {0, 0, 0}, 1e-4f);
    // Size 5 is half the height; the half width is 5 * 1280 / 720, about 8.89, which puts the top
    // right pixel at (8.89, 5).
    ExpectNear(camera->ScreenToWorldPoint({1280, 720, 10}), {5.0f * 16 / 9, 5, 0}, 1e-4f);
    // World y -5 is the bottom edge, pixel row 0, and z 3 seen from z -10 is 13 units away.
    ExpectNear(camera->WorldToScreenPoint({0, -5, 3}), {640, 0, 13}, 1e-3f);
    const Ray ray = camera->ScreenPointToRay({0, 0, 0});
    ExpectNear(ray.direction, {0, 0, 1}, 1e-5f);
    // The ray starts 0.3 in front of the camera, at z -9.7, and not at the camera itself.
    ExpectNear(ray.origin, {-5.0f * 16 / 9, -5, -10 + 0.3f}, 1e-4f);
}

TEST_F(CameraTest, PerspectiveMatchesTheUsualFrustum) {
    Screen::SetResolution(800, 800);
    Camera* camera = MakeCamera("Eye", {0, 0, 0});
    camera->SetOrthographic(false);
    camera->SetFieldOfView(90);
    camera->SetNearClipPlane(1);
    camera->SetFarClipPlane(10);
    const Matrix4x4 projection = camera->ProjectionMatrix();
    // With a square picture and a 90 degree field of view, 1 / tan(45) = 1 both across and up.
    EXPECT_NEAR(projection(0, 0), 1, 1e-5f);
    EXPECT_NEAR(projection(1, 1), 1, 1e-5f);
    // For near 1 and far 10: -(10 + 1) / (10 - 1) = -11/9, and below it -2 * 10 * 1 / (10 - 1) =
    // -20/9.
    EXPECT_NEAR(projection(2, 2), -11.0f / 9, 1e-5f);
    EXPECT_NEAR(projection(2, 3), -20.0f / 9, 1e-5f);
    EXPECT_NEAR(projection(3, 2), -1, 1e-5f);
    // At distance 1 the view reaches 1 unit to each side, so (1, 1) is exactly the top right
    // corner.
    ExpectNear(camera->WorldToScreenPoint({1, 1, 1}), {800, 800, 1}, 1e-3f);
    // Camera space looks down negative z, so a point 4 ahead in the world has z -4 there.
    ExpectNear(camera->WorldToCameraMatrix().MultiplyPoint3x4({0, 0, 4}), {0, 0, -4}, 1e-5f);

    std::array<Vector3, 4> corners;
    camera->CalculateFrustumCorners({0, 0, 1, 1}, 1, MonoOrStereoscopicEye::Mono, corners);
    // The corners run bottom left, top left, top right, bottom right.
    ExpectNear(corners[0], {-1, -1, 1}, 1e-4f);
    ExpectNear(corners[1], {-1, 1, 1}, 1e-4f);
    ExpectNear(corners[2], {1, 1, 1}, 1e-4f);
    ExpectNear(corners[3], {1, -1, 1}, 1e-4f);
}

TEST_F(CameraTest, CustomProjectionIsUsedUntilReset) {
    Camera* camera = MakeCamera("Eye", {0, 0, 0});
    camera->SetOrthographic(false);
    Matrix4x4 shifted = camera->ProjectionMatrix();
    shifted(0, 2) = 0.5f; // an off-centre window
    camera->SetProjectionMatrix(shifted);
    const Vector3 centre = camera->WorldToViewportPoint({0, 0, 5});
    // The point has camera z -5, so clip x is 0.5 * -5 = -2.5 and w is 5; that gives -0.5, which
    // is 0.25 as a viewport fraction.
    EXPECT_NEAR(centre.x, 0.25f, 1e-4f);
    // The way back has to invert the custom matrix too, or the point would not return.
    ExpectNear(camera->ViewportToWorldPoint(centre), {0, 0, 5}, 1e-3f);
    camera->ResetProjectionMatrix();
    EXPECT_NEAR(camera->WorldToViewportPoint({0, 0, 5}).x, 0.5f, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera* plain = MakeCamera("Plain");
    Camera* first = MakeCamera("First");
    Camera* second = MakeCamera("Second");
    first->GetGameObject()->SetTag("MainCamera");
    second->GetGameObject()->SetTag("MainCamera");
    // The untagged camera was created earlier but is passed over.
    EXPECT_EQ(Camera::Main(), first);
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{plain, first, second}));
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    first->SetEnabled(true); // re-enabled, it keeps its place by creation
    EXPECT_EQ(Camera::Main(), first);
    first->GetGameObject()->SetActive(false);
    // An inactive object takes its camera off the list just as disabling the camera does, which
    // leaves plain and second.
    EXPECT_EQ(Camera::AllCamerasCount(), 2);
}

TEST_F(CameraTest, ZeroSizedScreenAndCameraGiveNumbersNotCrashes) {
    Screen::SetResolution(0, 0);
    Camera* camera = MakeCamera();
    camera->SetOrthographicSize(0);
    const Vector3 world = camera->ScreenToWorldPoint({10, 10, 5});
    const Vector3 screen = camera->WorldToScreenPoint({1, 2, 3});
    // A zero height or a zero orthographic size would turn a plain division into infinity or NaN,
    // which this loop would catch.
    for (float v : {world.x, world.y, world.z, screen.x, screen.y, screen.z}) EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(camera->PixelWidth(), 0);
    // With no pixels to divide, the aspect falls back to 1.
    EXPECT_EQ(camera->Aspect(), 1.0f);
    const Ray ray = camera->ScreenPointToRay({0, 0, 0});
    EXPECT_TRUE(std::isfinite(ray.direction.x) && std::isfinite(ray.origin.x));

    camera->SetAspect(0);
    camera->SetTargetDisplay(9);
    // Each refused setter logs one error; the exact count also shows that the zero-sized
    // conversions above logged none.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
}

TEST_F(CameraTest, CopyFromTakesSettingsAndPlacement) {
    Camera* source = MakeCamera("Source", {4, 5, -6});
    source->SetOrthographic(false);
    source->SetFieldOfView(40);
    source->SetDepth(3);
    source->GetGameObject()->SetLayer(5);
    Camera* copy = MakeCamera("Copy", {0, 0, 0});
    copy->CopyFrom(*source);
    EXPECT_FALSE(copy->Orthographic());
    EXPECT_EQ(copy->FieldOfView(), 40);
    EXPECT_EQ(copy->Depth(), 3);
    // The copy started at the origin on another layer, so both placement and layer must come from
    // the source's object.
    EXPECT_EQ(copy->GetTransform()->Position(), Vector3(4, 5, -6));
    EXPECT_EQ(copy->GetGameObject()->GetLayer(), 5);
}

} // namespace
