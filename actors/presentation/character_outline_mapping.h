#pragma once

#include "engine/assets/asset.h"
#include "engine/render/material.h"

namespace Veltra {

// Which material draws the outline of a character skeleton's material.
class CharacterOutlineMapping : public Engine::AssetType<CharacterOutlineMapping> {
public:
    Engine::Weak<Engine::Material> CharacterPartsMaterial;
    Engine::Weak<Engine::Material> CharacterOutlineMaterial;
};

} // namespace Veltra
