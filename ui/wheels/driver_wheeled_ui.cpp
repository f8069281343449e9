/*
 * Supplies a wheel menu with character items: the base manager receives the piles and wheels, and
 * GenerateAsset takes an item from the pool or makes one, then dresses it as the requested
 * character.
 */
#include "ui/wheels/driver_wheeled_ui.h"

#include "engine/assets/object_template.h"
#include "ui/wheels/driver_menu_character_item.h"
#include "ui/wheels/wheeled_ui_animation_handler.h"

namespace Veltra::UI {

DriverWheeledUI::DriverWheeledUI(Engine::ObjectTemplate* driverTemplate, std::vector<WheeledUIPile>& piles,
                                 std::vector<std::pair<int, ItemWheel<CharacterData>>> wheels)
    : WheeledUIManager(piles, std::move(wheels)), DriverTemplate(driverTemplate) {
    AnimationHandler = std::make_unique<WheeledUIAnimationHandler>(*this);
}

DriverWheeledUI::~DriverWheeledUI() = default;

DriverMenuCharacterItem* DriverWheeledUI::GenerateAsset(CharacterData* character) {
    DriverMenuCharacterItem* item = PooledOrNewItem(DriverTemplate.Get(), "DriverWheeledUI");
    // Without an item there is nothing to dress, and the caller receives null.
    if (!item) return nullptr;
    item->SetFromCharacterData(character);
    return item;
}

} // namespace Veltra::UI
