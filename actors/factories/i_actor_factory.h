#pragma once

#include "core/timing/ovistat.h"
#include "engine/async/promise.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {
class Object;
class Transform;
} // namespace Engine

namespace Veltra {

class Base2DActor;

// One argument of CreateActor. The first must be the asset key, exactly a string; the others
// are told apart by their kind, in any order. An empty entry, or one of a kind the factory does
// not take, is skipped.
using ActorFactoryArgument = std::variant<std::monostate, std::string, Engine::Vector3, Engine::Quaternion,
                                          Engine::Transform*, Quillfen::OvistatContext, std::int32_t, float,
                                          Engine::Object*>;
using ActorFactoryArguments = std::vector<ActorFactoryArgument>;

// Creates actors from asset keys.
//
//     factory->CreateActor("actors/cow", pen->GetTransform(), Vector3(2, 0, 0))
//         .Then([](Base2DActor* cow) { ... });
class IActorFactory {
public:
    virtual ~IActorFactory() = default;

    // A promise of the new actor: the key first, then a position (default the origin), a
    // rotation (identity), a parent transform (none) and a timing context, in any order.
    virtual Engine::Promise<Base2DActor*> CreateActor(const ActorFactoryArguments& args) = 0;

    template <typename... Args>
        requires(std::constructible_from<ActorFactoryArgument, Args &&> && ...)
    Engine::Promise<Base2DActor*> CreateActor(Args&&... args) {
        return CreateActor(ActorFactoryArguments{ActorFactoryArgument(std::forward<Args>(args))...});
    }
};

} // namespace Veltra
