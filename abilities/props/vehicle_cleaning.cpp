/*
 * Turns the tool's movement into scrubbing: each update compares the position with the one stored
 * before and either advances the touched spots or silences them. Enter and exit calls maintain two
 * lists in which one index means one contact. All removals go through Forget, which shortens both
 * lists together and tells the spot to stop.
 */
#include "abilities/props/vehicle_cleaning.h"

#include "abilities/props/vehicle_dirt_spot.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"

#include <algorithm>

using namespace Engine;

namespace Veltra::Abilities {

namespace {

// Measured against the distance moved in one frame: at 60 frames per second, anything slower than
// 0.0006 units a second counts as still.
constexpr float kStillDistance = 1e-5f;

template <typename T> bool Holds(const std::vector<Weak<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const Weak<T>& entry) { return entry.Get() == item; });
}

} // namespace

void VehicleCleaning::OnStart() { lastPosition = GetTransform()->Position(); }

void VehicleCleaning::OnUpdate() {
    ForgetDestroyed();
    const Vector3 position = GetTransform()->Position();
    if ((position - lastPosition).Magnitude() < kStillDistance) {
        for (const auto& spot : dirtSpots)
            if (spot) spot->PauseCleaning();
    } else if (!dirtSpots.empty()) {
        // A copy: a spot's events may end contacts.
        const std::vector<Weak<VehicleDirtSpot>> touched = dirtSpots;
        for (const auto& spot : touched) {
            // Progress comes first because SetBeingCleaned picks the starting volume from it. Its
            // event may destroy the spot, hence the check before each call.
            if (spot) spot->IncreaseCleanProgress();
            if (spot) spot->SetBeingCleaned();
            if (spot) spot->ResumeCleaning();
        }
        onCleaning.Invoke();
    }
    lastPosition = position;
}

void VehicleCleaning::OnTriggerEnter2D(Collider2D* other) {
    if (!other || (!ShouldWorkWhileDisabled && !IsActiveAndEnabled())) return;
    if (Holds(collidersInTrigger, other)) return;
    auto* spot = other->GetGameObject()->GetComponent<VehicleDirtSpot>();
    // A spot reached through a second collider is not added again, or it would gain progress twice
    // per frame.
    if (!spot || Holds(dirtSpots, spot)) return;
    collidersInTrigger.emplace_back(other);
    dirtSpots.emplace_back(spot);
}

void VehicleCleaning::OnTriggerExit2D(Collider2D* other) {
    if (!other) {
        ForgetDestroyed();
        return;
    }
    for (std::size_t i = 0; i < collidersInTrigger.size(); ++i)
        if (collidersInTrigger[i].Get() == other) {
            Forget(i);
            return;
        }
}

void VehicleCleaning::OnDestroy() {
    // No contact ends for a tool that is gone: its spots would loop their sound on.
    while (!dirtSpots.empty()) Forget(dirtSpots.size() - 1);
}

void VehicleCleaning::Forget(std::size_t index) {
    // Copied out because the erase below removes the list's own entry; the spot is told last, when
    // both lists agree again.
    const Weak<VehicleDirtSpot> spot = dirtSpots[index];
    collidersInTrigger.erase(collidersInTrigger.begin() + static_cast<std::ptrdiff_t>(index));
    dirtSpots.erase(dirtSpots.begin() + static_cast<std::ptrdiff_t>(index));
    if (spot) spot->StopBeingCleaned();
}

void VehicleCleaning::ForgetDestroyed() {
    // Runs backwards, since Forget shifts later entries down and a forward loop would skip one.
    for (std::size_t i = collidersInTrigger.size(); i-- > 0;)
        if (!collidersInTrigger[i] || !dirtSpots[i]) Forget(i);
}

} // namespace Veltra::Abilities
