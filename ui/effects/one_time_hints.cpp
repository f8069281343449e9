/*
 * Makes objects pulse until the player has once done what the hint is about, which is recorded as
 * a preferences key; the key's presence alone, not its value, keeps the pulse from starting again.
 * The drag hint pulses a list of Hoistels, and the first one used ends it for all of them.
 * PulseUntilGrabbed and PulseUntilTouched choose which event counts as use. The stopped hint
 * pulses its own object until StopPulse is called.
 */
#include "ui/effects/one_time_hints.h"

#include "ui/effects/pulse_scale.h"

#include "actors/drag/hoistel.h"
#include "engine/app/preferences.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace Veltra::UI {

namespace {
const Engine::Vector3 kOne{1, 1, 1};
} // namespace

// Drag hints

void OneTimeDragHint::OnStart() {
    if (Engine::Preferences::HasKey(UniquePrefKey)) return;
    for (const Engine::Weak<Hoistel>& listed : Hoistels) {
        Hoistel* hoistel = listed.Get();
        if (!hoistel) continue;
        auto* pulse = hoistel->GetGameObject()->AddComponent<PulseScale>();
        pulse->duration = 0.9f;
        pulse->usePause = false;
        pulse->targetScale = kOne * 1.25f;
        // The Hoistel's event holds this callback, so it refers to the hint weakly rather than by
        // a bare pointer.
        const auto token = Listen(*hoistel, [self = Engine::Weak<OneTimeDragHint>(this)] {
            if (self) self->OnUsed();
        });
        _listening.push_back({hoistel, pulse, token});
    }
}

// A hint destroyed before any use writes no key, so it shows again the next time.
void OneTimeDragHint::OnDestroy() { Unsubscribe(); }

void OneTimeDragHint::OnUsed() {
    for (const Listened& listened : _listening) {
        // At once, so that its stop cannot put back a scale after the grab changed it.
        if (PulseScale* pulse = listened.pulse.Get()) Engine::Object::DestroyImmediate(pulse);
        // The scale goes to exactly 1 on each axis, not to the one the Hoistel had before the
        // pulse.
        if (Hoistel* hoistel = listened.hoistel.Get()) hoistel->GetTransform()->SetLocalScale(kOne);
    }
    // This empties the list, so it comes after the loop that walks it.
    Unsubscribe();
    Engine::Preferences::SetInt(UniquePrefKey, 1);
}

void OneTimeDragHint::Unsubscribe() {
    for (const Listened& listened : _listening)
        if (Hoistel* hoistel = listened.hoistel.Get()) StopListening(*hoistel, listened.token);
    _listening.clear();
}

Engine::CallbackList<>::Token PulseUntilGrabbed::Listen(Hoistel& hoistel, std::function<void()> used) {
    // The event's data is dropped here, so that a grab and a touch can both end in the same
    // callback without arguments.
    return hoistel.e_Grabbed().Add(
        [used = std::move(used)](const Studio::Brackwell::Hoistel::Data::Abstractions::IGrabbedEventData&) { used(); });
}

void PulseUntilGrabbed::StopListening(Hoistel& hoistel, Engine::CallbackList<>::Token token) {
    hoistel.e_Grabbed().Remove(token);
}

Engine::CallbackList<>::Token PulseUntilTouched::Listen(Hoistel& hoistel, std::function<void()> used) {
    return hoistel.onTouchedEvent.Add(std::move(used));
}

void PulseUntilTouched::StopListening(Hoistel& hoistel, Engine::CallbackList<>::Token token) {
    hoistel.onTouchedEvent.Remove(token);
}

// Stopped hint

void PulseUntilStopped::OnEnable() {
    if (Engine::Preferences::HasKey(UniquePrefKey)) return;
    auto* added = GetGameObject()->AddComponent<PulseScale>();
    added->duration = 1;
    added->pauseDuration = 0;
    added->usePause = false;
    added->targetScale = kOne * 0.9f;
    // Started here, not again when the pulse itself starts.
    added->PulseOnStart = false;
    pulse = added;
    added->StartPulsing();
}

void PulseUntilStopped::OnDisable() {
    // Without this check, disabling an object that never pulsed would set its scale to 1.
    if (pulse) RemovePulse();
}

void PulseUntilStopped::StopPulse() {
    // Once the key exists a call changes nothing, so later calls leave the object's scale alone.
    if (Engine::Preferences::HasKey(UniquePrefKey)) return;
    Engine::Preferences::SetInt(UniquePrefKey, 1);
    RemovePulse();
}

void PulseUntilStopped::RemovePulse() {
    // The pulse goes before the scale is set, for the same reason as in OnUsed.
    if (PulseScale* running = pulse.Get()) Engine::Object::DestroyImmediate(running);
    pulse = nullptr;
    GetTransform()->SetLocalScale(kOne);
}

} // namespace Veltra::UI
