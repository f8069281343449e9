/*
 * Exercises how farm characters ask for sandwiches and how the manager answers what they eat. The
 * manager opens requests as the runtime ticks, so tests wait for one, report a sandwich as eaten
 * by a direct call and then read the outcome from the open request, the character's timeout and
 * the mood picture over its head. Requests and timeouts live in the manager's public maps, which
 * some tests change to reach a state sooner. A request object is destroyed once it is answered, so
 * whatever is needed from it has to be read before the next step. The last test checks the choice
 * of ingredients alone, without a farm.
 */
#include "items/sandwich/sandwich_request_manager.h"

#include "items/sandwich/draggable_2d_sandwich.h"
#include "items/sandwich/sandwich_maker_data.h"
#include "items/sandwich/sandwich_possible_combination.h"
#include "items/sandwich/sandwich_request.h"

#include "actors/characters/draggable_2d_character.h"
#include "actors/presentation/emote_reaction.h"
#include "content/actor_building.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_pictures.h"
#include "tests/content/farm_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;

class SandwichRequests : public Farmyard::Testing::FarmWorld {
protected:
    SandwichRequests() { EXPECT_TRUE(InFarm()); }

    // The farm brings its own manager, found by the name of its object; the tests adjust that one
    // in place.
    static SandwichRequestManager* Manager() {
        return GameObject::Find("SandwichRequests")->GetComponent<SandwichRequestManager>();
    }
    static Draggable2DCharacter* Character(const char* name) { return Find<Draggable2DCharacter>(name); }
    static SandwichMakerData* Data(const char* name) { return Assets::Find<SandwichMakerData>(name); }
    static std::vector<SandwichMakerData*> Stack(std::initializer_list<const char*> names) {
        std::vector<SandwichMakerData*> stack;
        for (const char* name : names) stack.push_back(Data(name));
        return stack;
    }

    // Built without a parent and not joined to the area, which is enough for the manager to read
    // its stack. The scope closes before SetIngredients, so the sandwich's hooks have run by then.
    static Draggable2DSandwich* Sandwich(const std::vector<SandwichMakerData*>& stack) {
        Draggable2DSandwich* sandwich = nullptr;
        {
            BuildScope scope;
            sandwich = Farmyard::Content::Dress2D<Draggable2DSandwich>(GameObject::Create("Sandwich"), "Sandwich",
                                                                       "farm.sandwich", {0.8f, 0.4f}, "Thing.Food.Sandwich");
        }
        sandwich->SetIngredients(stack);
        return sandwich;
    }

    // The mood picture last shown over `character`; none without one.
    static Sprite* MoodOver(Draggable2DCharacter* character) {
        Sprite* shown = nullptr;
        std::vector<EmoteReaction*> emotes;
        character->GetGameObject()->GetComponentsInChildren(emotes);
        // Emotes without a renderer are skipped, and with several the last one found wins.
        for (EmoteReaction* emote : emotes)
            if (SpriteRenderer* cloud = emote->_spriteRenderer.Get()) shown = cloud->GetSprite();
        return shown;
    }

    // Ticks until `character` asks, at most `seconds`.
    SandwichRequest* WaitForRequest(Draggable2DCharacter* character, double seconds) {
        // Looks before each half-second step and once more after the last, so 6 seconds mean 12
        // steps and an already open request costs no time. The result is null when none came.
        for (double waited = 0; waited < seconds; waited += 0.5) {
            if (SandwichRequest* request = Manager()->RequestOf(character)) return request;
            runtime.StepSeconds(0.5);
        }
        return Manager()->RequestOf(character);
    }
};

