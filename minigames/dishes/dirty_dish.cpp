/*
 * Runs one dish from its slide in to its slide out. OnCreate hooks the callbacks of the spots, and
 * a round then calls Initialize before ShowDish, since Initialize redraws the spots and resets the
 * sparkle state. A report from a spot leads to CheckAllClean, which starts the sparkle and a
 * countdown. OnUpdate moves the slide and runs the countdown, so the end of a slide and
 * onDishCleaned are raised there, not inside the call that set them going.
 */
#include "minigames/dishes/dirty_dish.h"

#include "engine/assets/random.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/ui/rect_transform.h"
#include "flow/sound/sound_set.h"
#include "minigames/dishes/dirt_spot.h"

#include <algorithm>

using namespace Engine;

namespace DishesMinigame {

namespace {

void PutAt(RectTransform* dish, const RectTransform* marker) {
    if (dish && marker) dish->GetTransform()->SetPosition(marker->GetTransform()->Position());
}

} // namespace

void DirtyDish::OnCreate() {
    if (!rectTrans) rectTrans = GetComponent<RectTransform>();
    // The callbacks hold the dish weakly, so a spot that outlives it calls into nothing instead of
    // a destroyed object.
    const Weak<DirtyDish> self(this);
    for (const auto& spot : dirtSpots) {
        if (!spot) continue;
        _spotTokens.push_back(spot->onSpotCleaned.Add([self] {
            if (self) self->CheckAllClean();
        }));
        spot->onDirtSpotBeingCleaned = [self](DirtSpot* at) {
            if (self) self->SpotBeingCleaned(at);
        };
        spot->onDirtSpotStoppedBeingCleaned = [self](DirtSpot* at) {
            if (self) self->SpotStoppedBeingCleaned(at);
        };
    }
}

void DirtyDish::OnDestroy() {
    std::size_t token = 0;
    for (const auto& spot : dirtSpots) {
        if (!spot || token >= _spotTokens.size()) continue;
        spot->onSpotCleaned.Remove(_spotTokens[token++]);
        spot->onDirtSpotBeingCleaned = nullptr;
        spot->onDirtSpotStoppedBeingCleaned = nullptr;
    }
    if (cleaningAudioSource) Veltra::SoundManager::ReturnAudioSource(cleaningAudioSource);
}

void DirtyDish::Initialize(const std::vector<Weak<Cleaner>>& cleaners) {
    _sparkled = false;
    _sparkleLeft = -1;
    for (const auto& spot : dirtSpots)
        if (spot) spot->Initialize(cleaners);
    // Shuffles the spots so that the hiding below, which walks from the front and may stop early,
    // doesn't favour the first ones. With 5 spots i runs 4, 3, 2, 1 and swaps with an index from 0
    // to i, so a spot may also stay where it is.
    for (int i = static_cast<int>(dirtSpots.size()) - 1; i >= 1; --i)
        std::swap(dirtSpots[static_cast<std::size_t>(i)], dirtSpots[static_cast<std::size_t>(Random::Range(0, i + 1))]);
    int hidden = 0;
    for (const auto& spot : dirtSpots) {
        // The limit counts spots hidden, not spots tried: with a limit of 3 and a chance of 30, a
        // roll of 45 leaves the spot dirty and costs nothing, while a roll of 12 cleans it and
        // uses one of the three.
        if (maxHiddenSpots > 0 && hidden >= maxHiddenSpots) break;
        if (!spot || Random::Range(0.0f, 100.0f) > perChanceASpotIsHidden) continue;
        spot->Clean();
        ++hidden;
    }
    // Spots that no tool cleans start clean without raising, so look once more.
    CheckAllClean();
}

void DirtyDish::CheckAllClean() {
    if (_sparkled) return;
    for (const auto& spot : dirtSpots)
        if (spot && !spot->isCleaned()) return;
    // Set before the sparkle starts, so later reports in the same round can't restart the
    // countdown. Without a sparkle the countdown is 0 and onDishCleaned comes with the next
    // countdown step in OnUpdate.
    _sparkled = true;
    if (dishSparkle) dishSparkle->StartSparkling();
    _sparkleLeft = dishSparkle ? dishSparkle->SparkleDuration() : 0;
}

void DirtyDish::SpotBeingCleaned(DirtSpot* spot) {
    const std::size_t before = spotsBeingCleaned.size();
    if (std::find(spotsBeingCleaned.begin(), spotsBeingCleaned.end(), spot) == spotsBeingCleaned.end())
        spotsBeingCleaned.push_back(spot);
    // Only the step from no rubbed spot to one starts the sound; a repeated report or a second
    // spot leaves it alone.
    if (before != 0 || spotsBeingCleaned.size() != 1 || !cleaningSound) return;
    if (AudioClip* clip = cleaningSound->GetClip()) {
        cleaningAudioSource = Veltra::SoundManager::PlaySound(clip, true, 1);
        if (AudioSource* source = cleaningAudioSource.Source()) source->SetVolume(0.5f);
    }
}

void DirtyDish::SpotStoppedBeingCleaned(DirtSpot* spot) {
    const std::size_t before = spotsBeingCleaned.size();
    std::erase(spotsBeingCleaned, spot);
    if (before > 0 && spotsBeingCleaned.empty() && cleaningAudioSource) {
        Veltra::SoundManager::ReturnAudioSource(cleaningAudioSource);
        // Emptied so that OnDestroy doesn't return the same source a second time.
        cleaningAudioSource = {};
    }
}

void DirtyDish::ShowDish(RectTransform* startPosition, float showTime) {
    startPos = startPosition;
    RectTransform* dish = rectTrans.Get();
    PutAt(dish, startPosition);
    if (dish && shouldBeRandomlyRotated) {
        Transform* turn = dish->GetTransform();
        turn->SetRotation(Quaternion::Euler(0, 0, Random::Range(0.0f, 360.0f)) * turn->Rotation());
    }
    _slide = Slide::In;
    _slideTime = showTime;
    _slideElapsed = 0;
    // Read after PutAt, so the slide starts from the marker's place and ends at anchored y 0.
    _fromY = dish ? dish->AnchoredPosition().y : 0;
    _toY = 0;
    onDishShowCalled.Invoke();
}

// Replaces a slide in that is still running: it starts from the present height, and onDishShown
// isn't raised for the slide cut short.
void DirtyDish::HideDish(RectTransform* endPosition, float hideTime) {
    RectTransform* dish = rectTrans.Get();
    _slide = Slide::Out;
    _slideTime = hideTime;
    _slideElapsed = 0;
    _fromY = dish ? dish->AnchoredPosition().y : 0;
    // As authored: the marker's world y taken as the anchored one.
    _toY = endPosition ? endPosition->GetTransform()->Position().y : _fromY;
}

void DirtyDish::HideDishImmediate(RectTransform* hidePos) { PutAt(rectTrans.Get(), hidePos); }

void DirtyDish::DishShown() { onDishShown.Invoke(); }

void DirtyDish::DishHidden() {
    PutAt(rectTrans.Get(), startPos.Get());
    onDishHidden.Invoke();
}

void DirtyDish::OnUpdate() {
    const float delta = Time::DeltaTime();
    if (_slide != Slide::None) {
        _slideElapsed += delta;
        // A slide time of 0 or less ends at the first update. From -800 to 0 in 1 second, 0.5
        // seconds gives t = 0.5 and y = -400.
        const float t = _slideTime > 0 ? std::min(_slideElapsed / _slideTime, 1.0f) : 1.0f;
        if (RectTransform* dish = rectTrans.Get()) {
            const Vector2 at = dish->AnchoredPosition();
            dish->SetAnchoredPosition({at.x, _fromY + (_toY - _fromY) * t});
        }
        if (t >= 1) {
            const Slide ended = _slide;
            // Cleared before the callbacks, because a listener of onDishHidden may show this same
            // dish again at once; clearing it afterwards would wipe out the new slide.
            _slide = Slide::None;
            if (ended == Slide::In) DishShown();
            else DishHidden();
        }
    }
    if (_sparkleLeft >= 0) {
        _sparkleLeft -= delta;
        if (_sparkleLeft <= 0) {
            _sparkleLeft = -1;
            onDishCleaned.Invoke();
        }
    }
}

} // namespace DishesMinigame
