#pragma once

#include "engine/assets/asset.h"

namespace Engine {
class Material;
}

namespace Veltra {

// Which material draws the outline of a character skeleton drawn with a given material.
class CharacterOutlineMapping : public Engine::AssetType<CharacterOutlineMapping> {
public:
    Engine::Weak<Engine::Material> CharacterPartsMaterial;
    Engine::Weak<Engine::Material> CharacterOutlineMaterial;
};

} // namespace Veltra
