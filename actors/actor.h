#pragma once

#include "actors/actor_tag_effect.h"
#include "core/tags/i_tag_container_storage.h"
#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Engine {
class ObjectTemplate;
class ParticleSystem;
} // namespace Engine

namespace Veltra {

namespace ID {
class UniqueID;
}
namespace StateMachines {
class State;
}
namespace Tags {
class Tag;
class TagContainer;
} // namespace Tags
class ActorInteraction;
class ActorInteractionSensor;
class ActorStateMachine;
class ActorTemplate;
class CharacterAbilityManager;
class StorageChunk;
class StorageContainer;

// The component that makes a scene object an entity of the play world: bound to its template,
// it owns a live tag container and a state machine cloned from the template's, keeps the
// interactions of its object ordered by priority, and is saved under "actor:" + its id.
//
//     actor->GetTagContainer()->HasTag("Animal.Cow");
//     actor->ChangeState("eating");
//     auto chunk = actor->GetStorageChunk(*slot.Storage());
class Actor : public Engine::Component, public Tags::ITagContainerStorage {
public:
    static constexpr std::string_view StateChangedEventName = "StateChanged";
    // A variable of a dice expression: a name in braces.
    static constexpr std::string_view DiceStatVariableRegEx = R"(\{([^\}]+)\})";

    Actor();
    ~Actor() override;

    // Required: the actor's kind.
    Engine::Weak<ActorTemplate> _template;
    // Order in the area's registry: higher first.
    std::int32_t _priority = 0;
    // The visual centre; none: half a unit above the position.
    Engine::Weak<Engine::Transform> _centerTransform;
    bool _useCustomDisplayName = false;
    // False: the machine asset itself is used, shared with every actor that uses it so.
    bool _cloneStateMachine = true;
    bool _findInteractionsOnAwake = true;
    bool _findInteractionSensorsOnAwake = true;
    // Indicator particles; abilities stop them while they act on the actor.
    Engine::Weak<Engine::ParticleSystem> MetaParticleSystem;
    bool ToggleParticlesOnAction = false;
    // The touch controller's search for interactions under a touch stops at this actor.
    bool blockActorsBehindBeingClicked = false;
    // The scene-object id the actor carried before it was given a fresh one.
    std::string PreviousSceneId;

    // Set in the editor by few templates, so kept apart: most actors carry none of them. Read
    // through GetActorExtras() (the defaults while none was set), set through EditActorExtras().
    struct ActorExtras {
        Engine::Weak<ActorStateMachine> _overriddenStateMachine;
        Engine::Weak<StateMachines::State> _overriddenDefaultState;
        std::string _customDisplayName;
    };
    const ActorExtras& GetActorExtras() const;
    ActorExtras& EditActorExtras();

    // Identity and storage. Without a UniqueID component the id is empty (with a warning).
    Veltra::ID::UniqueID* UniqueID();
    void RefreshUniqueID();
    const std::string& ID();
    // "actor:" + id, created when missing.
    std::shared_ptr<StorageChunk> GetStorageChunk(StorageContainer& storage);

    // Presentation and lookups.
    // None once the actor is destroyed.
    Engine::Transform* CachedTransform() const;
    virtual Engine::Vector2 Center() const;
    virtual std::string DisplayName() const;
    CharacterAbilityManager* AbilityManager();
    std::int32_t Priority() const { return _priority; }
    ActorTemplate* Template() const { return _template.Get(); }
    ActorStateMachine* StateMachine() const { return _stateMachine.Get(); }
    bool CloneStateMachine() const { return _cloneStateMachine; }
    void UpdateMetaColor(Engine::Color color);

    // Tags: created on first use as a clone of the template's.
    Tags::TagContainer* GetTagContainer() override;
    // The effect made from `effectTemplate` under the actor; it goes with its whole object.
    ActorTagEffect* AddTagEffect(const Engine::ObjectTemplate* effectTemplate);
    // A new effect component on the actor's object holding `tag`.
    template <typename T> T* AddTagEffect(Tags::Tag* tag);
    // The tag stays while another effect holds it.
    void RemoveTagEffect(ActorTagEffect* effect);

    // State machine.
    virtual StateMachines::State* DefaultState() const;
    virtual void InitializeStateMachine();
    // Raises the visual-script event "StateChanged" with the machine.
    virtual void NotifyStateChanged();
    void ChangeState(std::string_view id);

    // Interactions, highest priority first when sorted; destroyed ones read as none.
    std::span<const Engine::Weak<ActorInteraction>> Interactions() const { return _interactions; }
    std::span<const Engine::Weak<ActorInteractionSensor>> InteractionSensors() const { return _interactionSensors; }
    bool AutoSortInteractions() const { return _autoSortInteractions; }
    // A change sorts at once.
    void SetAutoSortInteractions(bool autoSort);
    void SortInteractionsImmediate();
    void AddInteraction(ActorInteraction* interaction);
    void RemoveInteraction(ActorInteraction* interaction);
    // Negative when `a` goes first: the higher priority does.
    virtual int CompareInteractions(const ActorInteraction* a, const ActorInteraction* b) const;

    // Replaces each "{name}" by the value of that variable in the actor's chunk: integers as
    // they are, floats floored; missing or non-numeric variables give 0 with a warning.
    std::string ProcessDiceExpression(std::string_view expression, StorageContainer& storage);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    struct TagEffectSet {
        Engine::Weak<Tags::Tag> tag;
        std::vector<Engine::Weak<ActorTagEffect>> effects;
    };

    // The creation step of an actor with a template: tags, machine, interactions, sensors.
    void BindToTemplate();
    void RegisterTagEffect(ActorTagEffect* effect);
    void SetLiveTags(Tags::TagContainer* tags);
    void ReleaseStateMachine();

    Engine::Weak<Veltra::ID::UniqueID> _id;
    Engine::Weak<CharacterAbilityManager> _abilityManager;
    bool _abilityManagerLookedUp = false;
    Engine::Weak<Tags::TagContainer> _tags;
    Engine::Weak<ActorStateMachine> _stateMachine;
    bool _ownsStateMachine = false;
    Engine::CallbackList<>::Token _stateChangedToken = 0;
    // By tag path: tags with one path are the same tag. Made with the first effect.
    std::unique_ptr<std::unordered_map<std::string, TagEffectSet>> _tagEffects;
    std::unique_ptr<ActorExtras> _extras;
    std::vector<Engine::Weak<ActorInteraction>> _interactions;
    bool _autoSortInteractions = true;
    std::vector<Engine::Weak<ActorInteractionSensor>> _interactionSensors;
};

template <typename T> T* Actor::AddTagEffect(Tags::Tag* tag) {
    static_assert(std::is_base_of_v<ActorTagEffect, T>);
    T* effect = GetGameObject()->AddComponent<T>();
    effect->lifecycleType = ActorTagEffect::LifecycleType::Component;
    effect->actorTag = tag;
    effect->Initialize(this);
    RegisterTagEffect(effect);
    return effect;
}

} // namespace Veltra
