#pragma once

#include "core/patterns/resource_path_attribute.h"
#include "engine/assets/resources.h"
#include "engine/core/runtime.h"

namespace Veltra::Patterns {

// A data asset loaded from the built-in resources at its short type name (or its attribute's path).
template <typename T>
class DataAssetSingleton : public Engine::Asset {
public:
    static T* Instance() {
        Engine::Weak<T>& instance = Engine::Runtime::RunState<Loaded>().instance;
        if (!instance) {
            const char* path = ResourcePathAttribute<T>::Path;
            instance = Engine::Resources::Load<T>(path ? std::string(path) : Engine::Types::ShortName<T>());
        }
        return instance.Get();
    }

private:
    struct Loaded {
        Engine::Weak<T> instance;
    };
};

} // namespace Veltra::Patterns
