/*
 * Hands out sandwich requests on a timer and scores what the characters eat. A routine started at
 * creation runs a pass after each wait: it prunes dead entries, looks for a free character and
 * makes its request. SandwichWasEaten closes that request and starts a timeout, which later passes
 * count down. The two lists carry this state, and a character moves from the request list to the
 * timeout list and back.
 */
#include "items/sandwich/sandwich_request_manager.h"

#include "items/sandwich/draggable_2d_sandwich.h"
#include "items/sandwich/sandwich_maker_data.h"
#include "items/sandwich/sandwich_possible_combination.h"
#include "items/sandwich/sandwich_request.h"

#include "actors/characters/draggable_2d_character.h"
#include "actors/drag/hoistel.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"

#include <algorithm>

namespace Veltra {

// Lifecycle

void SandwichRequestManager::OnCreate() { Engine::StartRoutine(this, AssignRoutine(this)); }

// Static, with a weak reference, because the manager can be destroyed during the wait; it is
// therefore tested again before use. The wait comes first, so no request is made at start-up, and
// the interval is read anew each round.
Engine::Routine SandwichRequestManager::AssignRoutine(Engine::Weak<SandwichRequestManager> self) {
    while (self) {
        co_await Engine::WaitSeconds(self->FrequencyOfAssigningSandwichAsks);
        if (self) self->AssignSandwichRequest();
    }
}

// Queries

SandwichRequest* SandwichRequestManager::RequestOf(const Draggable2DCharacter* character) const {
    // The null test is needed: an entry whose character is gone also yields null and would
    // otherwise match a null argument.
    for (const OpenRequest& open : charactersToRequests)
        if (character && open.character.Get() == character) return open.request.Get();
    return nullptr;
}

const SandwichRequestManager::Timeout* SandwichRequestManager::TimeoutOf(const Draggable2DCharacter* character) const {
    for (const Timeout& timeout : charactersToRequestTimeout)
        if (character && timeout.character.Get() == character) return &timeout;
    return nullptr;
}

// Assignment

void SandwichRequestManager::AssignSandwichRequest() {
    PruneRequests();
    Draggable2DCharacter* chosen = ChooseCharacter();
    // The character is chosen before the limit is tested, so timeouts also count down in passes
    // that can make no request.
    if (chosen && static_cast<std::int64_t>(charactersToRequests.size()) <= MaximumNumberOfRequesters) MakeRequest(chosen);
}

void SandwichRequestManager::PruneRequests() {
    // A character that left the scene can never eat: its request would hold a place for good.
    std::erase_if(charactersToRequests, [](const OpenRequest& open) { return !open.character || !open.request; });
    std::erase_if(charactersToRequestTimeout, [](const Timeout& timeout) { return !timeout.character; });
}

// Returns the first character that is free, in the order the scene search gives them. The walk has
// a side effect: it lowers the timeouts of the waiting characters it passes, and stops at the one
// it returns.
Draggable2DCharacter* SandwichRequestManager::ChooseCharacter() {
    for (Draggable2DCharacter* character : Engine::FindObjectsOfType<Draggable2DCharacter>()) {
        const Base2DActor::Hoistel* draggable = character->Draggable();
        // Skipped before its timeout is looked at, so the wait stands still while the character is
        // in a selection.
        if (draggable && draggable->IsInSelection()) continue;
        auto timeout = std::find_if(charactersToRequestTimeout.begin(), charactersToRequestTimeout.end(),
                                    [character](const Timeout& entry) { return entry.character.Get() == character; });
        if (timeout != charactersToRequestTimeout.end()) {
            // With the defaults, 30 seconds in steps of 5 reach 0 at the sixth visit; the seventh
            // erases the entry and the character can be chosen.
            if (timeout->remaining > 0) {
                timeout->remaining -= FrequencyOfAssigningSandwichAsks;
                continue;
            }
            charactersToRequestTimeout.erase(timeout);
        }
        if (!RequestOf(character)) return character;
    }
    return nullptr;
}

void SandwichRequestManager::MakeRequest(Draggable2DCharacter* character) {
    SandwichPossibleCombinationCollection* possible = possibleSandwiches.Get();
    if (!possible) {
        Engine::Debug::LogError("[SandwichRequestManager] no possible sandwiches set; no request is made");
        return;
    }
    // The sandwich is drawn before anything is instantiated, so a failed draw leaves no object
    // behind.
    const std::vector<SandwichMakerData*> sandwich = possible->GetRandomSandwichFromPossibleCollection();
    if (sandwich.empty()) {
        Engine::Debug::LogError("[SandwichRequestManager] no sandwich could be chosen; no request is made");
        return;
    }
    Engine::GameObject* made = Engine::Instantiate(SandwichRequestTemplate.Get());
    auto* request = made ? made->GetComponent<SandwichRequest>() : nullptr;
    if (!request) {
        if (made) Engine::Object::Destroy(made);
        Engine::Debug::LogError("[SandwichRequestManager] SandwichRequestTemplate has no SandwichRequest");
        return;
    }
    // This call ends by hiding the bubble, so SetRequest, which shows it, has to follow.
    request->SetSandwichIngredientsRequested(sandwich);
    request->SetRequest(character, this);
    charactersToRequests.push_back({character, request});
}

// Eating

void SandwichRequestManager::SandwichWasEaten(Actor* eater, Actor* eaten) {
    auto* character = dynamic_cast<Draggable2DCharacter*>(eater);
    auto* sandwich = dynamic_cast<Draggable2DSandwich*>(eaten);
    auto open = std::find_if(charactersToRequests.begin(), charactersToRequests.end(),
                             [character](const OpenRequest& entry) { return character && entry.character.Get() == character; });
    if (!character || !sandwich || open == charactersToRequests.end()) return;
    const std::vector<SandwichMakerData*> requested =
        open->request ? open->request->RequestedIngredients() : std::vector<SandwichMakerData*>{};
    // Starts with everything missed and takes one off for each match. A match is removed from the
    // eaten list, so one filling cannot satisfy two requests. Asked for A, X, X, A and given A, X,
    // Y, A, the count goes from 4 to 1. Order and surplus ingredients do not matter.
    int misses = static_cast<int>(requested.size());
    std::vector<SandwichMakerData*> left = sandwich->SandwichIngredientData();
    for (SandwichMakerData* entry : requested) {
        auto found = std::find(left.begin(), left.end(), entry);
        if (found == left.end()) continue;
        left.erase(found);
        --misses;
    }
    // The iterator is invalid after the erase, so the bubble is destroyed through it first.
    if (SandwichRequest* request = open->request.Get()) request->DestructRequest();
    charactersToRequests.erase(open);
    if (EmoteReactionManager* emotes = EmoteReactionManagerInstance.Get())
        emotes->GiveCharacterEmotion(character, GetMoodForMissCount(misses));
    charactersToRequestTimeout.push_back({character, SecondsUntilAskingForNextSandwich});
}

// Panel

void SandwichRequestManager::ShowSandwichDetailPanel(SandwichRequest* request) {
    if (Engine::GameObject* panel = SandwichRequestPanel.Get()) panel->SetActive(true);
    const std::vector<SandwichMakerData*> requested =
        request ? request->RequestedIngredients() : std::vector<SandwichMakerData*>{};
    // Walks the images, not the ingredients: with five images and four ingredients the fifth is
    // hidden, and ingredients beyond the last image are not shown. A null request hides them all.
    for (std::size_t i = 0; i < IngredientSpread.size(); ++i) {
        Engine::Image* image = IngredientSpread[i].Get();
        if (!image) continue;
        const bool shown = i < requested.size();
        image->GetGameObject()->SetActive(shown);
        if (shown) image->SetSprite(requested[i] ? requested[i]->itemSprite.Get() : nullptr);
    }
}

void SandwichRequestManager::CloseSandwichPanel() {
    if (Engine::GameObject* panel = SandwichRequestPanel.Get()) panel->SetActive(false);
}

} // namespace Veltra
