/*
 * Fades a spot of dirt while the matching tool moves over it. Initialize picks the tool and a
 * random scrub time, the trigger events mark when the tool is on the spot, and OnUpdate adds up
 * time until the spot is clean. Listeners hear of cleaning starting, stopping and finishing.
 */
#include "minigames/dishes/dirt_spot.h"

#include "engine/assets/random.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/ui/image.h"
#include "flow/sound/sound_manager.h"

#include <algorithm>

using namespace Engine;

namespace DishesMinigame {

void DirtSpot::SetOpacity(float alpha) {
    if (!image) return;
    Color color = image->GetColor();
    color.a = alpha;
    image->SetColor(color);
}

void DirtSpot::BeingCleaned() {
    if (onDirtSpotBeingCleaned) onDirtSpotBeingCleaned(this);
}

void DirtSpot::StoppedBeingCleaned() {
    if (onDirtSpotStoppedBeingCleaned) onDirtSpotStoppedBeingCleaned(this);
}

void DirtSpot::Initialize(const std::vector<Weak<Cleaner>>& spotCleaners) {
    if (sparkle) sparkle->StopSparkling();
    isBeingCleaned = false;
    // If several tools have the required type, the last one in the list is used.
    for (const auto& tool : spotCleaners)
        if (tool && tool->CleanerType() == requiredCleanerType) cleaner = tool->GetGameObject();
    scrubTime = Random::Range(minScrubTime, maxScrubTime);
    curScrubTime = 0;
    SetOpacity(1);
    if (!cleaner) {
        Debug::LogWarning("[DirtSpot] no tool cleans " + GetGameObject()->GetName() + "; it starts clean");
        // With no tool the spot could never be scrubbed, so its time is filled at once and it is
        // made invisible.
        curScrubTime = scrubTime;
        SetOpacity(0);
    }
}

// Finishes the spot whatever time was left; onSpotCleaned fires before the stop is reported.
void DirtSpot::Clean() {
    curScrubTime = scrubTime;
    SetOpacity(0);
    onSpotCleaned.Invoke();
    StoppedBeingCleaned();
}

void DirtSpot::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !cleaner || other->GetGameObject() != cleaner.Get()) return;
    isBeingCleaned = true;
    // Movement is measured from where the tool came in, not from where it last left.
    lastCleanerPos = cleaner->GetTransform()->Position();
    if (!isCleaned()) BeingCleaned();
    const std::string& tool = cleaner->GetName();
    if (tool == "Sponge" && Spongesoap) Spongesoap->StartSparkling();
    else if (tool == "SteelWool" && SteelWoolsoap) SteelWoolsoap->StartSparkling();
}

void DirtSpot::OnTriggerExit2D(Collider2D* other) {
    if (!other || !cleaner || other->GetGameObject() != cleaner.Get()) return;
    isBeingCleaned = false;
    StoppedBeingCleaned();
}

// Ends the cleaning here, without waiting for an exit event.
void DirtSpot::OnDisable() {
    isBeingCleaned = false;
    StoppedBeingCleaned();
}

void DirtSpot::OnUpdate() {
    if (!isBeingCleaned || isCleaned() || !cleaner) return;
    const Vector3 at = cleaner->GetTransform()->Position();
    // A tool held still earns no time: a move shorter than 0.00001 units counts as rest.
    if ((at - lastCleanerPos).SqrMagnitude() < 1e-10f) {
        StoppedBeingCleaned();
        return;
    }
    BeingCleaned();
    lastCleanerPos = at;
    curScrubTime += Time::DeltaTime();
    // Fades from 1 down to minTransparency: with 0.2 and half the time done, 1 - 0.8 * 0.5 = 0.6.
    // Clean then drops it to 0.
    SetOpacity(1 + (minTransparency - 1) * std::clamp(scrubTime > 0 ? curScrubTime / scrubTime : 1.0f, 0.0f, 1.0f));
    if (isCleaned()) {
        if (cleanedSound) Veltra::SoundManager::PlaySound(cleanedSound.Get());
        if (sparkle) sparkle->StartSparkling();
        isBeingCleaned = false;
        Clean();
    }
}

} // namespace DishesMinigame
