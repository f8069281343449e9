/*
 * Creates tags, a pausable set and an empty counter template as assets, then hangs them on game
 * modes made on request. Build has to come first: a GameModeWorld made by default holds null
 * pointers, and Count writes through counts. The fields are plain pointers, so a copy of the
 * struct shares the same assets, and a kind counted through one copy shows in the others.
 */
#pragma once

// A game mode as content authors it: pausable by the loading and the saving tag, counting the
// kinds of an inventory template.

#include "actors/actor_template.h"
#include "core/tags/tag.h"
#include "core/tags/tag_container.h"
#include "engine/assets/asset.h"
#include "engine/core/game_object.h"
#include "flow/game_modes/inventory_counter_template.h"
#include "flow/game_modes/menu_game_mode.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Farmyard::Testing {

struct GameModeWorld {
    Veltra::Tags::Tag* loadingTag = nullptr;
    Veltra::Tags::Tag* savingTag = nullptr;
    Veltra::Tags::TagContainer* pausable = nullptr;
    Veltra::InventoryCounterTemplate* counts = nullptr;

    static GameModeWorld Build() {
        GameModeWorld world;
        world.loadingTag = Veltra::Tags::Tag::CreateTag("Pause.Loading");
        world.savingTag = Veltra::Tags::Tag::CreateTag("Pause.Saving");
        world.pausable = Engine::Assets::Create<Veltra::Tags::TagContainer>(
            "PausableTags", std::vector<Veltra::Tags::Tag*>{world.loadingTag, world.savingTag});
        world.counts = Engine::Assets::Create<Veltra::InventoryCounterTemplate>("Counts");
        return world;
    }

    // A counted kind with its bounds.
    void Count(std::string_view id, std::int32_t defaultValue, std::int32_t minValue, std::int32_t maxValue) {
        auto* kind = Engine::Assets::Create<Veltra::ActorTemplate>(id);
        kind->displayName = std::string(id);
        kind->inventoryID = std::string(id);
        // The bounds are stored as given, unchecked, and a repeated id adds a second entry.
        counts->stats.push_back({kind, defaultValue, minValue, maxValue});
    }

    template <typename Mode = Veltra::MenuGameMode> Mode* MakeMode(std::string_view name = "GameMode") const {
        // The scope lives until the return, so the component is added and its fields are set
        // inside it. The mode meets savingTag only as a member of pausable.
        Engine::BuildScope building;
        auto* mode = Engine::GameObject::Create(name)->AddComponent<Mode>();
        mode->_pausableTags = pausable;
        mode->_loadingTag = loadingTag;
        mode->_inventoryTemplate = counts;
        return mode;
    }
};

} // namespace Farmyard::Testing
