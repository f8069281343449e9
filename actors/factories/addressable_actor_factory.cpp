/*
 * Turns an asset key and optional placement arguments into a new actor. CreateActor checks the key
 * against the catalogue, starts the instantiation with the options from ReadPlacement, and settles
 * its promise from the operation's callbacks. Refusals known at once reject the promise before it
 * is returned, so callers may receive one that is already settled. The timer context opened for a
 * request is closed on each path that settles it after that point.
 */
#include "actors/factories/addressable_actor_factory.h"

#include "actors/base_2d_actor.h"
#include "engine/assets/addressables.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

namespace Veltra {

using Engine::Debug;
using Quillfen::Ovistat;

namespace {

// These texts are the rejection values callers receive; the fuller messages with the key go to the
// log.
constexpr std::string_view kKeyRequired = "addressable key required as an argument";
constexpr std::string_view kKeyNotFound = "addressable key not found";
constexpr std::string_view kNotCreated = "failed to create instance";
constexpr std::string_view kNotAnActor = "addressable key does not name an actor template";

struct Placement {
    Engine::InstantiateOptions options;
    Quillfen::OvistatContext context;
};

// Later entries of one kind win; other kinds are skipped.
Placement ReadPlacement(const ActorFactoryArguments& args) {
    Placement placement;
    placement.options.position = Engine::Vector3(0, 0, 0);
    placement.options.rotation = Engine::Quaternion::Identity();
    // Starts at 1 because entry 0 is the key. For {key, (2, 0, 0), parent, (5, 0, 0)} the result
    // is position (5, 0, 0) under that parent, with identity rotation.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const ActorFactoryArgument& arg = args[i];
        if (const auto* position = std::get_if<Engine::Vector3>(&arg))
            placement.options.position = *position;
        else if (const auto* rotation = std::get_if<Engine::Quaternion>(&arg))
            placement.options.rotation = *rotation;
        else if (const auto* parent = std::get_if<Engine::Transform*>(&arg))
            placement.options.parent = *parent;
        else if (const auto* context = std::get_if<Quillfen::OvistatContext>(&arg))
            placement.context = *context;
    }
    return placement;
}

} // namespace

void AddressableActorFactory::RegisterTemplate(std::string_view key, Engine::ObjectTemplate* objectTemplate) {
    Engine::Addressables::RegisterAsset(key, objectTemplate, {std::string(kActorTemplateLabel)});
}

Engine::Promise<Base2DActor*> AddressableActorFactory::CreateActor(const ActorFactoryArguments& args) {
    Engine::Promise<Base2DActor*> promise;
    // get_if yields null when the first entry holds another kind, so an empty list and a first
    // argument that is not a string are refused alike.
    const std::string* key = args.empty() ? nullptr : std::get_if<std::string>(&args.front());
    if (!key) {
        Debug::LogError("[AddressableActorFactory.CreateActor] addressable key required as an argument.");
        promise.Reject(std::string(kKeyRequired));
        return promise;
    }
    const Placement placement = ReadPlacement(args);
    auto context = Ovistat::OpenNewTimerContext("AddressableActorFactory_CreateActor", false, false,
                                                placement.context);

    // The catalogue is asked first, so that an unknown key, or one of anything but an actor's
    // template, is refused before anything is made.
    if (Engine::Addressables::HasKey(*key) && !Engine::Addressables::HasLabel(*key, kActorTemplateLabel)) {
        Debug::LogError(Engine::format(
            "[AddressableActorFactory.CreateActor] addressable key '{}' does not name an actor template; nothing is made",
            *key));
        Ovistat::CloseTimerContext(context);
        promise.Reject(std::string(kNotAnActor));
        return promise;
    }
    // An unknown key gets a default handle, which is not valid, so it ends in the same rejection
    // as an instantiation that has failed at once.
    auto operation = Engine::Addressables::HasKey(*key)
                         ? Engine::Addressables::InstantiateAsync(*key, placement.options)
                         : Engine::AsyncOperationHandle<Engine::GameObject*>();
    if (!operation.IsValid() || operation.Status() == Engine::AsyncOperationStatus::Failed) {
        Debug::LogError(Engine::format(
            "[AddressableActorFactory.CreateActor] addressable key '{}' was not found in the asset catalogue", *key));
        Ovistat::CloseTimerContext(context);
        promise.Reject(std::string(kKeyNotFound));
        return promise;
    }
    // The callbacks may run after CreateActor has returned, when `args` may be gone. They
    // therefore capture copies of the promise, the context and the key, and not the pointer into
    // `args`.
    operation.Task()
        .Then([promise, context, key = *key](Engine::GameObject* made) {
            Ovistat::CloseTimerContext(context);
            // An object without a Base2DActor is destroyed and rejected. When no object was made
            // at all, the promise is resolved with null, so callers have to check the value.
            Base2DActor* actor = made ? made->GetComponent<Base2DActor>() : nullptr;
            if (made && !actor) {
                // Not left in the world, where nothing would ever find it again.
                Debug::LogError(Engine::format(
                    "[AddressableActorFactory.CreateActor] the template of '{}' made no Base2DActor", key));
                Engine::Object::Destroy(made);
                promise.Reject(std::string(kNotAnActor));
                return;
            }
            promise.Resolve(actor);
        })
        .Catch([promise, context](const std::string&) {
            Ovistat::CloseTimerContext(context);
            promise.Reject(std::string(kNotCreated));
        });
    return promise;
}

} // namespace Veltra
