#pragma once

#include "core/timing/ovistat.h"
#include "engine/assets/asset.h"
#include "engine/assets/type_registry.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

#include <string_view>
#include <typeinfo>

namespace Veltra::StateMachines::internal {

// Opens a timing context for the life of the scope.
class TimingScope {
public:
    explicit TimingScope(std::string_view key, Quillfen::OvistatContext parent = {})
        : _context(Quillfen::Ovistat::OpenNewTimerContext(key, false, false, parent)) {}
    ~TimingScope() { Quillfen::Ovistat::CloseTimerContext(_context); }
    TimingScope(const TimingScope&) = delete;
    TimingScope& operator=(const TimingScope&) = delete;

    Quillfen::OvistatContext Context() const { return _context; }

private:
    Quillfen::OvistatContext _context;
};

// A run-time copy of `original` of its own dynamic type. A subclass that does not derive
// through Engine::AssetType<Derived, Base> would come back sliced to its base; that copy is
// dropped and none returned.
template <typename T> T* CopyAsset(const T* original, std::string_view className) {
    T* copy = Engine::Assets::Clone(original);
    if (copy && typeid(*copy) != typeid(*original)) {
        Engine::Debug::LogError(Engine::format("[{}] {} cannot be cloned: {} does not copy as its own type.",
                                               className, original->GetName(), Engine::Types::FullNameOf(*original)));
        Engine::Object::DestroyImmediate(copy);
        return nullptr;
    }
    return copy;
}

} // namespace Veltra::StateMachines::internal
