#pragma once

#include "ui/wheels/wheeled_ui_manager.h"

#include <utility>
#include <vector>

namespace Engine {
class ObjectTemplate;
}

namespace Veltra {
class CharacterData;
}

namespace Veltra::UI {

class DriverMenuCharacterItem;

// The wheel of characters of the driver popup. `piles` is the popup's own list and outlives it.
class DriverWheeledUI final : public WheeledUIManager<CharacterData, DriverMenuCharacterItem> {
public:
    DriverWheeledUI(Engine::ObjectTemplate* driverTemplate, std::vector<WheeledUIPile>& piles,
                    std::vector<std::pair<int, ItemWheel<CharacterData>>> wheels);
    // Out of line: the manager template is complete only where its items are.
    ~DriverWheeledUI() override;

    // A root that carries a DriverMenuCharacterItem.
    Engine::Weak<Engine::ObjectTemplate> DriverTemplate;

    // The oldest pooled item, else a new one, dressed as `character`; none (logged) when the
    // template makes no driver item.
    DriverMenuCharacterItem* GenerateAsset(CharacterData* character) override;
};

} // namespace Veltra::UI
