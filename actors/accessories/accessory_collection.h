/*
 * Defines an asset type holding a list of accessory templates, with no members added.
 */
#pragma once

#include "engine/assets/collection.h"
#include "actors/accessories/accessory_template.h"

namespace Veltra {

class AccessoryCollection : public Engine::AssetType<AccessoryCollection, Engine::ListCollection<AccessoryTemplate>> {};

} // namespace Veltra
