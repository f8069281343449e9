#pragma once

#include "engine/assets/asset.h"
#include "engine/assets/collection.h"
#include "engine/math/vector3.h"

#include <string>

namespace Engine {
class Sprite;
}

namespace Veltra {

// One bread or one filling a sandwich can be made of. Ingredients are compared as assets: two
// entries are the same ingredient only when they are the same asset.
class SandwichMakerData : public Engine::AssetType<SandwichMakerData> {
public:
    // The name of its wheel item on the sandwich-maker screen.
    std::string displayName;
    // For content only; code never compares it.
    std::string id;
    Engine::Weak<Engine::Sprite> uiSelectionSprite;
    Engine::Weak<Engine::Sprite> uiIngredientSprite;
    // The sandwich's layer, the request bubble's picture and the detail panel's.
    Engine::Weak<Engine::Sprite> itemSprite;
    // For content only.
    Engine::Vector3 itemSpriteScale{1, 1, 1};
    // Bread goes on top and at the bottom.
    bool isBread = false;
};

// Everything the sandwich-maker screen offers.
class SandwichMakerDataCollection
    : public Engine::AssetType<SandwichMakerDataCollection, Engine::ListCollection<SandwichMakerData>> {};

} // namespace Veltra
