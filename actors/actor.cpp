/*
 * Binds a scene object to its template and runs what depends on that: live tags, state machine,
 * interactions, stored values and dice expressions. Creation sets up the tags, then the machine,
 * then gathers interactions and sensors; start puts a machine that has no current state into the
 * default one; destruction gives up what the actor owns. Tag effects write into the same live
 * container and are grouped by tag path, so a tag leaves only with its last effect. Components and
 * assets are held weakly, so one that has been destroyed reads as none.
 */
#include "actors/actor.h"

#include "abilities/character_abilities/character_ability_manager.h"
#include "abilities/interactions/actor_interaction.h"
#include "abilities/interactions/actor_interaction_sensor.h"
#include "actors/actor_template.h"
#include "actors/states/actor_state_machine.h"
#include "core/id/unique_id.h"
#include "core/tags/tag.h"
#include "core/tags/tag_container.h"
#include "core/timing/ovistat.h"
#include "engine/assets/object_template.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "engine/scripting/custom_event.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Veltra {

using Engine::Debug;
using Quillfen::Ovistat;

namespace {

// The authored container is cloned so that tags added at run time do not reach the template, which
// other actors may share. Without a template, an authored container or a clone, the result is a
// new container.
Tags::TagContainer* NewLiveTags(const ActorTemplate* kind) {
    if (kind)
        if (const Tags::TagContainer* authored = kind->tags.Get())
            if (Tags::TagContainer* clone = authored->Clone()) return clone;
    return Engine::Assets::Create<Tags::TagContainer>();
}

// The dice value of one chunk variable, or none when it is missing or not a number.
std::optional<std::string> DiceValue(const StorageChunk& chunk, const std::string& name) {
    // There are three outcomes: none for a missing variable, an empty string for one that is not a
    // number, and digits otherwise. ProcessDiceExpression words its warning by the first two.
    const StorageChunk::Value* value = chunk.Values().Find(name);
    if (!value) return std::nullopt;
    if (const auto* i = std::get_if<std::int32_t>(value)) return std::to_string(*i);
    if (const auto* l = std::get_if<std::int64_t>(value)) return std::to_string(*l);
    if (const auto* f = std::get_if<float>(value)) {
        // Floors towards minus infinity: 2.7 gives "2" and -1.5 gives "-2". Formatting the double
        // avoids an integer cast, which a very large float would overflow. Infinity and NaN give
        // "0".
        const double floored = std::floor(static_cast<double>(*f));
        return std::isfinite(floored) ? Engine::format("{:.0f}", floored) : std::string("0");
    }
    return std::string();
}

} // namespace

Actor::Actor() = default;
Actor::~Actor() = default;

const Actor::ActorExtras& Actor::GetActorExtras() const {
    static const ActorExtras defaults;
    // Until EditActorExtras has run this refers to the shared defaults, so a reference kept from
    // before will not show later edits.
    return _extras ? *_extras : defaults;
}

Actor::ActorExtras& Actor::EditActorExtras() {
    if (!_extras) _extras = std::make_unique<ActorExtras>();
    return *_extras;
}

// Identity and storage

Veltra::ID::UniqueID* Actor::UniqueID() {
    RefreshUniqueID();
    return _id.Get();
}

void Actor::RefreshUniqueID() {
    // A destroyed component reads as none and is searched for again. While the object has none,
    // each call repeats the search and the warning.
    if (_id) return;
    _id = GetComponent<Veltra::ID::UniqueID>();
    if (!_id) Debug::LogWarning("[Actor] " + GetGameObject()->GetName() + " missing unique id");
}

const std::string& Actor::ID() {
    static const std::string none;
    Veltra::ID::UniqueID* id = UniqueID();
    return id ? id->ID() : none;
}

std::shared_ptr<StorageChunk> Actor::GetStorageChunk(StorageContainer& storage) {
    Ovistat::CountInstance("Actor_GetStorageChunk");
    // Without an id component the key is the bare "actor:", the same for all such actors.
    return storage.GetChunk("actor:" + ID());
}

// Presentation and lookups

Engine::Transform* Actor::CachedTransform() const { return IsDestroyed() ? nullptr : GetTransform(); }

Engine::Vector2 Actor::Center() const {
    if (const Engine::Transform* center = _centerTransform.Get()) {
        const Engine::Vector3 p = center->Position();
        return {p.x, p.y};
    }
    const Engine::Vector3 p = GetTransform()->Position();
    return {p.x, p.y + 0.5f};
}

