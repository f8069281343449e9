/*
 * Turns a confirm on the screen into a sandwich object, in a fixed order: it joins the current
 * area, receives its ingredients and starts its drop, and only then is it announced to the visual
 * script and the event's listeners. They are therefore handed a sandwich that is already filled. A
 * preference key, tested at creation and after each sandwich, controls the arrow.
 */
#include "items/sandwich/sandwich_spawner.h"

#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/app/preferences.h"
#include "engine/render/particle_system.h"
#include "engine/scripting/custom_event.h"
#include "items/machines/spawner_helpers.h"
#include "items/sandwich/draggable_2d_sandwich.h"
#include "ui/wheels/sandwich_maker_ui.h"

namespace Veltra {

void SandwichSpawner::OnCreate() {
    Static2DObject::OnCreate();
    if (Engine::Preferences::HasKey(MadeASandwichKey))
        if (Engine::GameObject* arrow = sandwichArrow.Get()) arrow->SetActive(false);
}

void SandwichSpawner::OnConfirmSandwich(Engine::Object* source) {
    auto* screen = dynamic_cast<UI::SandwichMakerUI*>(source);
    if (!screen) {
        Engine::Debug::LogError("[SandwichSpawner] failed to convert source to SandwichMakerUI");
        return;
    }
    const Engine::Transform* point = internal::PickSpawnPoint(_spawnPoints);
    // With no spawn point to use, the spawner stands in, and the sandwich drops where it was made.
    if (!point) point = GetTransform();
    const Engine::Vector3 at = GetTransform()->Position();
    // Starts at the spawner's x and y but already at the target's depth, since the drop below is
    // given x and y only.
    Engine::GameObject* made = Engine::Instantiate(_sandwichTemplate.Get(), {at.x, at.y, point->Position().z},
                                                   Engine::Quaternion::Identity(), GetTransform()->Parent());
    auto* sandwich = made ? made->GetComponent<Draggable2DSandwich>() : nullptr;
    if (!sandwich) {
        if (made) Engine::Object::Destroy(made);
        Engine::Debug::LogError("[SandwichSpawner] the sandwich template makes no Draggable2DSandwich");
        return;
    }
    internal::JoinCurrentArea(made);
    if (Engine::ParticleSystem* effect = _itemCompleteFX.Get()) effect->Play();

    // The list is reused, so the previous confirm's ingredients are cleared before the screen
    // fills it.
    _sandwichData.clear();
    screen->GetConfirmedIngredients(_sandwichData);
    if (!_sandwichData.empty()) sandwich->SetIngredients(_sandwichData);
    const Engine::Vector3 to = point->Position();
    sandwich->NotifyAnimatedDrop({to.x, to.y});
    if (!_graphSpawnedEventName.empty())
        Engine::CustomEvent::Trigger(GetGameObject(), _graphSpawnedEventName, static_cast<Engine::Object*>(sandwich));
    if (Engine::ObjectGameEvent* spawned = _onActorSpawned.Get()) spawned->Raise(sandwich, this);
    // Only the key's presence is tested; the stored text is not read here.
    if (!Engine::Preferences::HasKey(MadeASandwichKey)) {
        Engine::Preferences::SetString(MadeASandwichKey, "true");
        if (Engine::GameObject* arrow = sandwichArrow.Get()) arrow->SetActive(false);
    }
}

} // namespace Veltra
