/*
 * Wires a save manager, settings, an actor factory and a farm object to one set of collections.
 * Build makes the assets first, then registers the game-mode template under kGameModeKey, and last
 * creates the objects, whose settings name the template by that key. Storage and AreaChunk then
 * look into the active save slot, so they need a world that came from Build.
 */
#pragma once

// A play area as a farm scene carries it, for tests and benchmarks: the area with its factory,
// the save manager with slot 0 active, game settings naming a default game-mode template (a
// MenuGameMode pausable by loading and saving), and a SaveGame beside the area.

#include "actors/factories/actor_factory_collection.h"
#include "flow/areas/area_collection.h"
#include "flow/game_modes/game_mode_collection.h"
#include "engine/assets/addressables.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "flow/areas/play_area.h"
#include "flow/loading/loading_command.h"
#include "flow/save/save_game.h"
#include "flow/save/save_manager.h"
#include "flow/settings/game_settings.h"
#include "tests/support/actor_world.h"
#include "tests/support/game_mode_world.h"

namespace Farmyard::Testing {

// A command that only carries the options an area reads.
class AreaOptionsCommand : public Veltra::Loading::LoadingCommand {
public:
    // The flag belongs to the base command. Load resolves at once, so nothing that awaits this
    // command is held up.
    explicit AreaOptionsCommand(bool fromSlot = true) { loadFromSaveSlot = fromSlot; }
    Engine::Promise<void> Load(Engine::Component*) override { return Resolved(); }
};

struct PlayAreaWorld {
    static constexpr const char* kGameModeKey = "templates/test_game_mode";

    GameModeWorld modes;
    Veltra::GameModeCollection* gameModes = nullptr;
    Veltra::AreaCollection* areas = nullptr;
    Veltra::ActorFactoryCollection* factories = nullptr;
    Veltra::SaveManager* saveManager = nullptr;
    Veltra::GameSettings* settings = nullptr;
    Veltra::AddressableActorFactory* factory = nullptr;
    Veltra::PlayArea* area = nullptr;
    Veltra::SaveGame* saver = nullptr;

    static PlayAreaWorld Build() {
        PlayAreaWorld world;
        world.modes = GameModeWorld::Build();
        world.gameModes = Engine::Assets::Create<Veltra::GameModeCollection>("GameModes");
        world.areas = Engine::Assets::Create<Veltra::AreaCollection>("Areas");
        world.factories = Engine::Assets::Create<Veltra::ActorFactoryCollection>("Factories");
        // The lambda below may run after Build has returned, so it captures copies of these
        // pointers instead of a reference to the local world. The copied modes still points at the
        // same counts, so kinds counted later through the world reach modes made from the
        // template.
        GameModeWorld modes = world.modes;
        Veltra::GameModeCollection* gameModes = world.gameModes;
        Engine::Addressables::RegisterAsset(kGameModeKey,
                                            Engine::ObjectTemplate::Create("GameMode", [modes, gameModes](Engine::GameObject& root) {
                                                auto* mode = root.AddComponent<Veltra::MenuGameMode>();
                                                mode->_pausableTags = modes.pausable;
                                                mode->_loadingTag = modes.loadingTag;
                                                mode->_inventoryTemplate = modes.counts;
                                                // MakeMode leaves this field alone; only modes made
                                                // from the template get the collection.
                                                mode->_collection = gameModes;
                                            }));
        // Open to the end of Build, so every component below gets its fields inside the scope.
        Engine::BuildScope building;
        world.saveManager = Engine::GameObject::Create("SaveManager")->AddComponent<Veltra::SaveManager>();
        // Storage() goes through ActiveSlot(), so a slot has to be active before a test asks for
        // it.
        world.saveManager->SetActiveSlot(0);
        world.settings = Engine::GameObject::Create("GameSettings")->AddComponent<Veltra::GameSettings>();
        // The key must stay the one registered above, or the reference no longer leads to the
        // template.
        world.settings->defaultGameMode = Engine::AssetReference("0c5e2f1a-9b7d-4c3e-8a6f-1d2b3c4e5f60", kGameModeKey);
        world.factory = Engine::GameObject::Create("Factory")->AddComponent<Veltra::AddressableActorFactory>();
        world.factory->_collection = world.factories;
        Engine::GameObject* root = Engine::GameObject::Create("Farm");
        world.area = root->AddComponent<Veltra::PlayArea>();
        // Build registers an asset only for the game mode, so this names a scene without supplying
        // one.
        world.area->_rootScene = Engine::AssetReference("6b1f0c2e-7d3a-4e59-9a8b-3c2d1e0f9a7b", "scenes/test_farm");
        world.area->_actorFactories = world.factories;
        world.area->_collection = world.areas;
        world.saver = root->AddComponent<Veltra::SaveGame>();
        // The same collections that the area and the template's modes are given, so saver, area
        // and modes share one list of each.
        world.saver->_areas = world.areas;
        world.saver->_gameModes = world.gameModes;
        world.saver->_savingTag = world.modes.savingTag;
        return world;
    }

    Veltra::StorageContainer& Storage() const { return *saveManager->ActiveSlot()->Storage(); }
    // Looks in whichever slot is active at the call, so switching slots changes where the chunk
    // comes from.
    std::shared_ptr<Veltra::StorageChunk> AreaChunk() const { return area->GetStorageChunk(Storage()); }
};

} // namespace Farmyard::Testing
