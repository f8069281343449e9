// The farm's food machine, pressed through its buttons' notification interactions: what the
// shelf holds against the shown recipe, a product the factory cannot make, the arrows and the
// busy mark; and the wood shed's own order of things, built on the same farm.

#include "tests/content/farm_world.h"

#include "abilities/interactions/interaction_kinds.h"
#include "actors/actor_template.h"
#include "actors/factories/addressable_actor_factory.h"
#include "core/tags/tag.h"
#include "core/tags/tag_container.h"
#include "core/tags/tag_query.h"
#include "engine/assets/object_template.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "flow/areas/area.h"
#include "items/machines/food_recipe_maker.h"
#include "items/machines/wood_recipe_maker.h"
#include "items/recipes/counter_recipe.h"
#include "items/recipes/counter_recipe_collection.h"
#include "items/recipes/recipe_ingredient_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::FarmWorld;

// A factory whose every product comes out as nothing.
class EmptyFactory : public AddressableActorFactory {
public:
    // The promise is fulfilled at once, but with null. To the machine this is a success that
    // carries no actor, a different path from a rejected promise.
    Promise<Base2DActor*> CreateActor(const ActorFactoryArguments&) override {
        Promise<Base2DActor*> made;
        made.Resolve(nullptr);
        return made;
    }
};

// Drives the farm's own food machine the way a player would: `OnShelf` puts fruit on the intake
// shelf, `OnlyRecipe` swaps in a recipe, `Press` runs a button's interaction, and `Products`
// counts the juice in the world. Production takes time, so a test presses, may check the busy mark
// at once, then steps the runtime before it looks at the result.
class RecipeMakerTest : public FarmWorld {
protected:
    RecipeMakerTest() {
        EXPECT_TRUE(InFarm());
        machine = Find<FoodRecipeMaker>("FoodMachine");
        shelf = Find("FoodMachineShelf");
        apple = Assets::Find<ActorTemplate>("AppleTemplate");
        pear = Assets::Find<ActorTemplate>("PearTemplate");
    }

    // A new apple (or pear) held by the shelf.
    Base2DActor* OnShelf(const char* kind = "Apple") {
        BuildScope building;
        // Made at the shelf's position and then handed to the shelf, which holds it from here on.
        GameObject* made = Instantiate(Assets::Find<ObjectTemplate>(kind), shelf->GetTransform()->Position(), Quaternion::Identity());
        auto* actor = made->GetComponent<Base2DActor>();
        shelf->BeginHold(actor, true, true, true);
        return actor;
    }
    // The machine shows only `recipe`.
    void OnlyRecipe(std::vector<CounterRecipe::Ingredient> ingredients, ActorTemplate* product) {
        auto* recipe = Assets::Create<CounterRecipe>("TestRecipe");
        recipe->_ingredients = std::move(ingredients);
        recipe->_resultTemplate = product;
        auto* recipes = Assets::Create<CounterRecipeCollection>("TestRecipes");
        recipes->Add(recipe);
        // The whole collection is replaced, so the recipe is the only one. `UpdateSpawner` has to
        // follow, so that the machine shows and makes the new recipe.
        machine->_recipes = recipes;
        machine->UpdateSpawner();
    }
    void Press(const char* button) {
        auto* actor = Find(button);
        // The button is also passed as the actor that runs the interaction.
        actor->GetComponent<NotificationInteraction>()->RunInteraction(actor);
    }
    // Counts apple juice in the whole world, wherever it lies. A recipe with another product does
    // not raise the number.
    int Products() const {
        int count = 0;
        for (Base2DActor* actor : FindObjectsOfType<Base2DActor>())
            if (actor->Template() == Assets::Find<ActorTemplate>("AppleJuiceTemplate")) ++count;
        return count;
    }

    FoodRecipeMaker* machine = nullptr;
    Base2DActor* shelf = nullptr;
    ActorTemplate* apple = nullptr;
    ActorTemplate* pear = nullptr;
};

