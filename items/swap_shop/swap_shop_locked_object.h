#pragma once

// Something bigger than a shelf offer that the swap shop sells, such as a character for the
// character maker (or a vehicle), standing in the room on a holder with its price: the first
// ingredient's icon and "x" with its count. The swap shop area stands it on a holder while its
// unlock key is not set, and hides it once it is.

#include "actors/static_2d_object.h"
#include "engine/assets/addressables.h"
#include "engine/assets/value_reference.h"

#include <cstdint>

namespace Engine {
class SpriteRenderer;
class Text;
} // namespace Engine

namespace Veltra {

class CounterRecipe;
class GameModeCollection;

enum class SwapShopUnlockType : std::int32_t {
    Spawned = 0,
    CharacterMaker = 1,
    Vehicle = 2,
};

class SwapShopLockedObject : public Static2DObject {
public:
    // Set in the editor.
    Engine::Weak<CounterRecipe> _recipe;
    // Its first active member is the current game mode, a base game mode.
    Engine::Weak<GameModeCollection> _gameModes;
    Engine::StringReference _unlockKey;
    SwapShopUnlockType _unlockType = SwapShopUnlockType::Spawned;
    Engine::AssetReference _unlockedObjectTemplate;
    Engine::Weak<Engine::SpriteRenderer> _ingredientSpriteRenderer;
    Engine::Weak<Engine::Text> _ingredientCountText;

    CounterRecipe* Recipe() const { return _recipe.Get(); }
    GameModeCollection* GameModes() const { return _gameModes.Get(); }
    std::string UnlockKey() const { return _unlockKey.Value(); }
    // Nothing reads these two in the shop: what buys the object is authored in the scene.
    SwapShopUnlockType UnlockType() const { return _unlockType; }
    const Engine::AssetReference& UnlockedObjectTemplate() const { return _unlockedObjectTemplate; }
    // While its unlock key is not set in the active slot.
    bool IsLocked() const;

    // Shows the price: "x" and the first ingredient's count, and its icon from the current
    // game mode's inventory stats (the icon stays as authored when that fails).
    void UpdateState();
};

} // namespace Veltra
