/*
 * Moves one progress value up while a tool scrubs and down in timed steps, and shows it as the
 * transparency of the sprites. Scrubbing and the Soil routine both pass through UpdateDirt, which
 * also starts the routine when there is progress to lose. A looping audio source is borrowed in
 * SetBeingCleaned and returned in StopBeingCleaned; between the two only its volume changes.
 */
#include "abilities/props/vehicle_dirt_spot.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "flow/sound/sound_set.h"

#include <algorithm>

using namespace Engine;

namespace Veltra::Abilities {

namespace {

constexpr float kScrubbingVolume = 0.5f;

void Hide(const Weak<GameObject>& object) {
    if (object) object->SetActive(false);
}

} // namespace

void VehicleDirtSpot::OnEnable() {
    const std::string scene = Scenes::GetActive().Name();
    const bool listed = std::any_of(sceneNamesToRequestIn.begin(), sceneNamesToRequestIn.end(),
                                    [&scene](const std::string& name) { return !name.empty() && name == scene; });
    if (listed && cleanRequest) {
        CanRequestCleaning = true;
        remainingRequestTime = cleanRequestTime;
    }
    // OnDisable stopped the soiling, so a spot that comes back partly clean needs it started
    // again.
    if (currentCleanProgress > 0 && !dirtyRoutine.IsRunning()) dirtyRoutine = StartRoutine(this, Soil(this));
}

void VehicleDirtSpot::OnUpdate() {
    if (!CanRequestCleaning || remainingRequestTime <= 0) return;
    remainingRequestTime -= Time::DeltaTime();
    // Reached once per countdown: from the next frame on, the check above returns until the time
    // is set anew.
    if (remainingRequestTime <= 0 && cleanRequest) cleanRequest->SetActive(true);
}

void VehicleDirtSpot::OnDisable() {
    CanRequestCleaning = false;
    Hide(cleanRequest);
    StopRoutine(dirtyRoutine);
    dirtyRoutine = {};
    // Its tool may never tell it that contact ended: a spot put away mid-scrub would keep
    // its looping source out of the pool for good.
    StopBeingCleaned();
}

void VehicleDirtSpot::OnDestroy() { StopBeingCleaned(); }

void VehicleDirtSpot::IncreaseCleanProgress() {
    const float before = currentCleanProgress;
    currentCleanProgress = std::min(currentCleanProgress + cleanProgressPerSecond * Time::DeltaTime(), 1.0f);
    Hide(cleanRequest);
    // Tests the crossing, not the value, so the event is raised once per full cleaning: going from
    // 0.995 to 1 raises it, further scrubbing at 1 does not.
    if (before < 1 && currentCleanProgress >= 1) {
        onFullyCleaned.Invoke();
        SetSoundVolume(0);
    }
    UpdateDirt();
}

void VehicleDirtSpot::SetBeingCleaned() {
    // Disabled, it could not hand the source back: its disable hook has run already.
    if (beingCleaned || !IsActiveAndEnabled()) return;
    beingCleaned = true;
    AudioClip* clip = cleaningSound ? cleaningSound->GetClip() : nullptr;
    cleaningAudioSource = SoundManager::PlaySound(clip, true, 1.0f);
    SetSoundVolume(currentCleanProgress < 1 ? kScrubbingVolume : 0);
}

void VehicleDirtSpot::ResumeCleaning() {
    if (currentCleanProgress < 1) SetSoundVolume(kScrubbingVolume);
}

void VehicleDirtSpot::PauseCleaning() { SetSoundVolume(0); }

void VehicleDirtSpot::StopBeingCleaned() {
    if (!beingCleaned) return;
    beingCleaned = false;
    SoundManager::ReturnAudioSource(cleaningAudioSource);
    cleaningAudioSource = {};
}

void VehicleDirtSpot::UpdateDirt() {
    const SpriteRenderer* reference = sprites.empty() ? nullptr : sprites.front().Get();
    if (reference) {
        Color color = reference->GetColor();
        // Progress 0.25 leaves the dirt at alpha 0.75. The other sprites also take over the first
        // one's red, green and blue.
        color.a = 1 - currentCleanProgress;
        for (const auto& sprite : sprites)
            if (sprite) sprite->SetColor(color);
    }
    if (currentCleanProgress > 0 && !dirtyRoutine.IsRunning() && GetGameObject()->ActiveInHierarchy())
        dirtyRoutine = StartRoutine(this, Soil(this));
}

void VehicleDirtSpot::SetSoundVolume(float volume) {
    if (AudioSource* source = cleaningAudioSource.Source()) source->SetVolume(volume);
}

// Static with a weak reference because the spot may be destroyed during a wait. With the default
// step of 0.3 a clean spot goes through about 0.7, 0.4 and 0.1 to -0.2, so the loop ends after
// four waits, 240 seconds at the default 60.
Routine VehicleDirtSpot::Soil(Weak<VehicleDirtSpot> self) {
    while (self && self->currentCleanProgress > 0) {
        co_await WaitSeconds(self->dirtFrequency);
        if (!self) co_return;
        self->currentCleanProgress -= self->dirtAmount;
        self->UpdateDirt();
        if (self->cleaningAudioSource) self->SetSoundVolume(kScrubbingVolume);
    }
    // The spot is fully dirty again, so the countdown restarts; OnUpdate runs it down only while
    // CanRequestCleaning is set.
    if (self) self->remainingRequestTime = self->cleanRequestTime;
}

} // namespace Veltra::Abilities
