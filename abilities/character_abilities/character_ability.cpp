/*
 * Starts, ends and cancels an ability's routine and keeps the mark that says whether it runs.
 * TryActivateAbility tests and then calls CallActivateAbility, which sets the mark and starts
 * RunAbility; the run finishes through EndAbility or is stopped by TryCancelAbility. The mark and
 * the routine handle change together, and the order matters because a routine can finish inside
 * the call that starts it. OfTemplate separately keeps one inactive copy per template, from which
 * authored values are read.
 */
#include "abilities/character_abilities/character_ability.h"

#include "abilities/character_abilities/ability_target.h"
#include "abilities/character_abilities/character_ability_manager.h"
#include "core/tags/tag_container.h"
#include "engine/assets/object_template.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <unordered_map>

namespace Veltra {

namespace {

// The authored ability of each template, by the template's instance id.
struct AbilityPrototypes {
    // Weak entries turn empty when a copy is destroyed, and OfTemplate then makes a new one.
    std::unordered_map<std::int64_t, Engine::Weak<CharacterAbility>> byTemplate;
};

} // namespace

const char* ToString(CharacterAbilityReturnCode code) {
    switch (code) {
    case CharacterAbilityReturnCode::Success: return "Success";
    case CharacterAbilityReturnCode::NotGranted: return "NotGranted";
    case CharacterAbilityReturnCode::AlreadyRunning: return "AlreadyRunning";
    case CharacterAbilityReturnCode::InstanceNotFound: return "InstanceNotFound";
    case CharacterAbilityReturnCode::ActivationFailed: return "ActivationFailed";
    case CharacterAbilityReturnCode::OnCooldown: return "OnCooldown";
    }
    return "Unknown";
}

CharacterAbilityData CharacterAbilityDefinition::CreateAbilityData() const {
    // Each call makes a new map, so two data objects created here do not share values, while
    // copies of one data object do.
    return {displayName, abilityTemplate, std::make_shared<std::unordered_map<std::string, std::any>>()};
}

CharacterAbility* CharacterAbility::OfTemplate(const Engine::ObjectTemplate* abilityTemplate) {
    if (!abilityTemplate || abilityTemplate->IsDestroyed() || !Engine::Runtime::TryCurrent()) return nullptr;
    // References into an unordered_map stay valid when other entries are added, so this one can
    // still be filled after the instantiation.
    Engine::Weak<CharacterAbility>& known =
        Engine::Runtime::RunState<AbilityPrototypes>().byTemplate[abilityTemplate->GetInstanceID()];
    if (known) return known.Get();
    Engine::InstantiateOptions options;
    options.active = false;
    Engine::GameObject* made = Engine::Instantiate(abilityTemplate, options);
    if (!made) return nullptr;
    auto* ability = made->GetComponent<CharacterAbility>();
    if (!ability) {
        Engine::Debug::LogError(Engine::format("[CharacterAbility] template {} has no ability on its root",
                                               abilityTemplate->GetName()));
        // The entry stays empty, so a later call for this template tries again and logs again.
        Engine::Object::DestroyImmediate(made);
        return nullptr;
    }
    made->SetName("[template]" + abilityTemplate->GetName());
    Engine::Object::DontDestroyOnLoad(made);
    known = ability;
    return ability;
}

Tags::TagContainer* CharacterAbility::GetTagContainer() { return _tagContainer.Get(); }

void CharacterAbility::Dispose() {
    Engine::StopAllRoutines(this);
    _routine = {};
    _isRunning = false;
}

void CharacterAbility::CallActivateAbility(CharacterAbilityManager* parentManager, const CharacterAbilityArgs& args) {
    // The cooldown starts with the activation, not with the end of the run, and is kept under the
    // ability's id rather than the instance id.
    if (Cooldown() > 0 && parentManager) parentManager->UpdateAbilityCooldown(_id, Cooldown());
    _instanceId = args.instanceId.empty() ? _id : args.instanceId;
    // Marked first: a routine that ends at once clears the mark inside the start.
    _isRunning = true;
    const Engine::RoutineHandle started = Engine::StartRoutine(this, RunAbility(parentManager, args));
    if (_isRunning) _routine = started;
}

// Only drops the handle and the mark; a routine that calls this is not stopped and goes on to its
// own end.
void CharacterAbility::EndAbility() {
    _routine = {};
    _isRunning = false;
}

bool CharacterAbility::TryActivateAbility(CharacterAbilityManager* parentManager, const CharacterAbilityArgs& args) {
    if (!CanActivateAbility(parentManager) || _isRunning) return false;
    // A routine could not start on it and the ability would count as running for good.
    if (!GetGameObject() || !GetGameObject()->ActiveInHierarchy()) return false;
    CallActivateAbility(parentManager, args);
    return true;
}

bool CharacterAbility::TryCancelAbility() {
    if (!CanCancelAbility()) return false;
    // Unmarked first: a routine waiting on the stopped ones goes on inside the stop. Every
    // routine of the ability is its work (a kind's steps run nested in its run).
    const bool wasRunning = _isRunning;
    _routine = {};
    _isRunning = false;
    if (wasRunning) Engine::StopAllRoutines(this);
    // Called even when nothing was running, so overrides have to cope with a missing owner.
    AbilityCanceled();
    return true;
}

Engine::Routine CharacterAbility::WaitForTarget(Engine::Weak<CharacterAbility> self,
                                                Engine::Weak<AbilityTarget> abilityTarget, AbilityTargetArgs args) {
    // A targeting that refuses to start ends the wait at once; the caller reads the outcome from
    // the target's result lists.
    if (!abilityTarget || !abilityTarget->StartTargeting(self.Get(), args)) co_return;
    while (abilityTarget && abilityTarget->IsRunning()) co_await Engine::NextFrame();
}

void CharacterAbility::OnDestroy() {
    _routine = {};
    _isRunning = false;
}

} // namespace Veltra