// Bread has to match, fillings may come in any order, and their number counts.
TEST_F(SandwichRequests, ScoresTheEatenSandwichAgainstTheRequest) {
    struct Case {
        const char* name;
        std::vector<SandwichMakerData*> requested, eaten;
        bool veryHappy;
    };
    // In the last case both requested cheeses could be found in the eaten sandwich if its single
    // cheese were matched twice. Expecting an unhappy answer shows that each eaten filling covers
    // only one requested filling.
    const std::vector<Case> cases = {
        {"the requested sandwich", Stack({"WheatBread", "Cheese", "Tomato", "WheatBread"}),
         Stack({"WheatBread", "Cheese", "Tomato", "WheatBread"}), true},
        {"the fillings in another order", Stack({"WheatBread", "Cheese", "Tomato", "WheatBread"}),
         Stack({"WheatBread", "Tomato", "Cheese", "WheatBread"}), true},
        {"another bread", Stack({"WheatBread", "Cheese", "Tomato", "WheatBread"}),
         Stack({"WhiteBread", "Cheese", "Tomato", "WhiteBread"}), false},
        {"a repeated filling eaten once", Stack({"WhiteBread", "Cheese", "Cheese", "WhiteBread"}),
         Stack({"WhiteBread", "Cheese", "Lettuce", "WhiteBread"}), false},
    };
    Draggable2DCharacter* farmer = Character("farmer");
    Sprite* veryHappy = SvgPictures::Load("sandwich/mood_very_happy");
    Sprite* unhappy = SvgPictures::Load("sandwich/mood_unhappy");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The previous case left the farmer with 30 seconds to wait, longer than the 6 allowed
        // below.
        Manager()->charactersToRequestTimeout.clear();
        SandwichRequest* request = WaitForRequest(farmer, 6);
        ASSERT_NE(request, nullptr);
        // Replaces the manager's own choice, so the case decides what was asked.
        request->SetSandwichIngredientsRequested(test.requested);

        Manager()->SandwichWasEaten(farmer, Sandwich(test.eaten));
        runtime.Step();
        EXPECT_EQ(Manager()->RequestOf(farmer), nullptr);
        EXPECT_EQ(MoodOver(farmer), test.veryHappy ? veryHappy : unhappy);
        ASSERT_NE(Manager()->TimeoutOf(farmer), nullptr);
        // The full timeout: the single step since the eating has not lowered it.
        EXPECT_FLOAT_EQ(Manager()->TimeoutOf(farmer)->remaining, 30);
        runtime.StepSeconds(5.5); // the emote is gone
    }
}

TEST_F(SandwichRequests, OnlyARequestingCharacterEatingASandwichCounts) {
    Draggable2DCharacter* farmer = Character("farmer");
    SandwichRequest* request = WaitForRequest(farmer, 6);
    ASSERT_NE(request, nullptr);
    // Exactly what was asked for, so in the calls below only the wrong food or the wrong eater can
    // be the reason for ignoring them.
    Draggable2DSandwich* sandwich = Sandwich(request->RequestedIngredients());
    Manager()->SandwichWasEaten(farmer, Find("Apple"));
    Manager()->SandwichWasEaten(Find("Cow"), sandwich);
    Manager()->SandwichWasEaten(nullptr, sandwich);
    // The same request object is still open, neither closed nor replaced, and no timeout was
    // started.
    EXPECT_EQ(Manager()->RequestOf(farmer), request);
    EXPECT_EQ(Manager()->TimeoutOf(farmer), nullptr);
}

TEST_F(SandwichRequests, AskAgainOnlyAfterTheTimeout) {
    Draggable2DCharacter* farmer = Character("farmer");
    Draggable2DCharacter* vet = Character("vet");
    // The farmer is served before the vet; the checks rely on that order.
    SandwichRequest* request = WaitForRequest(farmer, 6);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Manager()->RequestOf(vet), nullptr) << "one request a tick";
    ASSERT_NE(WaitForRequest(vet, 6), nullptr);
    GameObject* bubble = request->RequestBubbleBase.Get();
    EXPECT_TRUE(bubble->ActiveInHierarchy());
    // The request hangs under its character, so it follows wherever the character goes.
    EXPECT_EQ(request->GetTransform()->Parent(), farmer->GetTransform());

    // Tells after the step whether the request was destroyed; the raw pointer must not be used
    // from then on.
    const Weak<SandwichRequest> asked = request;
    Manager()->SandwichWasEaten(farmer, Sandwich(request->RequestedIngredients()));
    runtime.Step();
    EXPECT_FALSE(asked) << "the bubble is gone";
    // Its timeout falls by 5 s at each tick's visit and is cleared at the visit after it ran out.
    runtime.StepSeconds(30);
    // 30 / 5 = 6 visits bring the timeout to 0, but the clearing needs one more, so there is still
    // no request here. The wait below covers that next tick.
    EXPECT_EQ(Manager()->RequestOf(farmer), nullptr);
    EXPECT_NE(WaitForRequest(farmer, 6), nullptr);
    EXPECT_EQ(Manager()->TimeoutOf(farmer), nullptr);
}

