#pragma once

// A play area's actors for tests and benchmarks: an area with its factory, actor kinds made
// from registered templates, and states and a blackboard that keep data in their chunks.

#include "actors/actor_template.h"
#include "actors/base_2d_actor.h"
#include "actors/factories/addressable_actor_factory.h"
#include "actors/states/actor_state.h"
#include "actors/states/actor_state_machine.h"
#include "actors/factories/actor_factory_collection.h"
#include "core/id/unique_id.h"
#include "core/tags/tag.h"
#include "core/tags/tag_container.h"
#include "engine/assets/addressables.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "flow/areas/area.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_object_blackboard.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Farmyard::Testing {

inline Engine::Promise<void> Resolved() {
    Engine::Promise<void> done;
    done.Resolve();
    return done;
}

// A state that keeps how often the actor ate.
class EatingState : public Engine::AssetType<EatingState, Veltra::ActorState> {
public:
    int meals = 0;

    Engine::Promise<void> Save(std::shared_ptr<Veltra::StorageChunk> chunk, Engine::Component*,
                               Quillfen::OvistatContext) override {
        chunk->SetInt("meals", meals);
        return Resolved();
    }
    Engine::Promise<void> Load(std::shared_ptr<Veltra::StorageChunk> chunk, Engine::Component*,
                               Quillfen::OvistatContext) override {
        meals = chunk->GetInt("meals");
        return Resolved();
    }
};

// Gives `kind` a machine named `machine` of the plain default state "idle" and the storable
// state "eating"; the machine, for more of its own.
inline Veltra::ActorStateMachine* GiveIdleAndEatingStates(Veltra::ActorTemplate& kind, const std::string& machine) {
    auto* idle = Engine::Assets::Create<Veltra::ActorState>("idle");
    idle->SetID("idle");
    auto* eating = Engine::Assets::Create<EatingState>("eating");
    eating->SetID("eating");
    auto* made = Engine::Assets::Create<Veltra::ActorStateMachine>(machine);
    made->SetDefaultStates({idle, eating});
    kind.stateMachine = made;
    kind.defaultState = idle;
    return made;
}

class HungerBlackboard : public Engine::AssetType<HungerBlackboard, Veltra::StorageObjectBlackboard> {
public:
    float hunger = 0;

    Engine::Promise<void> Save(std::shared_ptr<Veltra::StorageChunk> chunk, Engine::Component*,
                               Quillfen::OvistatContext) override {
        chunk->SetFloat("hunger", hunger);
        return Resolved();
    }
    Engine::Promise<void> Load(std::shared_ptr<Veltra::StorageChunk> chunk, Engine::Component*,
                               Quillfen::OvistatContext) override {
        hunger = chunk->GetFloat("hunger");
        return Resolved();
    }
};

// An area whose own initialising, saving and loading do nothing.
class PlainArea : public Veltra::Area {
public:
    Engine::Promise<void> InitializeArea(Veltra::Loading::LoadingCommand*) override { return Resolved(); }
    Engine::Promise<void> LoadFromSaveSlot(Veltra::SaveSlot*) override { return Resolved(); }
    Engine::Promise<void> SaveToSaveSlot(Veltra::SaveSlot*) override { return Resolved(); }
};

// A kind of 2D actor: its template with the tag "Animal.<name>" and a machine with the plain
// default state "idle", the storable state "eating" and a storable blackboard, and the object
// template registered under `key`, which gives every instance a fresh id.
struct ActorKind {
    Veltra::ActorTemplate* kind = nullptr;
    Engine::ObjectTemplate* objectTemplate = nullptr;
    std::string key;

    static ActorKind Make(std::string_view name, std::string key, std::int32_t priority = 0) {
        ActorKind made;
        made.key = std::move(key);
        auto* kind = Engine::Assets::Create<Veltra::ActorTemplate>(name);
        kind->displayName = std::string(name);
        kind->addressableLocation = made.key;
        GiveIdleAndEatingStates(*kind, std::string(name) + "Machine")
            ->SetBlackboard(Engine::Assets::Create<HungerBlackboard>("hunger"));
        kind->tags = Engine::Assets::Create<Veltra::Tags::TagContainer>(
            std::string(name) + "Tags",
            std::vector<Veltra::Tags::Tag*>{Veltra::Tags::Tag::CreateTag("Animal." + std::string(name))});
        made.kind = kind;
        Engine::Weak<Veltra::ActorTemplate> weakKind = kind;
        made.objectTemplate = Engine::ObjectTemplate::Create(name, [weakKind, priority](Engine::GameObject& root) {
            root.AddComponent<Veltra::ID::UniqueID>()->randomizeOnAwake = true;
            auto* actor = root.AddComponent<Veltra::Base2DActor>();
            actor->_template = weakKind;
            actor->_priority = priority;
        });
        Veltra::AddressableActorFactory::RegisterTemplate(made.key, made.objectTemplate);
        return made;
    }

    // An instance made at once, with the given id (a fresh one when empty).
    Veltra::Base2DActor* Spawn(std::string_view id = {}, Engine::Vector3 position = {0, 0, 0}) const {
        Engine::GameObject* made = Engine::Instantiate(objectTemplate, position, Engine::Quaternion::Identity());
        auto* actor = made->GetComponent<Veltra::Base2DActor>();
        if (!id.empty()) actor->UniqueID()->SetID(id);
        return actor;
    }
};

// A plain actor with a fixed id and priority and no kind of its own.
inline Veltra::Base2DActor* MakeActor(Veltra::ActorTemplate* kind, std::string_view id, std::int32_t priority = 0) {
    Engine::BuildScope building;
    Engine::GameObject* object = Engine::GameObject::Create(std::string(id));
    object->AddComponent<Veltra::ID::UniqueID>()->SetID(id);
    auto* actor = object->AddComponent<Veltra::Base2DActor>();
    actor->_template = kind;
    actor->_priority = priority;
    return actor;
}

// An area in the active scene, with a factory in its factory collection.
struct ActorWorld {
    PlainArea* area = nullptr;
    Veltra::AddressableActorFactory* factory = nullptr;

    static ActorWorld Build() {
        ActorWorld world;
        Engine::BuildScope building;
        auto* factories = Engine::Assets::Create<Veltra::ActorFactoryCollection>("Factories");
        Engine::GameObject* root = Engine::GameObject::Create("Area");
        world.area = root->AddComponent<PlainArea>();
        world.area->_rootScene = Engine::AssetReference("6b1f0c2e-7d3a-4e59-9a8b-3c2d1e0f9a7b", "scenes/test_farm");
        world.area->_actorFactories = factories;
        world.factory = Engine::GameObject::Create("Factory")->AddComponent<Veltra::AddressableActorFactory>();
        world.factory->_collection = factories;
        return world;
    }
};

// Steps frames until `done` holds; false when it still does not after `maxFrames`.
inline bool StepUntil(Engine::Runtime& runtime, const std::function<bool()>& done, int maxFrames = 300) {
    for (int i = 0; i < maxFrames && !done(); ++i) runtime.Step();
    return done();
}

} // namespace Farmyard::Testing
