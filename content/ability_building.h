#pragma once

// How content gives actors abilities: a definition whose template makes one ability of kind A,
// made once per id, and the actor's ability manager that holds what it was given.
//
//     GiveAbility(sickle, AbilityDefinition<HarvestAbility>("harvest", kDraggingAbilityTag, [](auto&) {}));

#include "abilities/character_abilities/character_ability.h"
#include "abilities/character_abilities/character_ability_manager.h"
#include "actors/base_2d_actor.h"
#include "core/tags/tag.h"
#include "core/tags/tag_container.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"

#include <string>
#include <vector>

namespace Farmyard::Content {

// The definition "<id>.ability": an ability with `id`, instanced per owner, tagged with `tag`
// (none when empty), then dressed by `dress`. A second call with the id returns the first one.
template <typename A, typename Dress>
Veltra::CharacterAbilityDefinition* AbilityDefinition(const char* id, const char* tag, Dress dress) {
    using namespace Engine;
    const std::string name = std::string(id) + ".ability";
    if (auto* known = Assets::Find<Veltra::CharacterAbilityDefinition>(name)) return known;
    Weak<Veltra::Tags::TagContainer> tags;
    if (tag && *tag) {
        const std::string tagsName = std::string(tag) + ".Abilities";
        tags = Assets::Find<Veltra::Tags::TagContainer>(tagsName);
        if (!tags)
            tags = Assets::Create<Veltra::Tags::TagContainer>(tagsName, std::vector<Veltra::Tags::Tag*>{Veltra::Tags::Tag::CreateTag(tag)});
    }
    auto* definition = Assets::Create<Veltra::CharacterAbilityDefinition>(name);
    definition->abilityTemplate = ObjectTemplate::Create(name, [id = std::string(id), tags, dress](GameObject& root) {
        auto* ability = root.AddComponent<A>();
        ability->_id = id;
        ability->_tagContainer = tags;
        ability->_instanceType = Veltra::CharacterAbilityInstanceType::InstancedPerObject;
        dress(*ability);
    });
    return definition;
}

// Grants the definition through the actor's ability manager, made when it has none.
void GiveAbility(Veltra::Base2DActor* actor, Veltra::CharacterAbilityDefinition* definition);

} // namespace Farmyard::Content
