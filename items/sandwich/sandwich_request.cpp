/*
 * Builds the picture stack of a request, hangs the bubble on a character and ties its visibility
 * to that character's drag events. SetRequest listens in two places, the notification centre for
 * taps and the character's draggable for drag and release, and StopListening takes both back. That
 * runs before each new binding and again on destruction, so the object has one set of listeners at
 * most.
 */
#include "items/sandwich/sandwich_request.h"

#include "items/sandwich/sandwich_maker_data.h"
#include "items/sandwich/sandwich_request_ingredient.h"
#include "items/sandwich/sandwich_request_manager.h"

#include "abilities/interactions/interaction_kinds.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/drag/hoistel.h"
#include "core/notifications/notification_center.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace Veltra {

// Keeps order and repeats, because the manager counts each entry separately when it scores a
// sandwich.
std::vector<SandwichMakerData*> SandwichRequest::RequestedIngredients() const {
    std::vector<SandwichMakerData*> list;
    list.reserve(SandwichIngredientsRequested.size());
    for (const auto& entry : SandwichIngredientsRequested) list.push_back(entry.Get());
    return list;
}

void SandwichRequest::SetSandwichIngredientsRequested(const std::vector<SandwichMakerData*>& list) {
    SandwichIngredientsRequested.assign(list.begin(), list.end());
    // A second call replaces the stack, so the pictures of the earlier one go first.
    for (const auto& made : ActiveIngredients)
        if (made) Engine::Object::Destroy(made->GetGameObject());
    ActiveIngredients.clear();
    Engine::Vector3 at{0, 0, 0};
    for (SandwichMakerData* entry : list) {
        Engine::GameObject* made = Engine::Instantiate(IngredientTemplate.Get(), IngredientRoot.Get());
        auto* ingredient = made ? made->GetComponent<SandwichRequestIngredient>() : nullptr;
        if (!ingredient) {
            // An object without the component is destroyed rather than left in the scene. The
            // position has not moved on yet, so the stack gets no gap.
            if (made) Engine::Object::Destroy(made);
            continue;
        }
        ingredient->SetFromIngredient(entry);
        ingredient->GetTransform()->SetLocalPosition(at);
        ActiveIngredients.emplace_back(ingredient);
        // With the default spacing four pictures sit at y 0, 0.15, 0.3 and 0.45, and at z 0,
        // -0.01, -0.02 and -0.03.
        at = at + IngredientSpacing;
    }
    HideRequest();
}

void SandwichRequest::SetRequest(Draggable2DCharacter* character, SandwichRequestManager* manager) {
    ShowRequest();
    // Must run before the handler and tokens below are overwritten, or the old listeners could no
    // longer be removed.
    StopListening();
    _character = character;
    Hoistel* characterDraggable = character ? character->Draggable() : nullptr;
    if (character) {
        const Engine::Vector3 at = character->GetTransform()->Position();
        if (Hoistel* own = GetComponent<Hoistel>()) {
            own->SetParent(character->GetTransform());
            own->ImmediatelyUpdatePosition({at.x, at.y});
            own->SetPositionUpdatesEnabled(false);
        } else {
            GetTransform()->SetParent(character->GetTransform(), false);
            GetTransform()->SetLocalPosition({0, 0, 0});
        }
    }
    if (Engine::GameObject* base = RequestBubbleBase.Get()) base->GetTransform()->SetLocalPosition(OffsetFromCharacter);
    RequestManagerInstance = manager;
    _pressHandler = NotificationHandler::Bind<&SandwichRequest::OnButtonPressed>(this);
    NotificationCenter::Instance().AddObserver(_pressHandler, NotificationInteraction::InteractEventName);
    // Without a draggable there is nothing to hide for; the bubble stays shown and still answers
    // taps.
    if (!characterDraggable) return;
    _characterDraggable = characterDraggable;
    // The callbacks hold a weak reference, so an event that outlives this request does nothing.
    Engine::Weak<SandwichRequest> self = this;
    _draggedToken = characterDraggable->e_Dragged().Add([self](const auto&) {
        if (self) self->HideRequest();
    });
    _releasedToken = characterDraggable->e_Released().Add([self](const auto&) {
        if (self) self->ShowRequest();
    });
}

void SandwichRequest::ShowRequest() {
    if (Engine::GameObject* base = RequestBubbleBase.Get()) base->SetActive(true);
}

void SandwichRequest::HideRequest() {
    if (Engine::GameObject* base = RequestBubbleBase.Get()) base->SetActive(false);
}

void SandwichRequest::DestructRequest() { Engine::Object::Destroy(GetGameObject()); }

void SandwichRequest::OnButtonPressed(Engine::Object* sender, const NotificationArgument& /*argument*/) {
    auto* pressed = dynamic_cast<Engine::Component*>(sender);
    // The observer is registered by event name alone, so interactions with other objects arrive
    // here too.
    if (!pressed || pressed->GetGameObject() != GetGameObject()) return;
    if (SandwichRequestManager* manager = RequestManagerInstance.Get()) manager->ShowSandwichDetailPanel(this);
}

void SandwichRequest::OnDestroy() { StopListening(); }

// Can be called repeatedly: the handler, the draggable and the tokens are all reset, and a
// draggable that is already gone is skipped.
void SandwichRequest::StopListening() {
    if (!_pressHandler.IsNone())
        NotificationCenter::Instance().RemoveObserver(_pressHandler, NotificationInteraction::InteractEventName);
    _pressHandler = {};
    if (Hoistel* draggable = _characterDraggable.Get()) {
        draggable->e_Dragged().Remove(_draggedToken);
        draggable->e_Released().Remove(_releasedToken);
    }
    _characterDraggable = nullptr;
    _draggedToken = _releasedToken = 0;
}

} // namespace Veltra