TEST_F(SandwichRequests, TheBubbleHidesWhileItsCharacterIsCarried) {
    Draggable2DCharacter* vet = Character("vet");
    // The vet may have to wait for the second tick. With 5 seconds between ticks, 11 seconds cover
    // two.
    SandwichRequest* request = WaitForRequest(vet, 11);
    ASSERT_NE(request, nullptr);
    GameObject* bubble = request->RequestBubbleBase.Get();
    const Vector2 from = vet->Center();
    // The pointer is put over the vet before the press, and the press is then held for half a
    // second before moving.
    InputInjector::MouseMove(Screen(from));
    runtime.Step();
    InputInjector::MouseDown(0, Screen(from));
    runtime.StepSeconds(0.5);
    for (int i = 1; i <= 10; ++i) {
        // Ten moves of 0.1 carry the vet 1 unit to the left, ending where the button is released.
        InputInjector::MouseMove(Screen({from.x - 0.1f * static_cast<float>(i), from.y}));
        runtime.Step();
    }
    EXPECT_FALSE(bubble->ActiveInHierarchy());
    InputInjector::MouseUp(0, Screen({from.x - 1, from.y}));
    // Gives the drop time to finish before the bubble is looked for again.
    runtime.StepSeconds(1.5);
    EXPECT_TRUE(bubble->ActiveInHierarchy());
    EXPECT_EQ(request->GetTransform()->Parent(), vet->GetTransform()) << "it went along";

    // Once eaten, carrying the vet touches no bubble.
    Manager()->SandwichWasEaten(vet, Sandwich(request->RequestedIngredients()));
    runtime.Step();
    // The request was destroyed in the step before, so a drag handler still reaching for its
    // bubble would show up among the errors.
    Carry(vet, {vet->Center().x + 1, vet->Center().y});
    // Collected only to put the messages into the failure text.
    std::string errors;
    for (const LogEntry& entry : log.Entries())
        if (entry.level == LogLevel::Error) errors += entry.message + "\n";
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0) << errors;
}

TEST_F(SandwichRequests, ARequestOfACharacterThatLeftIsDropped) {
    Manager()->MaximumNumberOfRequesters = 0; // one open request at a time
    Draggable2DCharacter* farmer = Character("farmer");
    ASSERT_NE(WaitForRequest(farmer, 6), nullptr);
    // One more tick, at which the vet would have asked had there been room.
    runtime.StepSeconds(5);
    EXPECT_EQ(Manager()->RequestOf(Character("vet")), nullptr) << "the limit holds";
    Object::Destroy(farmer->GetGameObject());
    // Enough for one tick, which has to drop the farmer's entry and give the place to the vet.
    runtime.StepSeconds(5.5);
    // Exactly one entry: the farmer's did not stay behind beside the vet's.
    EXPECT_EQ(Manager()->charactersToRequests.size(), 1u);
    EXPECT_NE(Manager()->RequestOf(Character("vet")), nullptr);
}

TEST_F(SandwichRequests, NothingToChooseFromMakesNoRequest) {
    // Has an ingredient but no bread, so no sandwich can be put together from it.
    auto* noBread = Assets::Create<SandwichPossibleCombination>("NoBread");
    noBread->ValidIngredients.emplace_back(Data("Cheese"));
    auto* breadless = Assets::Create<SandwichPossibleCombinationCollection>("Breadless");
    breadless->Add(noBread);
    struct Case {
        const char* name;
        SandwichPossibleCombinationCollection* possible;
        const char* logged;
    };
    // Each row expects a different text, so a message left in the log by an earlier row cannot
    // satisfy a later one.
    const Case cases[] = {
        {"no combination", Assets::Create<SandwichPossibleCombinationCollection>("Nothing"), "holds no combination"},
        {"no bread", breadless, "has no bread or no ingredient"},
        {"no collection", nullptr, "no possible sandwiches set"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Manager()->possibleSandwiches = test.possible;
        // The log keeps growing over the cases, so each compares with its own starting count.
        const int errors = log.CountLevel(LogLevel::Error);
        // Spans two ticks, so the manager does try to open a request.
        runtime.StepSeconds(10.5);
        EXPECT_TRUE(Manager()->charactersToRequests.empty());
        EXPECT_GT(log.CountLevel(LogLevel::Error), errors);
        EXPECT_TRUE(log.Contains(test.logged));
    }
}

TEST(SandwichCombination, OneIngredientWithoutRepeatsIsTakenTwice) {
    Runtime runtime;
    auto* bread = Assets::Create<SandwichMakerData>("Rye");
    auto* cheese = Assets::Create<SandwichMakerData>("Cheddar");
    auto* combination = Assets::Create<SandwichPossibleCombination>("RyeCheddar");
    combination->ValidBreads.emplace_back(bread);
    combination->ValidIngredients.emplace_back(cheese);
    // With one bread and one ingredient there is nothing left to chance: the bread serves as both
    // slices, and the only ingredient fills both places between them instead of leaving one empty.
    EXPECT_EQ(combination->ChooseIngredients(), (std::vector<SandwichMakerData*>{bread, cheese, cheese, bread}));
}

} // namespace
