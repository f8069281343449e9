#include "actors/presentation/character_outline_mapping_collection.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <cstdint>
#include <unordered_map>

namespace Veltra {

namespace {

// By the character material's instance id, which is never reused, so an entry cannot answer
// for another material made where a destroyed one was.
struct OutlineMaterialCache {
    std::unordered_map<std::int64_t, Engine::Weak<Engine::Material>> outlines;
};

} // namespace

Engine::Material* CharacterOutlineMappingCollection::GetMatchingMaterial(Engine::Material* partMaterial) const {
    if (!partMaterial) return nullptr;
    auto& cache = Engine::Runtime::RunState<OutlineMaterialCache>().outlines;
    if (auto it = cache.find(partMaterial->GetInstanceID()); it != cache.end()) return it->second.Get();
    for (CharacterOutlineMapping* mapping : Items()) {
        const Engine::Material* source = mapping->CharacterPartsMaterial.Get();
        if (!source || source->GetName() != partMaterial->GetName()) continue;
        Engine::Material* outline = mapping->CharacterOutlineMaterial.Get();
        cache.emplace(partMaterial->GetInstanceID(), outline);
        return outline;
    }
    Engine::Debug::LogError("[CharacterOutlineMappingCollection] No matching material found for a material named " +
                            partMaterial->GetName());
    return nullptr;
}

} // namespace Veltra
