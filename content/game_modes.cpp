/*
 * Registers what a game mode needs, above all the template its persistent object is built from,
 * and makes the settings and save components that go with it. The mode is found by key:
 * RegisterGameModes files the template under kGameMode and AreaSettings names the same reference.
 * The collections are found by name instead, so RegisterGameModes has to run before AddSaveGame.
 */
#include "content/game_modes.h"

#include "content/actor_building.h"
#include "content/picnic_basket.h"
#include "content/player_controller.h"

#include "actors/actor_template.h"
#include "core/tags/tag.h"
#include "core/tags/tag_container.h"
#include "engine/assets/addressables.h"
#include "engine/assets/game_event.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "flow/areas/area_collection.h"
#include "flow/game_modes/game_mode_collection.h"
#include "flow/game_modes/inventory_counter_template.h"
#include "flow/game_modes/menu_game_mode.h"
#include "flow/save/save_game.h"
#include "flow/settings/game_settings.h"
#include "items/achievements/achievement_pool.h"

#include <vector>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

// Fixed once, like every asset reference the save may come to name.
const AssetReference kGameMode{"8e1d6c4b-3a2f-4e90-b7c5-9d0a1b2c3d4e", "templates/game_mode"};
const char* const kLoadingTag = "Pause.Loading";
const char* const kSavingTag = "Pause.Saving";

// What the child can count into the inventory, each with its bounds.
struct Counted {
    // Matches the inventoryID of a product's kind, such as apple_juice in food_machine.cpp; row
    // and product meet through this string.
    const char* id;
    const char* name;
    // The count starts at the default and has the other two as its bounds: carrots start at 3, the
    // other rows at 0, within 0 to 99.
    std::int32_t defaultValue, minValue, maxValue;
};
constexpr Counted kCounted[] = {
    {"egg", "Egg", 0, 0, 99},
    {"milk", "Milk", 0, 0, 99},
    {"carrot", "Carrot", 3, 0, 99},
    {"apple", "Apple", 0, 0, 99},
    {"plate", "Plate", 0, 0, 99},
    {"pear", "Pear", 0, 0, 99},
    {"apple_juice", "Apple juice", 0, 0, 99},
    {"fruit_salad", "Fruit salad", 0, 0, 99},
};

} // namespace

void RegisterGameModes() {
    Tags::Tag* loading = Tags::Tag::CreateTag(kLoadingTag);
    Tags::Tag* saving = Tags::Tag::CreateTag(kSavingTag);
    auto* pausable = Assets::Create<Tags::TagContainer>("PausableTags", std::vector<Tags::Tag*>{loading, saving});
    auto* counts = Assets::Create<InventoryCounterTemplate>("InventoryCounts");
    // An event under this name may exist already. It is reused, because a second one would part
    // those who raise it from those who listen.
    Weak<StringGameEvent> countChanged = Assets::Find<StringGameEvent>(kInventoryCountChanged);
    if (!countChanged) countChanged = Assets::Create<StringGameEvent>(kInventoryCountChanged);
    for (const Counted& counted : kCounted) {
        // These kinds serve the counting and carry the plain name, Apple juice for example, while
        // KindOf names its own AppleJuiceTemplate. Nothing checks for an existing one, so the
        // names in kCounted have to differ from each other.
        auto* kind = Assets::Create<ActorTemplate>(counted.name);
        kind->displayName = counted.name;
        kind->inventoryID = std::string(counted.id);
        counts->stats.push_back({kind, counted.defaultValue, counted.minValue, counted.maxValue});
    }
    // The farm's things made it with their own assets already.
    if (!Assets::Find<AreaCollection>(kAreas)) Assets::Create<AreaCollection>(kAreas);
    auto* modes = Assets::Create<GameModeCollection>(kGameModes);
    Weak<Tags::Tag> loadingTag = loading;
    // The builder keeps copies of the pointers, not of the assets, so the collection, the tags and
    // the counts have to live as long as the template is used.
    Addressables::RegisterAsset(kGameMode.runtimeKey, ObjectTemplate::Create("GameMode", [=](GameObject& root) {
                                    auto* mode = root.AddComponent<MenuGameMode>();
                                    mode->_collection = modes;
                                    mode->_pausableTags = pausable;
                                    mode->_loadingTag = loadingTag;
                                    mode->_inventoryTemplate = counts;
                                    mode->_onInventoryCountChanged = countChanged;
                                    // Looked up while the object is being built, so what counts is
                                    // whether the pool exists at that moment.
                                    mode->_achievements = Assets::Find<AchievementPool>("AchievementPool");
                                    mode->_defaultPlayerController = PlayerControllerTemplate();
                                    CountDropsInTheBasket(root);
                                }));
}

GameSettings* AreaSettings() {
    // Each call makes a new object, so a scene should ask once.
    auto* settings = GameObject::Create("GameSettings")->AddComponent<GameSettings>();
    settings->defaultGameMode = kGameMode;
    return settings;
}

SaveGame* AddSaveGame(GameObject* object) {
    auto* saveGame = object->AddComponent<SaveGame>();
    saveGame->_areas = Assets::Find<AreaCollection>(kAreas);
    // The same collection the mode holds as its own, so saving and playing work on one list.
    saveGame->_gameModes = Assets::Find<GameModeCollection>(kGameModes);
    saveGame->_savingTag = Assets::Find<Tags::Tag>("Saving");
    return saveGame;
}

} // namespace Farmyard::Content
