#pragma once

// The 2D actors' side view with what the filled trays need: a save manager with slot 0 active,
// a character library, an actor factory and its templates in the catalogue (a character body
// that takes its looks from its id, a body whose load is refused, an apple), a tray of type T
// whose area is x -4..4, y 2..4, and a way to run a tray routine on the area to its end.

#include "actors/characters/character_data.h"
#include "actors/characters/character_data_library.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/factories/actor_factory_collection.h"
#include "actors/factories/addressable_actor_factory.h"
#include "core/id/unique_id.h"
#include "engine/assets/object_template.h"
#include "engine/physics/collider_2d.h"
#include "flow/save/save_manager.h"
#include "flow/save/save_slot.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/actors/actor_2d_world.h"
#include "ui/selection/object_selection.h"

#include <string>
#include <vector>

namespace Farmyard::Testing {

// A body whose every load is refused, as one would be whose data cannot be read.
class RefusingCharacter : public Veltra::Draggable2DCharacter {
public:
    Engine::Promise<void> Load(std::shared_ptr<Veltra::StorageChunk>, Engine::Component*, Quillfen::OvistatContext) override {
        Engine::Promise<void> refused;
        refused.Reject("the body refused its data");
        return refused;
    }
};

template <typename T> class TrayWorld : public Actor2DWorld {
protected:
    static constexpr const char* kBody = "bodies/villager";
    static constexpr const char* kRefusingBody = "bodies/refusing";
    static constexpr const char* kApple = "actors/apple";

    TrayWorld() {
        saveManager = Engine::GameObject::Create("SaveManager")->AddComponent<Veltra::SaveManager>();
        saveManager->SetActiveSlot(0);
        library = Engine::Assets::Create<Veltra::CharacterDataLibrary>("TrayLibrary");
        for (auto [id, custom] : {std::pair{"a", false}, std::pair{"b", false}, std::pair{"c", false},
                                  std::pair{"made", true}, std::pair{"unmade", true}, std::pair{"away", false}}) {
            auto* data = Engine::Assets::Create<Veltra::CharacterData>(id);
            data->id = std::string(id);
            data->isCustom = custom;
            library->characters.emplace_back(data);
        }
        factories = Engine::Assets::Create<Veltra::ActorFactoryCollection>("TrayFactories");
        {
            Engine::BuildScope build;
            factory = Engine::GameObject::Create("Factory")->AddComponent<Veltra::AddressableActorFactory>();
            factory->_collection = factories;
        }
        area->_actorFactories = factories;
        area->_rootScene = Engine::AssetReference("5d1e-tray-area", "scenes/tray_area");
        Veltra::ActorTemplate* bodyKind = Kind("body");
        bodyKind->addressableLocation = kBody;
        Veltra::AddressableActorFactory::RegisterTemplate(
            kBody, Engine::ObjectTemplate::Create("Body", [this, bodyKind](Engine::GameObject& root) {
                Dress<Veltra::Draggable2DCharacter>(root, bodyKind, {0.8f, 1.6f})->_characterLibrary = library;
            }));
        Veltra::AddressableActorFactory::RegisterTemplate(
            kRefusingBody, Engine::ObjectTemplate::Create("RefusingBody", [this, bodyKind](Engine::GameObject& root) {
                Dress<RefusingCharacter>(root, bodyKind, {0.8f, 1.6f})->_characterLibrary = library;
            }));
        Veltra::ActorTemplate* appleKind = Kind("apple");
        appleKind->addressableLocation = kApple;
        Veltra::AddressableActorFactory::RegisterTemplate(
            kApple, Engine::ObjectTemplate::Create("Apple", [this, appleKind](Engine::GameObject& root) {
                Dress<Veltra::Draggable2DObject>(root, appleKind, {0.5f, 0.5f});
            }));

        Engine::GameObject* hud = Engine::GameObject::Create("Tray");
        hud->GetTransform()->SetPosition({-3, 3, 0});
        auto* box = hud->AddComponent<Engine::BoxCollider2D>();
        box->SetSize({8, 2});
        box->SetOffset({3, 0});
        box->SetIsTrigger(true);
        Engine::GameObject* content = Engine::GameObject::Create("CharacterParent", hud->GetTransform());
        tray = hud->AddComponent<T>();
        tray->_contentParent = content->GetTransform();
        tray->_dragCollider = box;
        tray->_areas = areas;
        tray->_spacing = 1.5f;
        tray->_width = 0;
        tray->_maxPos = 0;
        Ground(-6, 6, -3);
        runtime.StepFrames(2);
    }

    Veltra::StorageContainer& Storage() { return *saveManager->ActiveSlot()->Storage(); }
    Veltra::StorageChunk& Chunk(const std::string& id) { return *Storage().GetChunk(id); }

    // Runs the routine on the area, as the play area does, until it has ended.
    void Run(Engine::Routine routine, int maxFrames = 300) {
        Engine::RoutineHandle running = Engine::StartRoutine(area, std::move(routine));
        for (int i = 0; i < maxFrames && running.IsRunning(); ++i) runtime.Step();
        EXPECT_FALSE(running.IsRunning()) << "the routine did not end";
        runtime.Step();
    }
    void Fill() { Run(tray->Initialize(saveManager->ActiveSlot(), area)); }
    void Save() { Run(tray->SaveRoutine(saveManager->ActiveSlot(), area)); }

    std::vector<std::string> Ids() {
        std::vector<std::string> ids;
        for (const auto& item : tray->TrayItems()) ids.push_back(item->ID());
        return ids;
    }

    // A 2D actor dressed on the template's object, with a drag component and a unique id.
    template <typename A> A* Dress(Engine::GameObject& root, Veltra::ActorTemplate* kind, Engine::Vector2 size) {
        root.SetLayer(kPlacementLayer);
        root.AddComponent<Engine::Rigidbody2D>()->SetBodyType(Engine::RigidbodyType2D::Kinematic);
        auto* box = root.AddComponent<Engine::BoxCollider2D>();
        box->SetSize(size);
        box->SetOffset({0, size.y / 2});
        auto* renderer = root.AddComponent<Engine::SpriteRenderer>();
        renderer->SetSprite(Engine::Sprite::Create(nullptr, Engine::Rect(0, 0, size.x * 100, size.y * 100), {0.5f, 0}));
        root.AddComponent<Veltra::ID::UniqueID>()->Randomize();
        root.AddComponent<Hoistel>()->_config = config;
        A* actor = root.AddComponent<A>();
        actor->_areas = areas;
        actor->_draggingActors = dragging;
        actor->_template = kind;
        actor->WireDragEvents(actor->Draggable());
        return actor;
    }

    Veltra::SaveManager* saveManager = nullptr;
    Veltra::CharacterDataLibrary* library = nullptr;
    Veltra::ActorFactoryCollection* factories = nullptr;
    Veltra::AddressableActorFactory* factory = nullptr;
    T* tray = nullptr;
};

} // namespace Farmyard::Testing
