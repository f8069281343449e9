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
        if (_runtimeId != Engine::Runtime::CurrentId()) {
            _runtimeId = Engine::Runtime::CurrentId();
            _instance = nullptr;
        }
        if (!_instance) {
            const char* path = ResourcePathAttribute<T>::Path;
            _instance = Engine::Resources::Load<T>(path ? std::string(path) : Engine::Types::ShortName<T>());
        }
        return _instance.Get();
    }

private:
    static inline Engine::Weak<T> _instance;
    static inline std::uint64_t _runtimeId = 0;
};

} // namespace Veltra::Patterns
