#pragma once

// The abilities of one actor: granted by id, activated with a return code, retired once their
// routine has ended (at the manager's next frame), cancelled by id, instance id or tag.

#include "abilities/character_abilities/character_ability.h"
#include "core/time/time_scale_type.h"
#include "engine/core/component.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Veltra {

namespace Tags {
class Tag;
}

class CharacterAbilityManager : public Engine::Component {
public:
    // Set in the editor; granted at creation, in order.
    std::vector<Engine::Weak<CharacterAbilityDefinition>> _defaultAbilities;
    // The channel that counts cooldowns down.
    TimeScaleType timeScaleType = TimeScaleType::Player;

    const std::vector<Engine::Weak<CharacterAbilityDefinition>>& DefaultAbilities() const { return _defaultAbilities; }

    // A later grant of the same id replaces the earlier one.
    void GiveAbility(const CharacterAbilityData& abilityData);
    void GiveAbility(Engine::ObjectTemplate* abilityTemplate);
    // Instances already made stay where they are.
    void RemoveAbility(std::string_view id, bool cancelRunningAbilities);
    void RemoveAbility(const CharacterAbility* ability, bool cancelRunningAbilities);
    bool HasAbility(std::string_view id) const;
    bool TryGetGivenAbility(std::string_view id, CharacterAbilityData& abilityData) const;
    // Append and return how many were appended.
    int GetAllGivenAbilities(std::vector<CharacterAbilityData>& list) const;
    int GetAllGivenAbilitiesWithTag(std::vector<CharacterAbilityData>& list, const Tags::Tag* tag) const;

    CharacterAbilityRunResult TryActivateAbility(std::string_view id);
    CharacterAbilityRunResult TryActivateAbility(std::string_view id, const CharacterAbilityArgs& args);

    // `tag` none: any tags.
    void CancelAbility(std::string_view id, const Tags::Tag* tag = nullptr);
    void CancelAbilityWithInstanceID(std::string_view id, const Tags::Tag* tag = nullptr);
    void CancelAbilitiesWithTag(const Tags::Tag* tag);

    bool IsAbilityActive() const { return GetAbilityActiveCount() > 0; }
    int GetAbilityActiveCount() const;
    bool IsAbilityActive(std::string_view id) const { return GetAbilityActiveCount(id) > 0; }
    int GetAbilityActiveCount(std::string_view id) const;
    bool IsAbilityWithInstanceIDActive(std::string_view id) const { return GetAbilityActiveCountWithInstanceID(id) > 0; }
    int GetAbilityActiveCountWithInstanceID(std::string_view id) const;
    bool IsAbilityWithTagActive(std::string_view id, const Tags::Tag* tag) const {
        return GetAbilityActiveCountWithTag(id, tag) > 0;
    }
    int GetAbilityActiveCountWithTag(std::string_view id, const Tags::Tag* tag) const;
    int GetAbilityActiveCountWithTag(const Tags::Tag* tag) const;

    // Seconds.
    void UpdateAbilityCooldown(std::string_view id, float cooldown);
    bool IsCoolingDown(std::string_view id) const;
    float GetCooldownTime(std::string_view id) const;
    void ClearAbilityCooldowns() { _abilityCooldowns.clear(); }

    void RemoveAllAbilitiesWithTag(const Tags::Tag* tag);
    // Grants the templates only: display names and key values stay behind.
    void GiveAllAbilitiesWithTagFrom(const CharacterAbilityManager* otherAbilityManager, const Tags::Tag* tag);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    struct IdHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
    };
    template <typename V> using ById = std::unordered_map<std::string, V, IdHash, std::equal_to<>>;

    // A deactivated copy named after this manager's object, without a parent.
    CharacterAbility* MakeIdleCopy(Engine::ObjectTemplate* abilityTemplate) const;
    const CharacterAbilityData* FindGrant(std::string_view id) const;
    void RetireFinishedAbilities();
    void CountDownCooldowns();

    // In grant order; a new grant of an id keeps its place.
    std::vector<std::pair<std::string, CharacterAbilityData>> _grantedAbilities;
    ById<Engine::Weak<CharacterAbility>> _abilityInstancePool;
    std::vector<Engine::Weak<CharacterAbility>> _activeAbilities;
    std::vector<CharacterAbilityCooldown> _abilityCooldowns;
};

} // namespace Veltra
