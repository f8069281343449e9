#pragma once

// The sandwich game of a kitchen: every few seconds a free character of the scene is asked to
// want a sandwich (a SandwichRequest bubble over it); a sandwich reported eaten by it is scored
// against the request, answered with a mood emote, and the character waits before asking again.
//
//     manager->SandwichWasEaten(character, sandwich);   // from the content's eating rule
//
// Up to MaximumNumberOfRequesters + 1 requests are open at once: the limit test is
// "open <= maximum". Requests whose character or bubble is gone are dropped at every tick.
// Nothing of it is saved.

#include "actors/presentation/emote_reaction.h"
#include "engine/async/routine.h"
#include "engine/core/component.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Image;
class ObjectTemplate;
} // namespace Engine

namespace Veltra {

class Actor;
class Draggable2DCharacter;
class SandwichPossibleCombinationCollection;
class SandwichRequest;

class SandwichRequestManager : public Engine::Component {
public:
    struct OpenRequest {
        Engine::Weak<Draggable2DCharacter> character;
        Engine::Weak<SandwichRequest> request;
    };
    struct Timeout {
        Engine::Weak<Draggable2DCharacter> character;
        // Seconds left.
        float remaining = 0;
    };

    // Seconds of game time between two assignments, and what a waiting character's timeout
    // drops by at each visit.
    float FrequencyOfAssigningSandwichAsks = 5;
    // Seconds a character waits after it ate.
    float SecondsUntilAskingForNextSandwich = 30;
    std::int32_t MaximumNumberOfRequesters = 3;
    // In the order they were made.
    std::vector<OpenRequest> charactersToRequests;
    std::vector<Timeout> charactersToRequestTimeout;
    Engine::Weak<SandwichPossibleCombinationCollection> possibleSandwiches;
    // A template whose root carries a SandwichRequest.
    Engine::Weak<Engine::ObjectTemplate> SandwichRequestTemplate;
    Engine::Weak<EmoteReactionManager> EmoteReactionManagerInstance;
    Engine::Weak<Engine::GameObject> SandwichRequestPanel;
    std::vector<Engine::Weak<Engine::Image>> IngredientSpread;

    // The open request of `character`, or none.
    SandwichRequest* RequestOf(const Draggable2DCharacter* character) const;
    // Remaining seconds of `character`'s timeout, or none when it has none.
    const Timeout* TimeoutOf(const Draggable2DCharacter* character) const;

    // Scores `eaten` against `eater`'s request; anything but a requesting character eating a
    // sandwich is ignored.
    void SandwichWasEaten(Actor* eater, Actor* eaten);
    static MoodUIType GetMoodForMissCount(int misses) { return misses == 0 ? MoodUIType::VeryHappy : MoodUIType::Unhappy; }
    void ShowSandwichDetailPanel(SandwichRequest* request);
    void CloseSandwichPanel();
    // One pass of the assignment routine.
    void AssignSandwichRequest();

protected:
    void OnCreate() override;

private:
    static Engine::Routine AssignRoutine(Engine::Weak<SandwichRequestManager> self);
    void PruneRequests();
    Draggable2DCharacter* ChooseCharacter();
    void MakeRequest(Draggable2DCharacter* character);
};

} // namespace Veltra
