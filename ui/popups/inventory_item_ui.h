#pragma once

// One entry of the inventory popup: an item kind of the game mode's counted inventory, shown
// while its count is above 0, with the count as "x<n>" under the kind's picture. A tap on the
// entry takes one out: a new actor of the kind appears in the middle of the screen, joins the
// area and falls onto what lies below; the count goes down, the popup closes and the reward
// sparkle bursts where the actor appeared.
//
//     entry->itemId = std::string("apple");
//     entry->InventoryTemplate = appleTemplate;   // its root carries the apple's actor
//     entry->PressedButton->onClick.Add([entry] { entry->TakeItemOutOfInventory(); });

#include "engine/assets/value_reference.h"
#include "engine/async/routine.h"
#include "engine/core/component.h"
#include "engine/math/color.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Engine {
class Button;
class Image;
class ObjectTemplate;
class Text;
} // namespace Engine

namespace Veltra {
class ActorStateMachine;
class ActorTemplate;
class MainCameraCollection;
class SoundSet;
} // namespace Veltra

namespace Veltra::UI {

class InventoryParticleSysHelper;
class PopupUI;

class InventoryItemUI : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<MainCameraCollection> _mainCameras;
    Engine::Weak<Engine::Text> text;
    Engine::StringReference itemId;
    Engine::Color emptyColor = Engine::Color(0.6f, 0.6f, 0.6f, 1);
    Engine::Color fullColor1 = Engine::Color(0.3f, 0.2f, 0.1f, 1);
    Engine::Color fullColor2 = Engine::Color(0.3f, 0.2f, 0.1f, 1);
    // What a tap makes; its root carries the kind's actor.
    Engine::Weak<Engine::ObjectTemplate> InventoryTemplate;
    Engine::Weak<SoundSet> itemRetrievedSfx;
    Engine::Weak<SoundSet> itemRetrieveFailSfx;
    Engine::Weak<Engine::Image> ItemImage;
    Engine::Weak<Engine::Button> PressedButton;
    // Found at creation: the popup above the entry and the scene's reward sparkle.
    Engine::Weak<PopupUI> InventoryMainUI;
    Engine::Weak<InventoryParticleSysHelper> inventoryPartHelper;

    // The current game mode's count of `itemId`; none without a counting game mode or an id.
    std::optional<std::int32_t> Count() const;
    // The entry's object is active exactly while its count is above 0.
    void UpdateActive();
    void AmountChanged() { UpdateActive(); }
    // The kind's picture and inventory id, then the visibility.
    void SetFromTemplate(const ActorTemplate* kind);
    void TakeItemOutOfInventory();
    // "<color=#RRGGBB>x<color=#RRGGBB>n</color>" with a count, the empty colour's "x0" without.
    std::string CountText() const;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    static Engine::Routine HarvestWhenMade(Engine::Weak<ActorStateMachine> machine);
};

} // namespace Veltra::UI