std::string Actor::DisplayName() const {
    // The flag decides, not the text: with the flag set and no custom name stored, the result is
    // empty and the template's name is not used.
    if (_useCustomDisplayName) return GetActorExtras()._customDisplayName;
    const ActorTemplate* kind = _template.Get();
    return kind ? kind->displayName : std::string();
}

CharacterAbilityManager* Actor::AbilityManager() {
    // A miss is remembered like a hit.
    if (!_abilityManagerLookedUp) {
        // Looked up once only, so a manager added to the object after the first call is not found.
        _abilityManager = GetComponent<CharacterAbilityManager>();
        _abilityManagerLookedUp = true;
    }
    return _abilityManager.Get();
}

void Actor::UpdateMetaColor(Engine::Color color) {
    if (Engine::ParticleSystem* particles = MetaParticleSystem.Get()) particles->Main().startColor = color;
}

// Tags

Tags::TagContainer* Actor::GetTagContainer() {
    // Serves calls made before creation has bound the template, and actors that have no template.
    if (!_tags) SetLiveTags(NewLiveTags(_template.Get()));
    return _tags.Get();
}

void Actor::SetLiveTags(Tags::TagContainer* tags) {
    // The actor owns its live container, so replacing it destroys the old one. The comparison
    // keeps a container that is set again from being destroyed while still in use.
    if (Tags::TagContainer* old = _tags.Get(); old && old != tags) Engine::Object::Destroy(old);
    _tags = tags;
}

ActorTagEffect* Actor::AddTagEffect(const Engine::ObjectTemplate* effectTemplate) {
    Engine::GameObject* made = Engine::Instantiate(effectTemplate, GetTransform());
    if (!made) return nullptr;
    auto* effect = made->GetComponent<ActorTagEffect>();
    if (!effect) {
        Debug::LogError("[Actor] " + GetGameObject()->GetName() + " was given a tag effect template without an "
                        "ActorTagEffect: " + effectTemplate->GetName());
        // The whole instantiated object goes, since without the effect component nothing else
        // would keep track of it.
        Engine::Object::Destroy(made);
        return nullptr;
    }
    effect->Initialize(this);
    effect->lifecycleType = ActorTagEffect::LifecycleType::SceneObject;
    // An effect without a tag is refused here with an error, yet it stays alive and is still
    // returned to the caller.
    RegisterTagEffect(effect);
    return effect;
}

void Actor::RegisterTagEffect(ActorTagEffect* effect) {
    Tags::Tag* tag = effect->actorTag.Get();
    if (!tag) {
        Debug::LogError("[Actor] " + GetGameObject()->GetName() + " was given a tag effect without a tag");
        return;
    }
    if (!_tagEffects) _tagEffects = std::make_unique<std::unordered_map<std::string, TagEffectSet>>();
    TagEffectSet& set = (*_tagEffects)[tag->Path()];
    // The first tag stays as the set's own while it lives, so that RemoveTagEffect can take out
    // that object even when the last effect refers to another tag object with the same path.
    if (!set.tag) set.tag = tag;
    set.effects.emplace_back(effect);
    GetTagContainer()->AddTag(tag);
}

void Actor::RemoveTagEffect(ActorTagEffect* effect) {
    if (!effect) return;
    const Tags::Tag* tag = effect->actorTag.Get();
    // An effect without a tag was never registered, so there is nothing to undo. This method only
    // ends the registration; destroying the effect is left to the caller.
    if (!tag) return;
    if (!_tagEffects) return;
    auto found = _tagEffects->find(tag->Path());
    if (found == _tagEffects->end()) return;
    auto& effects = found->second.effects;
    // Effects destroyed without being removed drop out here too.
    std::erase_if(effects, [effect](const Engine::Weak<ActorTagEffect>& e) { return !e || e.Get() == effect; });
    // With two effects on one path, the first removal stops here and the tag stays; the second
    // goes on to take it out.
    if (!effects.empty()) return;
    // Read before the erase, which destroys the set it is stored in.
    Tags::Tag* held = found->second.tag.Get();
    _tagEffects->erase(found);
    if (Tags::TagContainer* tags = _tags.Get()) tags->RemoveTag(held ? held : tag);
}

