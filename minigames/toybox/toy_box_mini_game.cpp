/*
 * Keeps a request bubble in step with a toy box and its toys. Opening the box, a change in what
 * its holders hold, and an update that finds a toy destroyed each lead to SortToys, which splits
 * the toys into inside and outside. RequestToy draws from the outside list, so the sort has to
 * come before it. The lists hold weak references, which is how a destroyed toy is noticed.
 */
#include "minigames/toybox/toy_box_mini_game.h"

#include "actors/actor_template.h"
#include "actors/base_2d_actor.h"
#include "actors/states/actor_state.h"
#include "actors/states/actor_state_machine.h"
#include "actors/static_2d_object.h"
#include "core/tags/tag_query.h"
#include "engine/assets/random.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"

#include <algorithm>

using namespace Engine;

namespace Veltra::Abilities {

namespace {

bool Listed(const std::vector<Weak<Base2DActor>>& list, const Base2DActor* actor) {
    return std::any_of(list.begin(), list.end(), [actor](const Weak<Base2DActor>& at) { return at.Get() == actor; });
}

} // namespace

void ToyBoxMiniGame::OnStart() {
    if (toyBoxActor) stateMachine = toyBoxActor->StateMachine();
    const Weak<ToyBoxMiniGame> self(this);
    if (stateMachine) _stateToken = stateMachine->OnStateChanged.Add([self] {
        if (self) self->StateChanged();
    });
    for (const auto& holder : toyboxHolders) {
        if (!holder) continue;
        // Each token is stored beside its holder, so destruction can remove it from the right list
        // and skip holders already gone.
        _holderTokens.emplace_back(holder, holder->onHeldActorsChanged.Add([self] {
            if (self) self->HeldActorsChanged();
        }));
    }
    BuildToyList();
    // A box that is already open (its machine's first state) plays from the start.
    StateChanged();
}

void ToyBoxMiniGame::OnDestroy() {
    if (stateMachine) stateMachine->OnStateChanged.Remove(_stateToken);
    for (auto& [holder, token] : _holderTokens)
        if (holder) holder->onHeldActorsChanged.Remove(token);
    _holderTokens.clear();
}

void ToyBoxMiniGame::BuildToyList() {
    toys.clear();
    for (Base2DActor* actor : FindObjectsOfType<Base2DActor>()) {
        // Different actors in one hierarchy can lead to the same deepest child, so duplicates are
        // refused; otherwise that toy would be drawn more often.
        Base2DActor* toy = actor->FindDeepestChildMatchingQuery(objectTag.Get());
        if (toy && !Listed(toys, toy)) toys.emplace_back(toy);
    }
}

void ToyBoxMiniGame::StateChanged() {
    const StateMachines::State* current = stateMachine ? stateMachine->CurrentState() : nullptr;
    if (!current) return;
    // A state that matches neither id leaves isOpen and the bubble as they were.
    if (openState && current->ID() == openState->ID()) OnToyBoxOpened();
    else if (closeState && current->ID() == closeState->ID()) OnToyBoxClosed();
}

void ToyBoxMiniGame::OnToyBoxOpened() {
    isOpen = true;
    ShowBubble(true);
    // Without this flag the list dates from the start, and toys created later are not asked for.
    if (ShouldUpdateListOnOpen) BuildToyList();
    SortToys();
    RequestToy();
}

void ToyBoxMiniGame::OnToyBoxClosed() {
    isOpen = false;
    ShowBubble(false);
}

void ToyBoxMiniGame::HeldActorsChanged() {
    SortToys();
    // This also runs while the box is closed: a new toy is chosen, but the bubble stays hidden
    // until opening.
    if (requestedToy && Listed(toysInBox, requestedToy.Get())) RequestToy();
}

void ToyBoxMiniGame::OnUpdate() {
    // The requested toy went (eaten, stored, destroyed): ask for one that can still come.
    if (requestedToy || !isOpen) return;
    // A dead entry means a toy has gone since the last sort. SortToys erases it, so if nothing is
    // left to request, later updates stop here instead of retrying every frame.
    if (std::none_of(toys.begin(), toys.end(), [](const Weak<Base2DActor>& toy) { return !toy; })) return;
    SortToys();
    RequestToy();
}

void ToyBoxMiniGame::SortToys() {
    // Dead entries go first because the loop below dereferences each toy.
    std::erase_if(toys, [](const Weak<Base2DActor>& toy) { return !toy; });
    toysInBox.clear();
    toysOutsideBox.clear();
    for (const auto& toy : toys) {
        // The cast gives null for a toy that nobody holds or that another kind of actor holds, and
        // both count as outside.
        const auto* holder = dynamic_cast<const Static2DObject*>(toy->HoldingObject());
        const bool inBox = holder && std::any_of(toyboxHolders.begin(), toyboxHolders.end(),
                                                 [holder](const Weak<Static2DObject>& at) { return at.Get() == holder; });
        auto& list = inBox ? toysInBox : toysOutsideBox;
        if (!Listed(list, toy.Get())) list.push_back(toy);
    }
}

void ToyBoxMiniGame::RequestToy() {
    if (toysOutsideBox.empty()) {
        if (isOpen) ShowBubble(false);
        return;
    }
    if (isOpen) ShowBubble(true);
    requestedToy = toysOutsideBox[static_cast<std::size_t>(Random::Range(0, static_cast<int>(toysOutsideBox.size())))];
    if (spriteRenderer) {
        const ActorTemplate* kind = requestedToy->Template();
        // A toy without a template clears the picture, so the previous toy's image does not stay
        // up.
        spriteRenderer->SetSprite(kind ? kind->PreviewSprite() : nullptr);
    }
}

void ToyBoxMiniGame::ShowBubble(bool shown) {
    // Only the renderer is switched, so its object stays active.
    if (spriteRenderer) spriteRenderer->SetEnabled(shown);
}

} // namespace Veltra::Abilities
