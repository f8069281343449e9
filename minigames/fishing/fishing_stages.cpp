/*
 * Plays the casting, hooking and reeling stages, each of which reports its result through
 * callbacks and leaves the next step to the listeners. A click becomes a lure position, a bouncing
 * value is compared with a random zone, and a tap count races a timer. The slider and the reel
 * poll for presses in their updates, so activating or hiding their objects turns their input on or
 * off. Their starting methods draw the random values for a round and have to run before it is
 * played.
 */
#include "minigames/fishing/fishing_stages.h"

#include "engine/assets/random.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_data.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

#include <algorithm>

using namespace Engine;

namespace {

void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

bool Pressed() { return Input::GetMouseButtonDown(0); }

} // namespace

namespace FishingMinigame {

void CastZone::OnCreate() { canvas = GetComponentInParent<Canvas>(true); }

void CastZone::SetReadyForCast() {
    GetGameObject()->SetActive(true);
    if (lure) lure->GetGameObject()->SetActive(false);
    acceptingCasts = true;
    SetShown(tapIndicator.Get(), true);
}

void CastZone::OnPointerClick(PointerEventData& eventData) {
    if (!acceptingCasts) return;
    if (lure && canvas) {
        const auto* canvasRect = canvas->GetComponent<RectTransform>();
        Vector2 local;
        // If the conversion fails the lure is not placed, yet the cast still counts.
        if (canvasRect &&
            RectTransformUtility::ScreenPointToLocalPointInRectangle(canvasRect, eventData.position,
                                                                     canvas->EventCamera(), local)) {
            lure->GetGameObject()->SetActive(true);
            // The point is in the canvas's space but is applied relative to the lure's parent, so
            // that parent needs the same origin and scale as the canvas.
            lure->GetTransform()->SetLocalPosition(Vector3(local.x, local.y, 0));
        }
    }
    // Everything is closed before the callback, so a listener that calls SetReadyForCast does not
    // have its work undone.
    acceptingCasts = false;
    SetShown(tapIndicator.Get(), false);
    GetGameObject()->SetActive(false);
    onLureCast.Invoke();
}

} // namespace FishingMinigame

void BouncingSlider::Initialize() {
    Slider* bar = slider.Get();
    const float maximum = bar ? bar->MaxValue() : 100;
    bounceSpeed = Random::Range(minBounceSpeed, maxBounceSpeed);
    successZoneHeight = Random::Range(minZoneHeight, maxZoneHeight);
    // An oversized zone would make the upper bound of the position draw below negative. With a
    // maximum of 100, a height of 120 becomes 100 and the zone starts at 0.
    if (static_cast<float>(successZoneHeight) > maximum || successZoneHeight < 0) {
        Debug::LogWarning(Engine::format("[BouncingSlider] zone height {0} does not fit the slider's {1}; clamped",
                                         successZoneHeight, maximum));
        successZoneHeight = std::clamp(successZoneHeight, 0, static_cast<int>(maximum));
    }
    const float height = static_cast<float>(successZoneHeight);
    // The start is limited so the whole zone fits: maximum 100 and height 20 leave 0 to 80. The
    // range is taken to begin at 0.
    successZoneMin = Random::Range(0.0f, maximum - height);
    successZoneMax = successZoneMin + height;
    if (successZone && maximum > 0) {
        // Anchors count upwards while the slider runs downwards, so the zone is flipped. A start
        // of 30 and height of 20 out of 100 give anchors from 0.5 to 0.7.
        successZone->SetAnchorMin({0, 1 - (successZoneMin + height) / maximum});
        successZone->SetAnchorMax({1, 1 - successZoneMin / maximum});
        // Zero size delta and offset make the rectangle fill its anchors exactly.
        successZone->SetSizeDelta({0, 0});
        successZone->SetAnchoredPosition({0, 0});
    }
}

bool BouncingSlider::IsInSuccessZone() const {
    const float value = slider ? slider->Value() : 0;
    return successZoneMin <= value && value <= successZoneMax;
}

void BouncingSlider::CheckSuccess() {
    if (IsInSuccessZone()) {
        Debug::Log("Success!");
        onSuccess.Invoke();
    } else {
        Debug::Log("Failed!");
        onFailed.Invoke();
    }
}

