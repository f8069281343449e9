#pragma once

// The speech bubble of one open sandwich request: the requested stack drawn bottom first, the
// bubble riding on its character as a child, hidden while the character is dragged and shown
// again when it is let go. A tap on the bubble (its notification interaction posts
// "NotificationInteraction.Interact") opens the manager's detail panel.
//
//     request->SetSandwichIngredientsRequested(list);   // builds the stack, hidden
//     request->SetRequest(character, manager);          // shows it over the character

#include "actors/drag/hoistel_events.h"
#include "core/notifications/notification_handler.h"
#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"

#include <cstdint>
#include <vector>

namespace Engine {
class ObjectTemplate;
}

namespace Studio::Brackwell::Hoistel::Components {
class Hoistel;
}

namespace Veltra {

class Draggable2DCharacter;
class SandwichMakerData;
class SandwichRequestIngredient;
class SandwichRequestManager;

class SandwichRequest : public Engine::Component {
public:
    // World units between two stacked pictures: up, and nearer the camera.
    Engine::Vector3 IngredientSpacing{0, 0.15f, -0.01f};
    // Local position of the bubble base on the request object.
    Engine::Vector3 OffsetFromCharacter{0.1f, 2, -1};
    // A template whose root carries a SandwichRequestIngredient.
    Engine::Weak<Engine::ObjectTemplate> IngredientTemplate;
    Engine::Weak<Engine::GameObject> RequestBubbleBase;
    Engine::Weak<Engine::Transform> IngredientRoot;
    std::vector<Engine::Weak<SandwichMakerData>> SandwichIngredientsRequested;
    std::vector<Engine::Weak<SandwichRequestIngredient>> ActiveIngredients;
    Engine::Weak<SandwichRequestManager> RequestManagerInstance;

    std::vector<SandwichMakerData*> RequestedIngredients() const;
    Draggable2DCharacter* Character() const { return _character.Get(); }

    void SetSandwichIngredientsRequested(const std::vector<SandwichMakerData*>& list);
    void SetRequest(Draggable2DCharacter* character, SandwichRequestManager* manager);
    void ShowRequest();
    void HideRequest();
    void DestructRequest();
    // A tap on this request's own bubble opens the detail panel; other senders are ignored.
    void OnButtonPressed(Engine::Object* sender, const NotificationArgument& argument);

protected:
    void OnDestroy() override;

private:
    using Hoistel = Studio::Brackwell::Hoistel::Components::Hoistel;
    void StopListening();

    Engine::Weak<Draggable2DCharacter> _character;
    Engine::Weak<Hoistel> _characterDraggable;
    std::uint64_t _draggedToken = 0;
    std::uint64_t _releasedToken = 0;
    NotificationHandler _pressHandler;
};

} // namespace Veltra