TEST_F(RecipeMakerTest, TheShelfMakesTheRecipeOnlyWhenItHoldsEveryIngredient) {
    ActorTemplate* juice = Assets::Find<ActorTemplate>("AppleJuiceTemplate");
    // Any fruit, shown on the sign by the apple's picture.
    auto* fruit = Assets::Create<Tags::TagQuery>("AnyFruit");
    fruit->queryTags = Assets::Create<Tags::TagContainer>("AnyFruitTags", std::vector<Tags::Tag*>{Tags::Tag::CreateTag("Thing.Fruit")});
    // A tag below "Thing.Fruit" matches as well as the tag itself.
    fruit->tagComparisonOperation = Tags::TagComparisonOperation::MatchOrHasParent;
    fruit->QuerySpriteRepresentation = apple->previewSprite;
    // In "short by two" the recipe needs 3 and the shelf has 1, so 2 are reported missing and the
    // apple is not used up. In "a count of 0 still needs one" the single apple fills the apple
    // entry, and the query entry stays unfilled although it asks for 0, so nothing is made.
    const struct {
        const char* name;
        std::vector<CounterRecipe::Ingredient> ingredients;
        int apples;
        bool made;
        // How many of this case's apples still exist afterwards. A failed attempt must use none.
        int applesLeft;
        // A part of the expected message, or null when the text is not checked.
        const char* logged;
    } cases[] = {
        {"two apples", {{apple, {}, 2}}, 2, true, 0, nullptr},
        {"one more than needed", {{apple, {}, 2}}, 3, true, 1, nullptr},
        {"apple named twice", {{apple, {}, 1}, {apple, {}, 1}}, 2, true, 0,
         "[FoodRecipeMaker] An ingredient appears multiple times in the same current recipe."},
        {"short by two", {{apple, {}, 3}}, 1, false, 1,
         "[FoodRecipeMaker] Not all ingredients were present, could not make recipe: [apple: 2]"},
        {"a pear missing", {{apple, {}, 1}, {pear, {}, 1}}, 1, false, 1, "[pear: 1]"},
        // The second apple falls through to the query once the apple entry is filled.
        {"an apple and any fruit", {{apple, {}, 1}, {{}, fruit, 1}}, 2, true, 0, nullptr},
        {"a count of 0 still needs one", {{apple, {}, 1}, {{}, fruit, 0}}, 1, false, 1, "[AnyFruit: 0]"},
        {"nothing on the shelf", {{apple, {}, 2}}, 0, false, 0, "[FoodRecipeMaker] There were no ingredients on the intake shelf."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a message from an earlier case could satisfy the check of a later one.
        log.Clear();
        OnlyRecipe(c.ingredients, juice);
        // Weak, so that an apple used by the machine counts as gone without being tracked in any
        // other way.
        std::vector<Weak<Base2DActor>> apples;
        for (int i = 0; i < c.apples; ++i) apples.emplace_back(OnShelf());
        // Juice from earlier cases stays in the world, so each case compares with the count before
        // its own press.
        const int before = Products();
        Press("FoodMachineGo");
        // Asked straight after the press, with no step between: a recipe that can be made marks
        // the machine busy at once, and a refused one never does.
        EXPECT_EQ(machine->IsSpawning(), c.made) << "busy from the start of production";
        runtime.StepSeconds(2.5);
        EXPECT_FALSE(machine->IsSpawning());
        EXPECT_EQ(Products(), before + (c.made ? 1 : 0));
        int left = 0;
        // With three apples and a recipe for two, one handle is still valid.
        for (const Weak<Base2DActor>& kept : apples) left += kept ? 1 : 0;
        EXPECT_EQ(left, c.applesLeft);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        // Missing ingredients are an ordinary outcome, so they may be logged but not as an error.
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
        // Leftovers are destroyed, or the next case would start with more apples than its row
        // says.
        for (const Weak<Base2DActor>& kept : apples)
            if (kept) Object::DestroyImmediate(kept->GetGameObject());
    }
}

TEST_F(RecipeMakerTest, TheProductSlidesOutAndIsAnActorOfTheFarm) {
    // Two apples are what the farm's first recipe needs, and the machine starts on that one.
    OnShelf();
    OnShelf();
    Press("FoodMachineGo");
    runtime.StepSeconds(2.5);
    Base2DActor* product = nullptr;
    for (Base2DActor* actor : FindObjectsOfType<Base2DActor>())
        if (actor->Template() == Assets::Find<ActorTemplate>("AppleJuiceTemplate")) product = actor;
    ASSERT_NE(product, nullptr);
    // After 2.5 seconds the slide is over and the product rests at the animation's target, within
    // a hundredth of a unit.
    EXPECT_NEAR(product->GetTransform()->Position().x, machine->_outputAnimationTarget->Position().x, 0.01f);
    EXPECT_EQ(product->GetTransform()->Parent(), machine->_outputShelf.Get());
    // The farm's area must find the product under its own ID, so being parented to the shelf is
    // not enough.
    EXPECT_EQ(product->CurrentArea()->FindActor(product->ID(), true), product) << "the farm saves it";
}

TEST_F(RecipeMakerTest, AProductTheFactoryCannotMakeEndsProductionAndFreesTheMachine) {
    // A kind whose key names nothing, and a factory that makes nothing.
    auto* unknown = Assets::Create<ActorTemplate>("Unknown");
    unknown->addressableLocation = "actors/nothing_here";
    BuildScope building;
    auto* empty = GameObject::Create("EmptyFactory")->AddComponent<EmptyFactory>();
    // The first case keeps the real factory but gives it a key that leads nowhere. The second asks
    // for a valid product from a factory that delivers null. Both must end in the same error and
    // the same idle state.
    const struct {
        const char* name;
        ActorTemplate* product;
        AddressableActorFactory* factory;
    } cases[] = {
        {"rejected", unknown, machine->_actorFactory.Get()},
        {"made nothing", Assets::Find<ActorTemplate>("AppleJuiceTemplate"), empty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        OnlyRecipe({{apple, {}, 2}}, c.product);
        // Set anew in each round, because the second case swaps the real factory for the empty
        // one.
        machine->_actorFactory = c.factory;
        OnShelf();
        OnShelf();
        Press("FoodMachineGo");
        ASSERT_TRUE(machine->IsSpawning());
        // The smoke runs from the press, so a failed production has to stop it as well as clear
        // the busy mark.
        EXPECT_TRUE(machine->_smokeL->IsPlaying());
        runtime.StepSeconds(1);
        EXPECT_FALSE(machine->IsSpawning()) << "free again, not busy for ever";
        EXPECT_FALSE(machine->_smokeL->IsPlaying());
        EXPECT_FALSE(machine->_smokeR->IsPlaying());
        EXPECT_TRUE(log.Contains("[FoodRecipeMaker] The product of the current recipe could not be made", LogLevel::Error));
        EXPECT_EQ(Products(), 0);
    }
}

TEST_F(RecipeMakerTest, TheArrowsWrapAndEveryPressWaitsWhileBusy) {
    // The wrap checks depend on exactly two recipes: left goes from 0 to 1, and right from 1 back
    // to 0.
    ASSERT_EQ(machine->_recipes->Count(), 2);
    ASSERT_EQ(machine->CurrentRecipeIndex(), 0);
    Press("FoodMachineLeft");
    EXPECT_EQ(machine->CurrentRecipeIndex(), 1) << "left of the first is the last";
    EXPECT_EQ(machine->_recipeResultRenderer->GetSprite(), Assets::Find<ActorTemplate>("FruitSaladTemplate")->PreviewSprite());
    EXPECT_TRUE(machine->_ingredientPlus->ActiveSelf()) << "two ingredients";
    Press("FoodMachineRight");
    EXPECT_EQ(machine->CurrentRecipeIndex(), 0) << "right of the last is the first";
    // The plus depends on the number of entries and not on the amount: one entry for two apples
    // shows none.
    EXPECT_FALSE(machine->_ingredientPlus->ActiveSelf()) << "one ingredient, two apples";

    OnShelf();
    OnShelf();
    Press("FoodMachineGo");
    ASSERT_TRUE(machine->IsSpawning());
    // Both presses come during production. Neither may change the recipe, and the second "Go" must
    // not be kept for later, so one product is all there is at the end.
    Press("FoodMachineRight");
    Press("FoodMachineGo");
    EXPECT_EQ(machine->CurrentRecipeIndex(), 0);
    runtime.StepSeconds(2.5);
    EXPECT_EQ(Products(), 1) << "one production per press that was not ignored";
}

TEST_F(RecipeMakerTest, ARecipeLongerThanTheDisplaysShowsItsFirstIngredientsWithAWarning) {
    // Three entries for two displays: the apple and the pear are shown and the third entry is left
    // out.
    OnlyRecipe({{apple, {}, 1}, {pear, {}, 1}, {apple, {}, 3}}, Assets::Find<ActorTemplate>("FruitSaladTemplate"));
    EXPECT_TRUE(log.Contains("[FoodRecipeMaker] Food Maker only has 2 displays, can't hold all 3 ingredients in the current "
                             "recipe, only displaying first available ones",
                             LogLevel::Warning));
    ASSERT_EQ(machine->_displays.size(), 2u);
    EXPECT_EQ(machine->_displays[1]->CurrentIngredient()->ingredient.Get(), pear);
    EXPECT_FALSE(machine->_ingredientPlus->ActiveSelf()) << "the plus is only for exactly two";
}

TEST_F(RecipeMakerTest, AMachineWithoutRecipesLogsAtEveryButtonOfTheArea) {
    // Replaced without calling `UpdateSpawner`, so the errors counted below come from the button
    // presses.
    machine->_recipes = Assets::Create<CounterRecipeCollection>("NoRecipes");
    log.Clear();
    Press("FoodMachineLeft");
    // Another notification button of the area, not the machine's.
    BuildScope building;
    auto* other = GameObject::Create("OtherButton")->AddComponent<NotificationInteraction>();
    // The actor is the signpost, which has nothing to do with the machine. Its notification still
    // reaches it.
    other->RunInteraction(Find("Signpost"));
    int errors = 0;
    for (const LogEntry& entry : log.Entries())
        if (entry.level == LogLevel::Error &&
            entry.message ==
                "[FoodRecipeMaker] There are no recipes for the FoodRecipeMaker, so we cannot scroll through the recipes available.")
            ++errors;
    // One error for the left arrow and one for the unrelated button.
    EXPECT_EQ(errors, 2);
}

// The wood shed on the same shelf, buttons and recipes.
class WoodRecipeMakerTest : public RecipeMakerTest {
protected:
    // `Build` is a method of its own so that its scope has closed before the step that runs the
    // shed's first frame.
    WoodRecipeMakerTest() {
        Build();
        // Its first frame: it hears the buttons from now on.
        runtime.Step();
    }
    void Build() {
        BuildScope building;
        // Placed beside the food machine under the same parent.
        shed = GameObject::Create("WoodShed", machine->GetTransform()->Parent())->AddComponent<WoodRecipeMaker>();
        shed->_template = machine->_template;
        // The shed shares the machine's recipes, factory, shelves and buttons, so the helpers of
        // the base fixture work for it unchanged.
        shed->_recipes = machine->_recipes;
        shed->_actorFactory = machine->_actorFactory;
        shed->_intakeShelf = machine->_intakeShelf;
        shed->_outputShelf = machine->_outputShelf;
        shed->_outputSpawnPoint = machine->_outputSpawnPoint;
        shed->_outputAnimationTarget = machine->_outputAnimationTarget;
        shed->_goButtonActor = machine->_goButtonActor;
        shed->_leftButtonActor = machine->_leftButtonActor;
        shed->_rightButtonActor = machine->_rightButtonActor;
        shed->_litwindow = GameObject::Create("Window", shed->GetTransform());
        // The food machine hears nothing more.
        machine->_goButtonActor = nullptr;
    }
    WoodRecipeMaker* shed = nullptr;
};

TEST_F(WoodRecipeMakerTest, IsBusyFromTheGoPressAndReadyOnlyAfterItsCancelSequence) {
    Press("FoodMachineGo");
    EXPECT_TRUE(shed->IsSpawning()) << "busy at the press";
    // The extra 0.1 seconds carry the test past the start delay and into the cancel sequence.
    runtime.StepSeconds(WoodRecipeMaker::kStartDelay + 0.1);
    // The shelf's own actor is offered too, and makes nothing.
    EXPECT_TRUE(log.Contains("[WoodRecipeMaker] Unable to use selected ingredients on intake to produce recipe"));
    EXPECT_TRUE(shed->IsSpawning()) << "the cancel sequence runs";
    // Together the two waits last 0.1 seconds longer than delay and cancel sequence, so the shed
    // must be free by now.
    runtime.StepSeconds(WoodRecipeMaker::kCancelSeconds);
    EXPECT_FALSE(shed->IsSpawning());
}

TEST_F(WoodRecipeMakerTest, WhatRidesOnAUsedIngredientStaysOnTheShelf) {
    Weak<Base2DActor> first = OnShelf();
    // The second of the two apples that the recipe needs.
    OnShelf();
    // The pear rides on the first apple.
    Weak<Base2DActor> rider = OnShelf("Pear");
    // `OnShelf` put the pear on the shelf, and this moves it below the apple. Destroying a parent
    // destroys its children, so the shed has to move the rider off before it uses up the apple.
    Base2DActor::Reparent(rider->GetTransform(), first->GetTransform());
    Press("FoodMachineGo");
    runtime.StepSeconds(4);
    EXPECT_FALSE(first);
    ASSERT_TRUE(rider);
    // The rider must be back on the intake shelf itself, not merely still alive somewhere.
    EXPECT_EQ(rider->GetTransform()->Parent(), shed->_intakeShelf.Get());
    // The food machine lost its "Go" button in `Build`, so this juice comes from the shed.
    EXPECT_EQ(Products(), 1);
    EXPECT_FALSE(shed->IsSpawning());
    EXPECT_FALSE(shed->_litwindow->ActiveSelf());
}

} // namespace
