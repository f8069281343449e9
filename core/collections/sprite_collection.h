/*
 * Gives a list of sprites an asset type of its own.
 */
#pragma once

#include "engine/assets/collection.h"
#include "engine/render/sprite.h"

namespace Veltra {

class SpriteCollection : public Engine::AssetType<SpriteCollection, Engine::ListCollection<Engine::Sprite>> {};

} // namespace Veltra
