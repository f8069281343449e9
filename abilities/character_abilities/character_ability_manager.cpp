/*
 * Keeps an actor's abilities from grant to retirement. A grant is stored under the id read from
 * the template's authored copy; activation looks it up, checks the cooldown, picks or makes an
 * instance according to the instance type, and starts it. The instance goes into _activeAbilities,
 * the list that cancelling and the active counts walk, and OnUpdate later destroys or deactivates
 * what has stopped running. InstancedPerObject copies stay in this manager's pool, while
 * NonInstanced copies sit in run-wide state that other managers use too. Instances are held
 * weakly, so code that reads them must allow for one that is gone.
 */
#include "abilities/character_abilities/character_ability_manager.h"

#include "core/tags/tag.h"
#include "core/tags/tag_container.h"
#include "core/time/time_utils.h"
#include "engine/assets/object_template.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <algorithm>

namespace Veltra {

namespace {

// The shared copies of NonInstanced abilities, one per id for the engine run.
struct SharedAbilityInstances {
    // Weak, so an entry whose copy was destroyed reads as none and the next grant of that id fills
    // it again.
    std::unordered_map<std::string, Engine::Weak<CharacterAbility>> byId;
};

// False for a missing ability and for one without a tag container, so callers can pass a lookup
// result straight in.
bool HasTag(CharacterAbility* ability, const Tags::Tag* tag) {
    const Tags::TagContainer* tags = ability ? ability->GetTagContainer() : nullptr;
    return tags && tags->HasTag(tag, Tags::TagComparisonOperation::Match);
}

} // namespace

// Lifecycle

void CharacterAbilityManager::OnCreate() {
    // Definitions left empty in the editor list are skipped. If two definitions share an id, the
    // later one's data wins.
    for (const Engine::Weak<CharacterAbilityDefinition>& definition : _defaultAbilities)
        if (definition) GiveAbility(definition->CreateAbilityData());
}

void CharacterAbilityManager::OnUpdate() {
    // An ability that ended or was cancelled since the last update stays in _activeAbilities, and
    // in the active counts, until this call.
    RetireFinishedAbilities();
    CountDownCooldowns();
}

void CharacterAbilityManager::RetireFinishedAbilities() {
    // Drops entries whose instance is gone and those no longer running, which covers finished,
    // cancelled and refused activations alike. A copy made for one execution is destroyed; pooled
    // and shared copies are deactivated for reuse. Nothing called from the predicate may activate
    // an ability on this manager, because erase_if is still walking the list.
    std::erase_if(_activeAbilities, [](const Engine::Weak<CharacterAbility>& entry) {
        CharacterAbility* ability = entry.Get();
        if (!ability) return true;
        if (ability->IsRunning()) return false;
        if (ability->InstanceType() == CharacterAbilityInstanceType::InstancedPerExecution)
            Engine::Object::Destroy(ability->GetGameObject());
        else
            ability->GetGameObject()->SetActive(false);
        return true;
    });
}

void CharacterAbilityManager::CountDownCooldowns() {
    if (_abilityCooldowns.empty()) return;
    // One delta is read for all entries, on the manager's own time channel. With 0.5 seconds left
    // and a delta of 0.2, an entry goes to 0.3, then 0.1, and is erased on the third update.
    const float delta = TimeUtils::GetDeltaTime(timeScaleType);
    std::erase_if(_abilityCooldowns, [delta](CharacterAbilityCooldown& entry) {
        entry.cooldownTime -= delta;
        return entry.cooldownTime <= 0;
    });
}

// Grants

CharacterAbility* CharacterAbilityManager::MakeIdleCopy(Engine::ObjectTemplate* abilityTemplate) const {
    Engine::InstantiateOptions options;
    // The copy must wait inactive; TryActivateAbility switches its object on just before starting
    // it.
    options.active = false;
    Engine::GameObject* made = Engine::Instantiate(abilityTemplate, options);
    if (!made) return nullptr;
    // For an owner named "Cow" and a template named "Milk" the copy is called "[Cow]Milk". The
    // template's name is read here, so callers must pass a template that exists.
    made->SetName("[" + GetGameObject()->GetName() + "]" + abilityTemplate->GetName());
    return made->GetComponent<CharacterAbility>();
}

void CharacterAbilityManager::GiveAbility(const CharacterAbilityData& abilityData) {
    Engine::ObjectTemplate* abilityTemplate = abilityData.abilityTemplate.Get();
    // The id and instance type come from the authored copy, so no instance has to be made just to
    // learn the key.
    const CharacterAbility* authored = CharacterAbility::OfTemplate(abilityTemplate);
    if (!authored) {
        Engine::Debug::LogWarning(Engine::format("[CharacterAbilityManager] {} was given no ability template",
                                                 GetGameObject()->GetName()));
        return;
    }
    // Refers to the authored copy's own string, which is kept for the engine run, so changes to
    // the grant list do not disturb it.
    const std::string& id = authored->ID();
    auto granted = std::find_if(_grantedAbilities.begin(), _grantedAbilities.end(),
                                [&id](const auto& entry) { return entry.first == id; });
    if (granted != _grantedAbilities.end())
        granted->second = abilityData;
    else
        _grantedAbilities.emplace_back(id, abilityData);

    // The grant is already recorded at this point; what follows prepares instances and cannot undo
    // it.
    switch (authored->InstanceType()) {
    case CharacterAbilityInstanceType::InstancedPerObject: {
        // The copy is made at the first run: most actors on a farm are never asked for theirs.
        // One that was made and is gone is made again now, as a grant always did.
        auto pooled = _abilityInstancePool.find(id);
        if (pooled != _abilityInstancePool.end() && !pooled->second)
            if (CharacterAbility* copy = MakeIdleCopy(abilityTemplate)) pooled->second = copy;
        break;
    }
    case CharacterAbilityInstanceType::NonInstanced: {
        // Built at grant time because activation looks the shared copy up but does not make one.
        // If a live copy exists, whichever manager caused it, it is kept, so its name shows the
        // owner whose grant made it and not each user.
        Engine::Weak<CharacterAbility>& shared = Engine::Runtime::RunState<SharedAbilityInstances>().byId[id];
        if (!shared) shared = MakeIdleCopy(abilityTemplate);
        break;
    }
    case CharacterAbilityInstanceType::InstancedPerExecution: break;
    }
}

void CharacterAbilityManager::GiveAbility(Engine::ObjectTemplate* abilityTemplate) {
    const CharacterAbility* authored = CharacterAbility::OfTemplate(abilityTemplate);
    // The ability id doubles as the display name, and there are no key values. Without an authored
    // ability the id is empty, but the other overload then warns and returns before using it.
    GiveAbility(CharacterAbilityData{authored ? authored->ID() : std::string(), abilityTemplate, nullptr});
}

void CharacterAbilityManager::RemoveAbility(std::string_view id, bool cancelRunningAbilities) {
    // The cancel result is not looked at: an ability that refuses to be cancelled keeps running
    // while its grant goes. A cooldown on the id is not cleared either, so it still applies if the
    // ability is granted again.
    if (cancelRunningAbilities) CancelAbility(id, nullptr);
    std::erase_if(_grantedAbilities, [id](const auto& entry) { return entry.first == id; });
}

void CharacterAbilityManager::RemoveAbility(const CharacterAbility* ability, bool cancelRunningAbilities) {
    if (ability) RemoveAbility(ability->ID(), cancelRunningAbilities);
}

// The pointer refers into _grantedAbilities, so it must not be kept across a call that grants or
// removes an ability.
const CharacterAbilityData* CharacterAbilityManager::FindGrant(std::string_view id) const {
    for (const auto& [grantedId, data] : _grantedAbilities)
        if (grantedId == id) return &data;
    return nullptr;
}

bool CharacterAbilityManager::HasAbility(std::string_view id) const { return FindGrant(id) != nullptr; }

bool CharacterAbilityManager::TryGetGivenAbility(std::string_view id, CharacterAbilityData& abilityData) const {
    const CharacterAbilityData* found = FindGrant(id);
    // When the id is not granted, abilityData keeps whatever the caller had in it.
    if (found) abilityData = *found;
    return found != nullptr;
}

int CharacterAbilityManager::GetAllGivenAbilities(std::vector<CharacterAbilityData>& list) const {
    for (const auto& entry : _grantedAbilities) list.push_back(entry.second);
    return static_cast<int>(_grantedAbilities.size());
}

int CharacterAbilityManager::GetAllGivenAbilitiesWithTag(std::vector<CharacterAbilityData>& list,
                                                         const Tags::Tag* tag) const {
    int added = 0;
    for (const auto& entry : _grantedAbilities)
        if (HasTag(CharacterAbility::OfTemplate(entry.second.abilityTemplate.Get()), tag)) {
            list.push_back(entry.second);
            ++added;
        }
    return added;
}

// Activation

CharacterAbilityRunResult CharacterAbilityManager::TryActivateAbility(std::string_view id) {
    return TryActivateAbility(id, CharacterAbilityArgs{});
}

// Checks run in a fixed order: grant, cooldown, instance, then the ability's own refusal. The
// first that fails decides the return code, so an id that is both ungranted and cooling down
// reports NotGranted.
CharacterAbilityRunResult CharacterAbilityManager::TryActivateAbility(std::string_view id,
                                                                      const CharacterAbilityArgs& args) {
    // Starts out as NotGranted, which is why the missing-grant branch can return it unchanged.
    CharacterAbilityRunResult result;
    const CharacterAbilityData* grant = FindGrant(id);
    if (!grant) {
        Engine::Debug::LogWarning("Granted abilities for " + GetGameObject()->GetName() +
                                  " did not have ability with id " + std::string(id) + ".");
        return result;
    }
    if (IsCoolingDown(id)) {
        result.returnCode = CharacterAbilityReturnCode::OnCooldown;
        return result;
    }
    // Taken out of the grant before any instance is made or started, so the grant pointer is not
    // needed once other code may change the list.
    Engine::ObjectTemplate* abilityTemplate = grant->abilityTemplate.Get();
    const CharacterAbility* authored = CharacterAbility::OfTemplate(abilityTemplate);
    // A template that is gone is treated as NonInstanced: a shared copy under this id can still be
    // used, otherwise the result is InstanceNotFound.
    result.instanceType = authored ? authored->InstanceType() : CharacterAbilityInstanceType::NonInstanced;

    CharacterAbility* instance = nullptr;
    switch (result.instanceType) {
    case CharacterAbilityInstanceType::InstancedPerExecution:
        // Each activation gets its own copy, so several runs of one id can overlap and this branch
        // does not report AlreadyRunning.
        if (Engine::GameObject* made = abilityTemplate ? Engine::Instantiate(abilityTemplate) : nullptr)
            instance = made->GetComponent<CharacterAbility>();
        break;
    case CharacterAbilityInstanceType::InstancedPerObject: {
        auto pooled = _abilityInstancePool.find(id);
        // The first activation makes the pooled copy. Only a missing entry is filled here: if the
        // entry exists but its copy is gone, the result is InstanceNotFound until the ability is
        // granted again.
        if (pooled == _abilityInstancePool.end()) {
            CharacterAbility* copy = abilityTemplate ? MakeIdleCopy(abilityTemplate) : nullptr;
            pooled = _abilityInstancePool.emplace(std::string(id), copy).first;
        }
        instance = pooled->second.Get();
        // The caller gets the running copy back with the code. Returning here also avoids a second
        // entry in _activeAbilities for the same run.
        if (instance && instance->IsRunning()) {
            result.returnCode = CharacterAbilityReturnCode::AlreadyRunning;
            result.ability = instance;
            return result;
        }
        // Retirement leaves the copy inactive, and no routine can run on an inactive object, so it
        // must be switched on before the start.
        if (instance) instance->GetGameObject()->SetActive(true);
        break;
    }
    case CharacterAbilityInstanceType::NonInstanced: {
        auto& shared = Engine::Runtime::RunState<SharedAbilityInstances>().byId;
        // This map has no transparent hash, unlike the instance pool, so the id has to be turned
        // into a std::string for the lookup.
        auto found = shared.find(std::string(id));
        instance = found != shared.end() ? found->second.Get() : nullptr;
        if (instance) instance->GetGameObject()->SetActive(true);
        break;
    }
    }
    if (!instance) {
        result.returnCode = CharacterAbilityReturnCode::InstanceNotFound;
        return result;
    }
    // Listed before it is started, so that an instance that refuses to start is also cleaned up by
    // the next RetireFinishedAbilities, and a cancel made during the start can find it.
    _activeAbilities.emplace_back(instance);
    result.ability = instance;
    result.returnCode = instance->TryActivateAbility(this, args) ? CharacterAbilityReturnCode::Success
                                                                 : CharacterAbilityReturnCode::ActivationFailed;
    return result;
}

// Cancelling

void CharacterAbilityManager::CancelAbility(std::string_view id, const Tags::Tag* tag) {
    // Cancelling may end abilities that start others: walk a copy.
    const std::vector<Engine::Weak<CharacterAbility>> active = _activeAbilities;
    // Compares the ability's id, so with several overlapping copies of one id each of them is
    // cancelled. Cancelled entries stay listed until the next update retires them.
    for (const Engine::Weak<CharacterAbility>& entry : active)
        if (CharacterAbility* ability = entry.Get(); ability && ability->ID() == id && (!tag || HasTag(ability, tag)))
            ability->TryCancelAbility();
}

void CharacterAbilityManager::CancelAbilityWithInstanceID(std::string_view id, const Tags::Tag* tag) {
    const std::vector<Engine::Weak<CharacterAbility>> active = _activeAbilities;
    // An activation that gave no instance id runs under the ability's own id, so passing that id
    // here reaches those runs but not the ones that were named.
    for (const Engine::Weak<CharacterAbility>& entry : active)
        if (CharacterAbility* ability = entry.Get();
            ability && ability->InstanceID() == id && (!tag || HasTag(ability, tag)))
            ability->TryCancelAbility();
}

void CharacterAbilityManager::CancelAbilitiesWithTag(const Tags::Tag* tag) {
    const std::vector<Engine::Weak<CharacterAbility>> active = _activeAbilities;
    for (const Engine::Weak<CharacterAbility>& entry : active)
        if (CharacterAbility* ability = entry.Get(); ability && HasTag(ability, tag)) ability->TryCancelAbility();
}

// Queries

int CharacterAbilityManager::GetAbilityActiveCount() const {
    // Counts instances that still exist without asking IsRunning, so one that has just ended is
    // included until it is retired.
    return static_cast<int>(std::count_if(_activeAbilities.begin(), _activeAbilities.end(),
                                          [](const Engine::Weak<CharacterAbility>& entry) { return entry; }));
}

int CharacterAbilityManager::GetAbilityActiveCount(std::string_view id) const {
    return static_cast<int>(std::count_if(_activeAbilities.begin(), _activeAbilities.end(),
                                          [id](const Engine::Weak<CharacterAbility>& entry) {
                                              return entry && entry->ID() == id;
                                          }));
}

int CharacterAbilityManager::GetAbilityActiveCountWithInstanceID(std::string_view id) const {
    return static_cast<int>(std::count_if(_activeAbilities.begin(), _activeAbilities.end(),
                                          [id](const Engine::Weak<CharacterAbility>& entry) {
                                              return entry && entry->InstanceID() == id;
                                          }));
}

int CharacterAbilityManager::GetAbilityActiveCountWithTag(std::string_view id, const Tags::Tag* tag) const {
    return static_cast<int>(std::count_if(_activeAbilities.begin(), _activeAbilities.end(),
                                          [id, tag](const Engine::Weak<CharacterAbility>& entry) {
                                              return entry && entry->ID() == id && HasTag(entry.Get(), tag);
                                          }));
}

int CharacterAbilityManager::GetAbilityActiveCountWithTag(const Tags::Tag* tag) const {
    return static_cast<int>(std::count_if(_activeAbilities.begin(), _activeAbilities.end(),
                                          [tag](const Engine::Weak<CharacterAbility>& entry) {
                                              return entry && HasTag(entry.Get(), tag);
                                          }));
}

// Cooldowns

void CharacterAbilityManager::UpdateAbilityCooldown(std::string_view id, float cooldown) {
    // A new value replaces the time left instead of adding to it: 2 over a remaining 5 gives 2.
    // This keeps a single entry per id, which GetCooldownTime relies on when it returns the first
    // match.
    for (CharacterAbilityCooldown& entry : _abilityCooldowns)
        if (entry.id == id) {
            entry.cooldownTime = cooldown;
            return;
        }
    _abilityCooldowns.push_back({std::string(id), cooldown});
}

bool CharacterAbilityManager::IsCoolingDown(std::string_view id) const { return GetCooldownTime(id) > 0; }

float CharacterAbilityManager::GetCooldownTime(std::string_view id) const {
    for (const CharacterAbilityCooldown& entry : _abilityCooldowns)
        if (entry.id == id) return entry.cooldownTime;
    // No entry means no cooldown, so IsCoolingDown is false for ids never seen and for those whose
    // time has run out.
    return 0;
}

// Moving grants

void CharacterAbilityManager::RemoveAllAbilitiesWithTag(const Tags::Tag* tag) {
    // Matches are gathered into a separate list first, because RemoveAbility erases from the grant
    // list that the tag search walks.
    std::vector<CharacterAbilityData> tagged;
    const int count = GetAllGivenAbilitiesWithTag(tagged, tag);
    Engine::Debug::Log(
        Engine::format("RemoveAllAbilitiesWithTag removing {} from {}", count, GetGameObject()->GetName()));
    for (const CharacterAbilityData& data : tagged)
        if (const CharacterAbility* authored = CharacterAbility::OfTemplate(data.abilityTemplate.Get()))
            RemoveAbility(authored->ID(), true);
}

void CharacterAbilityManager::GiveAllAbilitiesWithTagFrom(const CharacterAbilityManager* otherAbilityManager,
                                                          const Tags::Tag* tag) {
    if (!otherAbilityManager) return;
    std::vector<CharacterAbilityData> tagged;
    const int count = otherAbilityManager->GetAllGivenAbilitiesWithTag(tagged, tag);
    Engine::Debug::Log(Engine::format("GiveAllAbilitiesWithTagFrom adding {} from {} to {}", count,
                                      otherAbilityManager->GetGameObject()->GetName(), GetGameObject()->GetName()));
    // The other manager keeps its grants. Each template goes through the normal grant path here,
    // so an id this manager already has is replaced and the display name becomes the ability id.
    for (const CharacterAbilityData& data : tagged) GiveAbility(data.abilityTemplate.Get());
}

} // namespace Veltra