void BouncingSlider::OnUpdate() {
    if (Slider* bar = slider.Get()) {
        bar->SetValue(bar->Value() + (isIncreasing ? 1.0f : -1.0f) * bounceSpeed * Time::DeltaTime());
        // The direction is set, not toggled, so lingering at an end for several frames cannot flip
        // it back.
        if (bar->Value() >= bar->MaxValue()) isIncreasing = false;
        else if (bar->Value() <= bar->MinValue()) isIncreasing = true;
    }
    // The press is judged after this frame's movement. Either outcome is announced, so a miss is
    // reported as well.
    if (Pressed()) CheckSuccess();
}

namespace FishingMinigame {

void ReelInFish::CleanUp() {
    SetShown(tapIndicator.Get(), false);
    if (progressSlider) progressSlider->GetGameObject()->SetActive(false);
    GetGameObject()->SetActive(false);
    // The button that was subscribed is remembered separately, so the listener is removed from the
    // right one even if bonusButton has changed.
    if (_listened) _listened->onClick.Remove(_bonusToken);
    _listened = nullptr;
    if (bonusButton) bonusButton->GetGameObject()->SetActive(false);
}

void ReelInFish::StartReeling() {
    SetShown(tapIndicator.Get(), true);
    if (progressSlider) {
        progressSlider->GetGameObject()->SetActive(true);
        progressSlider->SetValue(0);
    }
    GetGameObject()->SetActive(true);
    reelTime = startReelTime = Random::Range(minReelTime, maxReelTime);
    tapsNeeded = Random::Range(minTaps, maxTaps);
    if (tapsNeeded < 1) {
        Debug::LogWarning(Engine::format("[ReelInFish] {0} taps needed would land the fish untouched; 1 it is", tapsNeeded));
        tapsNeeded = 1;
    }
    currentTaps = 0;
    if (Button* bonus = bonusButton.Get()) {
        bonus->GetGameObject()->SetActive(true);
        // Starting again without a cleanup would otherwise leave two listeners, and one click
        // would earn the bonus twice.
        if (_listened) _listened->onClick.Remove(_bonusToken);
        _bonusToken = bonus->onClick.Add([self = Weak<ReelInFish>(this)] {
            if (self) self->BonusClick();
        });
        _listened = bonus;
        MoveBonusButton();
    }
}

void ReelInFish::OnUpdate() {
    reelTime -= Time::DeltaTime();
    // Time is checked before the press, so a tap in the frame where it runs out does not count.
    if (reelTime <= 0) {
        if (timerImage) timerImage->SetFillAmount(0);
        onFail.Invoke();
        CleanUp();
        return;
    }
    if (timerImage) timerImage->SetFillAmount(startReelTime > 0 ? reelTime / startReelTime : 0);
    if (Pressed()) AddTaps(1);
}

void ReelInFish::AddTaps(int taps) {
    currentTaps += taps;
    // The fraction is not capped: with 12 needed, 10 taps plus a bonus of 5 give 1.25. Success is
    // announced on every addition at or past the goal, so the listener has to end the stage.
    const float fraction = static_cast<float>(currentTaps) / static_cast<float>(std::max(tapsNeeded, 1));
    onUpdateProgress.Invoke(fraction);
    if (progressSlider) progressSlider->SetValue(fraction);
    if (currentTaps >= tapsNeeded) onSuccess.Invoke();
}

void ReelInFish::BonusClick() {
    // OnUpdate also counts the pointer press that begins the click, so with the default bonus a
    // full click adds 1 + 5 = 6.
    AddTaps(tapBonus);
    MoveBonusButton();
}

void ReelInFish::MoveBonusButton() {
    // Destroyed places are dropped first because the pick is dereferenced unchecked. The draw
    // excludes its upper bound, and may repeat the current place.
    std::erase_if(bonusLocations, [](const Weak<Transform>& at) { return !at; });
    if (!bonusButton || bonusLocations.empty()) return;
    const int pick = Random::Range(0, static_cast<int>(bonusLocations.size()));
    bonusButton->GetTransform()->SetPosition(bonusLocations[static_cast<std::size_t>(pick)]->Position());
}

} // namespace FishingMinigame