// State machine

StateMachines::State* Actor::DefaultState() const {
    // An override that has been destroyed reads as none, and the template's default applies again.
    if (StateMachines::State* overridden = GetActorExtras()._overriddenDefaultState.Get()) return overridden;
    const ActorTemplate* kind = _template.Get();
    return kind ? kind->defaultState.Get() : nullptr;
}

void Actor::InitializeStateMachine() {
    // Lets go of any earlier machine first, so that calling this twice leaves no old clone or
    // listener behind.
    ReleaseStateMachine();
    ActorStateMachine* authored = GetActorExtras()._overriddenStateMachine.Get();
    if (!authored)
        if (const ActorTemplate* kind = _template.Get()) authored = kind->stateMachine.Get();

    ActorStateMachine* live = authored;
    if (authored && _cloneStateMachine) {
        StateMachines::StateMachine* clone = authored->Clone();
        // Clone() returns the base type. A clone that is not an ActorStateMachine is destroyed at
        // once, and the actor is left without a machine.
        live = dynamic_cast<ActorStateMachine*>(clone);
        if (clone && !live) Engine::Object::Destroy(clone);
        // Set only for a clone: ReleaseStateMachine destroys what this flag marks, and a shared
        // machine asset must survive.
        _ownsStateMachine = live != nullptr;
    }
    _stateMachine = live;
    if (!live) return;
    live->Initialize();
    live->SetActor(this);
    // The listener holds the actor weakly, as a shared machine can outlive it.
    Engine::Weak<Actor> self = this;
    _stateChangedToken = live->OnStateChanged.Add([self] {
        if (Actor* actor = self.Get()) actor->NotifyStateChanged();
    });
}

void Actor::ReleaseStateMachine() {
    ActorStateMachine* machine = _stateMachine.Get();
    // The listener comes off before a clone is destroyed. For a shared machine this is the only
    // step that touches it.
    if (machine && _stateChangedToken) machine->OnStateChanged.Remove(_stateChangedToken);
    if (machine && _ownsStateMachine) Engine::Object::Destroy(machine);
    // With these fields reset, a second release does nothing.
    _stateMachine = nullptr;
    _ownsStateMachine = false;
    _stateChangedToken = 0;
}

void Actor::NotifyStateChanged() {
    ActorStateMachine* machine = _stateMachine.Get();
    // A change that leaves the machine without a current state raises no event.
    if (!machine || !machine->CurrentState()) return;
    Engine::CustomEvent::Trigger(GetGameObject(), StateChangedEventName, machine);
}

void Actor::ChangeState(std::string_view id) {
    // Without a machine the request is dropped silently.
    if (ActorStateMachine* machine = _stateMachine.Get()) machine->ChangeState(id);
}

// Interactions

void Actor::SetAutoSortInteractions(bool autoSort) {
    if (_autoSortInteractions == autoSort) return;
    _autoSortInteractions = autoSort;
    // Turning sorting off also sorts one last time; interactions added after that stay at the end.
    SortInteractionsImmediate();
}

void Actor::SortInteractionsImmediate() {
    // Stable, so that equal priorities keep the order they were added in, run after run.
    std::stable_sort(_interactions.begin(), _interactions.end(),
                     [this](const Engine::Weak<ActorInteraction>& a, const Engine::Weak<ActorInteraction>& b) {
                         // CompareInteractions is virtual, and an override must order
                         // consistently, as std::stable_sort requires.
                         return CompareInteractions(a.Get(), b.Get()) < 0;
                     });
}

void Actor::AddInteraction(ActorInteraction* interaction) {
    if (!interaction) return;
    // An interaction already listed is not added twice, and its place does not change.
    if (std::any_of(_interactions.begin(), _interactions.end(),
                    [interaction](const auto& listed) { return listed.Get() == interaction; }))
        return;
    _interactions.emplace_back(interaction);
    if (_autoSortInteractions) SortInteractionsImmediate();
}

void Actor::RemoveInteraction(ActorInteraction* interaction) {
    // The rest keep their order, so no new sort is needed. Passing null clears out the entries
    // whose interaction has been destroyed.
    std::erase_if(_interactions, [interaction](const auto& listed) { return listed.Get() == interaction; });
}

