#pragma once

// An ability: something an actor does, as a routine on an instance of an ability template.
// Templates are object templates whose root carries a CharacterAbility; the actor's
// CharacterAbilityManager grants them by the ability's id and makes or reuses instances:
//
//     manager->GiveAbility(digTemplate);                       // keyed by the ability's _id
//     CharacterAbilityRunResult run = manager->TryActivateAbility("dig");
//     if (run.returnCode != CharacterAbilityReturnCode::Success) ...   // refusals are codes
//
// A kind overrides RunAbility; its routine calls CommitAbility when its work succeeds and
// EndAbility when it is done. A routine that stops without EndAbility keeps the ability
// running until something cancels it.

#include "core/tags/i_tag_container_storage.h"
#include "engine/assets/asset.h"
#include "engine/async/routine.h"
#include "engine/core/component.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Engine {
class GameObject;
class ObjectTemplate;
} // namespace Engine

namespace Veltra {

class AbilityTarget;
struct AbilityTargetArgs;
class Actor;
class CharacterAbilityManager;
namespace Tags {
class TagContainer;
}

enum class CharacterAbilityInstanceType : std::int32_t {
    // A new copy for every activation, destroyed when it has finished.
    InstancedPerExecution = 0,
    // One copy per manager, deactivated when finished.
    InstancedPerObject = 1,
    // One copy per id for the whole engine run, shared by every manager.
    NonInstanced = 2,
};

enum class CharacterAbilityFlags : std::int32_t {
    None = 0,
    ActivateOnSelection = 1,
    Toggled = 2,
    ExclusiveAbility = 4,
    ExclusiveGrab = 8,
    ExclusiveEquipped = 16,
    UnequipOnActivation = 32,
};

enum class CharacterAbilityReturnCode : std::int32_t {
    Success = 0,
    NotGranted = 1,
    AlreadyRunning = 2,
    InstanceNotFound = 3,
    ActivationFailed = 4,
    OnCooldown = 5,
};

// "Success", "NotGranted", ... as the log lines name the codes.
const char* ToString(CharacterAbilityReturnCode code);

struct CharacterAbilityArgs {
    Engine::Weak<Engine::GameObject> source;
    std::any objectArg;
    int activationActionId = 0;
    // Empty: the ability's own id.
    std::string instanceId;
};

class CharacterAbility;

// One grant of an ability.
struct CharacterAbilityData {
    std::string displayName;
    Engine::Weak<Engine::ObjectTemplate> abilityTemplate;
    // May be absent.
    std::shared_ptr<std::unordered_map<std::string, std::any>> keyValues;
};

// A data asset naming one ability; the template's ability id is its grant key.
class CharacterAbilityDefinition : public Engine::AssetType<CharacterAbilityDefinition> {
public:
    Engine::Weak<Engine::ObjectTemplate> abilityTemplate;
    std::string displayName;

    // These two with a new empty key-value dictionary.
    CharacterAbilityData CreateAbilityData() const;
};

struct CharacterAbilityRunResult {
    CharacterAbilityReturnCode returnCode = CharacterAbilityReturnCode::NotGranted;
    CharacterAbilityInstanceType instanceType = CharacterAbilityInstanceType::NonInstanced;
    Engine::Weak<CharacterAbility> ability;
};

struct CharacterAbilityCooldown {
    std::string id;
    float cooldownTime = 0; // seconds left
};

class CharacterAbility : public Engine::Component, public Tags::ITagContainerStorage {
public:
    // Set in the template.
    std::string _id;
    Engine::Weak<Tags::TagContainer> _tagContainer;
    CharacterAbilityInstanceType _instanceType = CharacterAbilityInstanceType::InstancedPerExecution;

    // The ability of `abilityTemplate` as authored: a copy built once per engine run, inactive
    // and kept across scene loads, read for its id, tags and instance type. None (with an
    // error) when the template has no ability on its root.
    static CharacterAbility* OfTemplate(const Engine::ObjectTemplate* abilityTemplate);

    const std::string& ID() const { return _id; }
    const std::string& InstanceID() const { return _instanceId; }
    CharacterAbilityInstanceType InstanceType() const { return _instanceType; }
    // Set from activation until EndAbility, TryCancelAbility or Dispose.
    bool IsRunning() const { return _isRunning; }

    Tags::TagContainer* GetTagContainer() override;
    // Seconds before the next activation of the id; 0 records no cooldown.
    virtual float Cooldown() const { return 0; }
    // Stops every routine of the ability.
    virtual void Dispose();
    virtual bool CanActivateAbility(CharacterAbilityManager* /*parentManager*/) { return true; }
    virtual void CallActivateAbility(CharacterAbilityManager* parentManager, const CharacterAbilityArgs& args);
    virtual bool CanCancelAbility() { return true; }
    // The ability's work succeeded.
    virtual void CommitAbility(Actor* /*userOfAbility*/, Actor* /*targetOfAbility*/) {}
    virtual void EndAbility();
    // Undo what a cancelled run did; also called when it was not running.
    virtual void AbilityCanceled() {}
    virtual CharacterAbilityFlags Flags() const { return CharacterAbilityFlags::None; }
    virtual bool IsToggled(CharacterAbilityManager* /*parentManager*/) const { return false; }
    virtual bool CheckExclusiveAbilityCanRun(CharacterAbilityManager* /*parentManager*/,
                                             const CharacterAbilityArgs& /*args*/) {
        return true;
    }

    // False when refused, already running, or its object is not active (no routine can run).
    bool TryActivateAbility(CharacterAbilityManager* parentManager, const CharacterAbilityArgs& args = {});
    // False when refused; stops its routines, clears the running mark and calls AbilityCanceled.
    bool TryCancelAbility();

    // For abilities that need a target: ends at once without one or when it refuses to start,
    // otherwise once its targeting has ended. Run it on the ability.
    static Engine::Routine WaitForTarget(Engine::Weak<CharacterAbility> self, Engine::Weak<AbilityTarget> abilityTarget,
                                         AbilityTargetArgs args);

protected:
    // The ability's work, run on this component.
    virtual Engine::Routine RunAbility(Engine::Weak<CharacterAbilityManager> parentManager,
                                       CharacterAbilityArgs args) = 0;
    void OnDestroy() override;

private:
    std::string _instanceId;
    Engine::RoutineHandle _routine;
    bool _isRunning = false;
};

} // namespace Veltra
