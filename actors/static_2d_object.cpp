/*
 * Starts a default ability on enabling and cancels it on disabling, keeping a weak handle to the
 * running instance in between. The ability is looked up through its definition's template and
 * started by ID. Requests to update sorting layers are ignored, and rotation animation is switched
 * off at creation.
 */
#include "actors/static_2d_object.h"

#include "abilities/character_abilities/character_ability_manager.h"
#include "core/timing/ovistat.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

namespace Veltra {

void Static2DObject::OnCreate() {
    Base2DActor::OnCreate();
    SetRotationAnimationEnabled(false);
}

void Static2DObject::OnEnable() {
    Base2DActor::OnEnable();
    CharacterAbilityManager* manager = AbilityManager();
    const CharacterAbilityDefinition* definition = _defaultAbility.Get();
    const CharacterAbility* authored =
        definition ? CharacterAbility::OfTemplate(definition->abilityTemplate.Get()) : nullptr;
    // Having no manager or no ability to start is normal and passes silently; only a failed
    // activation is logged.
    if (!manager || !authored) return;
    auto context = Quillfen::Ovistat::OpenNewTimerContext("Static2DObject_DefaultAbility");
    const CharacterAbilityRunResult run = manager->TryActivateAbility(authored->ID());
    if (run.returnCode == CharacterAbilityReturnCode::Success)
        _defaultRunningAbility = run.ability;
    else
        Engine::Debug::LogWarning(Engine::format("[Static2DObject] failed to run ability {}; code = {}", authored->ID(),
                                                 ToString(run.returnCode)));
    Quillfen::Ovistat::CloseTimerContext(context);
}

void Static2DObject::OnDisable() {
    // The ability may have ended and gone already, hence the check; the handle is cleared either
    // way.
    if (CharacterAbility* running = _defaultRunningAbility.Get()) running->TryCancelAbility();
    _defaultRunningAbility = nullptr;
    Base2DActor::OnDisable();
}

void Static2DObject::UpdateSortingLayers(std::optional<std::int32_t> /*setSortingLayer*/, bool /*recurse*/) {}

} // namespace Veltra
