/*
 * Creates the listed actors one after another in a routine that runs on the caller, and hands back
 * one promise for the whole list. CreateActors picks the factory once, and CreateRoutine awaits
 * each creation before asking for the next, which keeps the results in list order. Failed ids are
 * logged and skipped.
 */
#include "actors/tagged_actor_container.h"

#include "actors/base_2d_actor.h"
#include "actors/factories/actor_factory_collection.h"
#include "actors/factories/base_actor_factory.h"
#include "engine/core/component.h"
#include "engine/core/log.h"

namespace Veltra {

namespace {

using Made = std::vector<Engine::Weak<Base2DActor>>;

Engine::Routine CreateRoutine(Engine::Weak<TaggedActorContainer> self, Engine::Weak<BaseActorFactory> factory,
                              Engine::Weak<Engine::Transform> parent, Engine::Promise<Made> promise) {
    Made made;
    // A copy, because the container can be edited or destroyed while a creation is awaited.
    const std::vector<Engine::StringReference> ids = self ? self->actorIds : std::vector<Engine::StringReference>();
    made.reserve(ids.size());
    for (const Engine::StringReference& id : ids) {
        // Losing the factory midway ends the loop, and the promise resolves with the actors made
        // so far.
        if (!factory) break;
        Engine::Promise<Base2DActor*> creating = factory->CreateActor(id.Value(), parent.Get());
        co_await creating;
        // A creation that settles without resolving is treated like a null actor.
        Base2DActor* actor = creating.IsResolved() ? creating.Value() : nullptr;
        if (actor) made.emplace_back(actor);
        else Engine::Debug::LogError("[TaggedActorContainer] Failed to create actor with factory id " + id.Value());
    }
    promise.Resolve(std::move(made));
}

} // namespace

Engine::Promise<Made> TaggedActorContainer::CreateActors(Engine::Transform* parent, Engine::Component* caller) {
    Engine::Promise<Made> promise;
    ActorFactoryCollection* factories = actorFactories.Get();
    BaseActorFactory* factory = factories ? factories->FirstActiveAndEnabled() : nullptr;
    if (!factory || !caller) {
        Engine::Debug::LogError("[TaggedActorContainer] Failed to get active actor factory");
        promise.Resolve(Made());
        return promise;
    }
    Engine::RoutineHandle routine = Engine::StartRoutine(caller, CreateRoutine(this, factory, parent, promise));
    // A caller that goes first must not leave the promise pending.
    if (promise.IsPending()) promise.BindToRoutine(routine);
    return promise;
}

} // namespace Veltra
