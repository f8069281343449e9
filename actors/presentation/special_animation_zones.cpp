/*
 * Tells characters that they stand in this zone and which animation it offers, and withdraws that
 * when they leave or the zone is disabled. Colliders are traced to a character through their
 * parents, and others are ignored. Enter records each arrival in charactersInZone, which OnDisable
 * uses to find whom to notify.
 */
#include "actors/presentation/special_animation_zones.h"

#include "actors/characters/draggable_2d_character.h"
#include "engine/physics/collider_2d.h"

#include <algorithm>

namespace Veltra {

namespace {

Draggable2DCharacter* CharacterOf(Engine::Collider2D* collider) {
    return collider ? collider->GetComponentInParent<Draggable2DCharacter>() : nullptr;
}

} // namespace

void SpecialAnimationZones::OnEnable() {
    Engine::Collider2D* trigger = _triggerCollider.Get();
    if (!trigger) return;
    std::vector<Engine::Collider2D*> overlapping;
    // Picks up characters already standing inside, without waiting for a trigger callback.
    trigger->OverlapCollider(Engine::ContactFilter2D::NoFilter(), overlapping);
    for (Engine::Collider2D* collider : overlapping)
        if (Draggable2DCharacter* character = CharacterOf(collider)) Enter(character);
}

void SpecialAnimationZones::OnDisable() {
    for (const auto& character : charactersInZone)
        if (character) character->RemoveSpecialZone(GetGameObject());
    // Cleared only after the walk, and emptied so that the next enabling starts afresh from the
    // overlap query.
    charactersInZone.clear();
}

void SpecialAnimationZones::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (Draggable2DCharacter* character = CharacterOf(other)) Enter(character);
}

void SpecialAnimationZones::OnTriggerExit2D(Engine::Collider2D* other) {
    Draggable2DCharacter* character = CharacterOf(other);
    if (!character) return;
    character->RemoveSpecialZone(GetGameObject());
    // Drops every entry of this character at once, along with those whose character no longer
    // exists.
    std::erase_if(charactersInZone, [character](const auto& listed) { return !listed || listed.Get() == character; });
}

void SpecialAnimationZones::Enter(Draggable2DCharacter* character) {
    character->AddSpecialZone(GetGameObject(), specialAnimation);
    // Duplicates are not filtered: a character with two colliders inside can be listed twice.
    charactersInZone.emplace_back(character);
}

} // namespace Veltra
