#include "actors/factories/addressable_actor_factory.h"

#include "actors/base_2d_actor.h"
#include "engine/assets/addressables.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

namespace Veltra {

using Engine::Debug;
using Quillfen::Ovistat;

namespace {

constexpr std::string_view kKeyRequired = "addressable key required as an argument";
constexpr std::string_view kKeyNotFound = "addressable key not found";
constexpr std::string_view kNotCreated = "failed to create instance";

struct Placement {
    Engine::InstantiateOptions options;
    Quillfen::OvistatContext context;
};

// Later entries of one kind win; other kinds are skipped.
Placement ReadPlacement(const ActorFactoryArguments& args) {
    Placement placement;
    placement.options.position = Engine::Vector3(0, 0, 0);
    placement.options.rotation = Engine::Quaternion::Identity();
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

Engine::Promise<Base2DActor*> AddressableActorFactory::CreateActor(const ActorFactoryArguments& args) {
    Engine::Promise<Base2DActor*> promise;
    const std::string* key = args.empty() ? nullptr : std::get_if<std::string>(&args.front());
    if (!key) {
        Debug::LogError("[AddressableActorFactory.CreateActor] addressable key required as an argument.");
        promise.Reject(std::string(kKeyRequired));
        return promise;
    }
    const Placement placement = ReadPlacement(args);
    auto context = Ovistat::OpenNewTimerContext("AddressableActorFactory_CreateActor", false, false,
                                                placement.context);

    // The catalogue is asked first, so that an unknown key is refused before anything is made.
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
    operation.Task()
        .Then([promise, context](Engine::GameObject* made) {
            Ovistat::CloseTimerContext(context);
            promise.Resolve(made ? made->GetComponent<Base2DActor>() : nullptr);
        })
        .Catch([promise, context](const std::string&) {
            Ovistat::CloseTimerContext(context);
            promise.Reject(std::string(kNotCreated));
        });
    return promise;
}

} // namespace Veltra