int Actor::CompareInteractions(const ActorInteraction* a, const ActorInteraction* b) const {
    // Destroyed interactions sort last. Priorities are compared, not subtracted: the
    // difference of two int32 values may not fit one.
    const std::int64_t pa = a ? a->Priority() : INT64_MIN;
    const std::int64_t pb = b ? b->Priority() : INT64_MIN;
    // Priorities 10 and 3 give -1, so `a` goes first. Two destroyed interactions compare equal.
    return pb > pa ? 1 : (pb < pa ? -1 : 0);
}

// Dice expressions

std::string Actor::ProcessDiceExpression(std::string_view expression, StorageContainer& storage) {
    std::shared_ptr<StorageChunk> chunk = GetStorageChunk(storage);
    std::string result;
    result.reserve(expression.size());
    std::size_t at = 0;
    // `at` marks the start of the text not yet copied. Each pass copies the plain text before a
    // brace pair and then the variable's value, and an unclosed brace ends the loop. If level is
    // 3, "2d{level}+1" becomes "2d3+1".
    while (at < expression.size()) {
        const std::size_t open = expression.find('{', at);
        if (open == std::string_view::npos) break;
        const std::size_t close = expression.find('}', open + 1);
        if (close == std::string_view::npos) break;
        // "{}" holds no name: the match starts at a later brace.
        if (close == open + 1) {
            // Copies up to and including the opening brace and leaves the closing one as plain
            // text, so "a{}b" comes out unchanged.
            result.append(expression.substr(at, close - at));
            at = close;
            continue;
        }
        // The name runs from the first opening brace to the next closing one and may itself hold
        // an opening brace: "{a{b}" looks up "a{b".
        const std::string name(expression.substr(open + 1, close - open - 1));
        result.append(expression.substr(at, open - at));
        std::optional<std::string> value = DiceValue(*chunk, name);
        if (!value) {
            Debug::LogWarning("[Actor] failed to find variable " + name + " in dice expression " +
                              std::string(expression));
            result += '0';
        } else if (value->empty()) {
            Debug::LogWarning("[Actor] variable " + name + " is not a numeric type!");
            result += '0';
        } else {
            result += *value;
        }
        at = close + 1;
    }
    // Copies what is left, including an unclosed brace and the text after it.
    result.append(expression.substr(std::min(at, expression.size())));
    return result;
}

// Lifecycle

void Actor::OnCreate() {
    const Quillfen::OvistatContext context = Ovistat::OpenNewTimerContext("Actor_Awake");
    // Without a template no machine is set up and no interactions or sensors are gathered; a tag
    // container is still made on first use.
    if (_template)
        BindToTemplate();
    else
        Debug::LogError(Engine::format("[Actor] {} missing template reference", GetGameObject()->GetName()));
    Ovistat::CloseTimerContext(context);
}

void Actor::BindToTemplate() {
    // Replaces and destroys a container that an earlier GetTagContainer call may have made.
    SetLiveTags(NewLiveTags(_template.Get()));
    InitializeStateMachine();
    if (_findInteractionsOnAwake) {
        std::vector<ActorInteraction*> found;
        GetComponents(found);
        // Added after any interactions already listed, then sorted once, even when automatic
        // sorting is off.
        _interactions.insert(_interactions.end(), found.begin(), found.end());
        SortInteractionsImmediate();
    }
    if (_findInteractionSensorsOnAwake) {
        std::vector<ActorInteractionSensor*> found;
        GetComponents(found);
        _interactionSensors.insert(_interactionSensors.end(), found.begin(), found.end());
    }
}

void Actor::OnStart() {
    ActorStateMachine* machine = _stateMachine.Get();
    // A machine that already has a state keeps it, for example after a ChangeState call made
    // before the start.
    if (!machine || machine->CurrentState()) return;
    const Quillfen::OvistatContext context = Ovistat::OpenNewTimerContext("Actor_Start");
    if (StateMachines::State* state = DefaultState())
        machine->ChangeState(std::string_view(state->ID()));
    else
        Debug::LogWarning("[Actor] state machine exists but not default state is specified");
    Ovistat::CloseTimerContext(context);
}

void Actor::OnDestroy() {
    // The actor owns its live tags and its cloned machine; a shared machine only loses our listener.
    ReleaseStateMachine();
    // Destroys the live container without a successor. A later GetTagContainer call would make a
    // new one, which this method would no longer clear away.
    SetLiveTags(nullptr);
}

} // namespace Veltra
