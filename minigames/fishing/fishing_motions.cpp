/*
 * Moves the fishing game's elements frame by frame. Bobbing and shaking save a rest position when
 * started and write rest plus a sine offset on each update, so the offset does not accumulate. The
 * flight and the easing head for a stored target and clear their own flag on arrival, while the
 * line copies two positions into its renderer. Some of this works in anchored and some in world
 * coordinates, so saved positions are not interchangeable.
 */
#include "minigames/fishing/fishing_motions.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "minigames/drawing/ui_line_renderer.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

namespace FishingMinigame {

namespace {

// The phase follows the game clock, not the moment a motion starts, so the first offset can be
// anywhere in the swing. At speed 1 and 2 seconds, sin 2 is about 0.91, which lifts a height of 10
// by 9.1.
float Wave(float speed) { return std::sin(static_cast<float>(Time::TimeSinceStart()) * speed); }

} // namespace

void BobbingMotion::OnCreate() {
    if (!uiElement) uiElement = GetComponent<RectTransform>();
}

// Call this with the element at rest: starting again in mid-swing would take the displaced
// position as the new rest.
void BobbingMotion::StartBobbing() {
    if (uiElement) originalPosition = uiElement->AnchoredPosition();
    isBobbing = true;
}

void BobbingMotion::StopBobbing() {
    // The flag keeps a stop without a start from moving the element to a position that was not
    // saved for it.
    if (isBobbing && uiElement) uiElement->SetAnchoredPosition(originalPosition);
    isBobbing = false;
}

void BobbingMotion::OnUpdate() {
    if (isBobbing && uiElement)
        uiElement->SetAnchoredPosition({originalPosition.x, originalPosition.y + bobbingHeight * Wave(bobbingSpeed)});
}

void ShakeMotion::OnCreate() {
    if (!uiElement) uiElement = GetComponent<RectTransform>();
}

void ShakeMotion::StartShaking() {
    if (uiElement) originalPosition = uiElement->AnchoredPosition();
    isShaking = true;
}

void ShakeMotion::StopShaking() {
    if (isShaking && uiElement) uiElement->SetAnchoredPosition(originalPosition);
    isShaking = false;
}

// Both coordinates are written, y from the saved rest, so another motion on the same element would
// be overwritten. Run one at a time.
void ShakeMotion::OnUpdate() {
    if (isShaking && uiElement)
        uiElement->SetAnchoredPosition({originalPosition.x + shakeDistance * Wave(shakeSpeed), originalPosition.y});
}

void FishCelebration::OnStart() { Reset(); }

void FishCelebration::Reset() {
    _moving = false;
    if (!uiElement) return;
    // Returning to the marker here prepares the next flight, which reads its starting point from
    // the element itself.
    if (startTransform) uiElement->GetTransform()->SetPosition(startTransform->Position());
    uiElement->GetGameObject()->SetActive(false);
}

void FishCelebration::MoveUIElement() {
    if (!uiElement) {
        onComplete.Invoke();
        return;
    }
    uiElement->GetGameObject()->SetActive(true);
    _from = uiElement->AnchoredPosition();
    // As authored: a world position taken as the anchored one.
    const Vector3 end = endTransform ? endTransform->Position() : Vector3(_from.x, _from.y, 0);
    // Without an end marker both ends are equal: the fish stays in place for the duration and then
    // completes as usual.
    _to = Vector2(end.x, end.y);
    _elapsed = 0;
    _moving = true;
}

void FishCelebration::OnUpdate() {
    if (!_moving) return;
    _elapsed += Time::DeltaTime();
    // A zero or negative duration arrives on the first update, and the cap stops a long frame from
    // overshooting.
    const float t = duration > 0 ? std::min(_elapsed / duration, 1.0f) : 1.0f;
    if (uiElement) uiElement->SetAnchoredPosition(Vector2::Lerp(_from, _to, t));
    if (t < 1) return;
    // The reset comes first so that a listener may start another flight without having it
    // cancelled here.
    Reset();
    onComplete.Invoke();
}

void FishingLine::OnCreate() {
    uiLineRenderer = GetComponent<UILineRenderer>();
    canvas = GetComponentInParent<Canvas>(true);
    if (!canvas) Debug::LogError("Canvas not found. Please ensure this script is placed within a Canvas hierarchy.");
}

void FishingLine::OnUpdate() {
    if (!start || !end || !uiLineRenderer || !canvas) return;
    // An overlay canvas's world space is the screen's pixels; a camera canvas maps through the
    // main camera.
    const bool overlay = !canvas->EventCamera();
    const Camera* camera = overlay ? nullptr : Camera::Main();
    const auto* canvasRect = canvas->GetComponent<RectTransform>();
    if ((!overlay && !camera) || !canvasRect || Screen::Width() <= 0 || Screen::Height() <= 0) return;
    const Rect size = canvasRect->GetRect();
    const auto toLine = [&](const RectTransform& at) {
        const Vector3 world = at.GetTransform()->Position();
        const Vector3 viewport = overlay ? Vector3(world.x / static_cast<float>(Screen::Width()),
                                                   world.y / static_cast<float>(Screen::Height()), 0)
                                         : camera->WorldToViewportPoint(world);
        // Viewport shares become offsets from the canvas centre. On an overlay 960 wide over a
        // 1920 pixel screen, x = 1440 gives 0.75, then 720 - 480 = 240.
        return Vector2(viewport.x * size.width - size.width / 2, viewport.y * size.height - size.height / 2);
    };
    uiLineRenderer->points = {toLine(*start), toLine(*end)};
    uiLineRenderer->SetAllDirty();
}

// Enabling again takes the element's current place as the new origin for later percentages.
void UIMoveTowardsSmooth::OnEnable() {
    if (!uiElement) uiElement = GetComponent<RectTransform>();
    if (!uiElement) return;
    const Vector3 at = uiElement->GetTransform()->Position();
    originalPosition = Vector2(at.x, at.y);
}

void UIMoveTowardsSmooth::SetMovePercentage(float percentage) {
    const float p = std::clamp(percentage, 0.0f, 1.0f);
    Vector2 target = originalPosition;
    if (targetElement) {
        const Vector3 at = targetElement->GetTransform()->Position();
        target = Vector2(at.x, at.y);
    }
    // The share is measured from the origin, not the current place, so repeated calls do not add
    // up: from 100 towards 300, 0.25 gives 150 each time. The target is read only at the call, so
    // its later movement needs another call.
    targetPosition = originalPosition + (target - originalPosition) * p;
    isMoving = true;
}

void UIMoveTowardsSmooth::OnUpdate() {
    if (!isMoving || !uiElement) return;
    const Vector3 at = uiElement->GetTransform()->Position();
    Vector2 position(at.x, at.y);
    // Each frame covers a share of what remains: speed 5 and 0.02 seconds give a tenth. Such steps
    // only approach the target, hence the snap below 0.1.
    position = position + (targetPosition - position) * std::clamp(Time::DeltaTime() * moveSpeed, 0.0f, 1.0f);
    if ((targetPosition - position).Magnitude() < 0.1f) {
        position = targetPosition;
        isMoving = false;
    }
    uiElement->GetTransform()->SetPosition(Vector3(position.x, position.y, 0));
}

} // namespace FishingMinigame
