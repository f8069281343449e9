#pragma once

#include "actors/presentation/character_outline_mapping.h"
#include "engine/assets/collection.h"
#include "engine/render/material.h"

namespace Veltra {

// The outline materials of the characters' materials. Materials are matched by name and then
// remembered by object for the rest of the run, in one cache shared by every collection: the
// first collection that resolves a material fixes its outline for all of them.
class CharacterOutlineMappingCollection
    : public Engine::AssetType<CharacterOutlineMappingCollection, Engine::ListCollection<CharacterOutlineMapping>> {
public:
    // None, with an error at every call, when no mapping names the material.
    Engine::Material* GetMatchingMaterial(Engine::Material* partMaterial) const;
};

} // namespace Veltra
