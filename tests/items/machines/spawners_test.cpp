// The spawners on the farm, built beside its own actors: the fixed spawner's count and its
// interaction, the reloadable spawner's refill, the manual recipe spawner's ids and the tag
// recipe spawner's collecting.

#include "tests/content/farm_world.h"

#include "actors/actor_template.h"
#include "actors/drag/hoistel.h"
#include "content/actor_building.h"
#include "core/tags/tag_query.h"
#include "engine/assets/game_event.h"
#include "engine/assets/object_template.h"
#include "flow/areas/area.h"
#include "flow/areas/play_area.h"
#include "items/machines/fixed_spawner.h"
#include "items/machines/fixed_spawner_interaction.h"
#include "items/machines/manual_counter_recipe_spawner.h"
#include "items/machines/reloadable_spawner.h"
#include "items/machines/tag_recipe_spawner.h"
#include "items/recipes/counter_recipe.h"
#include "items/recipes/tag_recipe.h"
#include "tests/support/actor_world.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::FarmWorld;
using Farmyard::Testing::StepUntil;

// Every test starts in the loaded farm. Make builds the spawner under test, New adds farm actors
// and Place stands in for a drop by calling the spawner's handler directly, so no pointer input or
// dragging is involved.
class Spawners : public FarmWorld {
protected:
    // A fatal assertion cannot be used in a constructor, so a failed farm entry is only recorded
    // and the test body still runs.
    Spawners() { EXPECT_TRUE(InFarm()); }

    static PlayArea* Farm() { return FindObjectOfType<PlayArea>(); }
    // A spawner of kind T on the ground at `x`, its fields set by `set` before its hooks run.
    template <typename T> static T* Make(float x, const std::function<void(T&)>& set = {}) {
        T* spawner = nullptr;
        {
            // The inner braces end the BuildScope before the return, so the caller gets a spawner
            // whose hooks have already read the fields. Setting a starting count after Make would
            // be too late for them.
            BuildScope scope;
            spawner = Farmyard::Content::Actor2D<T>(Farm(), "TestSpawner", "test.spawner", {x, -3, 0}, {1, 1},
                                                    "Thing.Machine.Spawner");
            // The default argument is an empty function, and calling an empty std::function
            // throws, hence the check.
            if (set) set(*spawner);
        }
        return spawner;
    }
    // A new actor of a registered farm kind at `at`.
    static Base2DActor* New(const char* kind, Vector3 at) {
        GameObject* made = Instantiate(Assets::Find<ObjectTemplate>(kind), at, Quaternion::Identity(), Farm()->GetTransform());
        return made->GetComponent<Base2DActor>();
    }
    // Looks through the whole scene, including actors the farm already had, so tests compare with
    // a count taken beforehand. The kind is told by its template asset: "Carrot" is looked up as
    // "CarrotTemplate".
    static int CountOf(const char* kind) {
        int count = 0;
        for (Base2DActor* actor : FindObjectsOfType<Base2DActor>())
            if (actor->Template() == Assets::Find<ActorTemplate>(std::string(kind) + "Template")) ++count;
        return count;
    }
    // The drag components' placed event, `placed` onto `onto`.
    static void Place(Base2DActor* placed, Base2DActor* onto, const std::function<void(Object*, Object*)>& notify) {
        // The handlers receive the two drag components, not the actors. Nothing is moved, so the
        // positions given to New have no part in the outcome.
        notify(placed->Draggable(), onto->Draggable());
    }
};

// First the arithmetic of the count, then what a spawn does with it.
TEST_F(Spawners, AFixedSpawnerHandsOutAtMostItsCount) {
    struct Case {
        int starting, maximum, reset;
        int startsWith, afterReset;
    };
    // The maximum caps both the start and a reset: 15 with a maximum of 10 starts at 10, and a
    // reset to 25 gives 10 again. There is no lower bound, so a reset to -1 stays -1. A count
    // below the maximum is taken as it is, as 4 reset to 2 shows.
    for (const Case& c : std::vector<Case>{{15, 10, 25, 10, 10}, {3, 10, -1, 3, -1}, {4, 4, 2, 4, 2}}) {
        auto* spawner = Make<FixedSpawner>(2, [&c](FixedSpawner& s) {
            s._startingSpawnCount = c.starting;
            s._maxSpawnCount = c.maximum;
        });
        EXPECT_EQ(spawner->CurrentSpawnCount(), c.startsWith);
        spawner->ResetSpawnCount(c.reset);
        EXPECT_EQ(spawner->CurrentSpawnCount(), c.afterReset);
        // Without an argument the reset goes back to the capped starting count, whatever the count
        // was: from -1 to 3 in the second case.
        spawner->ResetSpawnCount();
        EXPECT_EQ(spawner->CurrentSpawnCount(), c.startsWith);
        // Removed at once, so that the next case does not build its spawner beside this one.
        Object::DestroyImmediate(spawner->GetGameObject());
    }

    auto* spawned = Assets::Create<ObjectGameEvent>("TestSpawned");
    Object* heard = nullptr;
    Object* from = nullptr;
    // The listener writes into locals of this test, so every Spawn on a spawner that has this
    // event must happen before they go out of scope.
    spawned->AddListener([&](Object* const& value, Object* source) {
        heard = value;
        from = source;
    });
    auto* spawner = Make<FixedSpawner>(2, [spawned](FixedSpawner& s) {
        s._spawnedActor = Assets::Find<ObjectTemplate>("Carrot");
        s._startingSpawnCount = 2;
        s._onActorSpawned = spawned;
    });
    const int before = CountOf("Carrot");
    spawner->Spawn();
    // No step lies between Spawn and this check: the event is raised inside the call.
    ASSERT_NE(heard, nullptr);
    EXPECT_EQ(from, spawner);
    auto* copy = dynamic_cast<Base2DActor*>(heard);
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->GetTransform()->Position().x, 2, 1e-4f) << "no spawn points: at the spawner";
    // The copy is already registered with the play area under its own id.
    EXPECT_EQ(Farm()->FindActor(copy->ID(), true), copy);
    spawner->Spawn();
    // The third call finds the count at 0: the first two took it from 2 to 0, so only two carrots
    // are added and the count does not go below zero.
    spawner->Spawn();
    runtime.Step();
    EXPECT_EQ(CountOf("Carrot"), before + 2);
    EXPECT_EQ(spawner->CurrentSpawnCount(), 0);

    // A negative count serves nothing, just like zero; it does not stand for an endless supply.
    spawner->ResetSpawnCount(-1);
    spawner->Spawn();
    EXPECT_EQ(CountOf("Carrot"), before + 2);
}

TEST_F(Spawners, TheInteractionServesOnlyAFixedSpawner) {
    // Only the product is set here, so the spawner keeps its default counts.
    auto* spawner = Make<FixedSpawner>(2, [](FixedSpawner& s) { s._spawnedActor = Assets::Find<ObjectTemplate>("Carrot"); });
    // The interaction sits on the play area's object, not on the spawner, so it can know the
    // spawner only from the argument it is given.
    auto* interaction = Farm()->GetGameObject()->AddComponent<FixedSpawnerInteraction>();
    EXPECT_FALSE(interaction->CanInteract(Find<Actor>("Cow")));
    EXPECT_FALSE(interaction->CanInteract(nullptr));
    ASSERT_TRUE(interaction->CanInteract(spawner));
    const int before = CountOf("Carrot");
    interaction->RunInteraction(spawner);
    EXPECT_EQ(CountOf("Carrot"), before + 1) << "in the frame it runs";
    // The carrot is there before this step; the step gives the interaction the chance to end.
    runtime.Step();
    EXPECT_FALSE(interaction->IsRunning());
    // The default start is 10 and one carrot was handed out, which leaves 9.
    EXPECT_EQ(spawner->CurrentSpawnCount(), 9);
}

// Fruit is the reload here and a carrot the product, so a consumed object cannot be mistaken for a
// spawned one.
TEST_F(Spawners, EveryThirdMatchingObjectRefillsAReloadableSpawner) {
    auto* spawner = Make<ReloadableSpawner>(2, [](ReloadableSpawner& s) {
        s._spawnedActor = Assets::Find<ObjectTemplate>("Carrot");
        s._reloadingObjectRequiredCount = 3;
        s._reloadingObjectQuery = Farmyard::Content::Accepting("TestReloads", {"Thing.Fruit"});
    });
    // Emptied first, so that the refill shows as a jump from 0 to 10.
    spawner->ResetSpawnCount(0);
    auto notify = [spawner](Object* source, Object* target) { spawner->NotifyObjectPlaced(source, target); };
    Base2DActor* carrot = New("Carrot", {2, -2, 0});
    Place(carrot, spawner, notify);
    runtime.Step();
    EXPECT_TRUE(carrot) << "not matching: it stays on the spawner";
    EXPECT_EQ(spawner->CurrentReloadingObjectCount(), 0);

    // Weak references, because the pears are destroyed during the test and a raw pointer could not
    // tell.
    Weak<Base2DActor> pears[3];
    for (int i = 0; i < 3; ++i) {
        pears[i] = New("Pear", {2, -2, 0});
        Place(pears[i].Get(), spawner, notify);
        // Pears 0 and 1 only raise the reload counter. Pear 2 makes it three, and the count is
        // back at 10 within the same call.
        EXPECT_EQ(spawner->CurrentSpawnCount(), i < 2 ? 0 : 10) << i;
    }
    // The refill also starts the reload counter over, so the next one needs three new objects.
    EXPECT_EQ(spawner->CurrentReloadingObjectCount(), 0);
    runtime.Step();
    for (const auto& pear : pears) EXPECT_FALSE(pear) << "consumed";
    // A placement onto another object is not the spawner's.
    Base2DActor* pear = New("Pear", {2, -2, 0});
    // The pear would match the query, but the target is the cow. The counter was at 0 before, so a
    // wrongly counted pear would show as 1.
    Place(pear, Find<Base2DActor>("Cow"), notify);
    EXPECT_EQ(spawner->CurrentReloadingObjectCount(), 0);
}

TEST_F(Spawners, TheManualSpawnerMakesItsProductOnlyFromEnoughIds) {
    auto* recipe = Assets::Find<CounterRecipe>("Apple juice");
    ASSERT_NE(recipe, nullptr);
    auto* spawner = Make<ManualCounterRecipeSpawner>(2, [recipe](ManualCounterRecipeSpawner& s) {
        s._recipe = recipe;
        // The product is named by a factory key instead of a template pointer, and Spawn answers
        // with a promise for it.
        s.SpawnedObjectTemplate = AssetReference("", Farmyard::Content::FactoryKey("farm.apple_juice"));
    });
    // Null means that no ids are set, which differs from a list that is too short.
    EXPECT_EQ(spawner->ItemIDs(), nullptr);
    spawner->SetItems({"apple"});
    // An empty optional is the refusal: the recipe was not covered and no promise was started.
    EXPECT_FALSE(spawner->Spawn().has_value());
    ASSERT_NE(spawner->ItemIDs(), nullptr);
    EXPECT_EQ(*spawner->ItemIDs(), std::vector<std::string>{"apple"}) << "too few ids are kept";

    const int before = CountOf("AppleJuice");
    // Replaces the kept "apple" rather than adding to it.
    spawner->SetItems({"apple", "pear", "apple"});
    std::optional<Promise<Actor*>> made = spawner->Spawn();
    ASSERT_TRUE(made.has_value());
    // The ids are used up as soon as Spawn accepts them, before the promise has settled.
    EXPECT_EQ(spawner->ItemIDs(), nullptr);
    ASSERT_TRUE(StepUntil(runtime, [&] { return !made->IsPending(); }));
    ASSERT_TRUE(made->IsResolved());
    ASSERT_NE(made->Value(), nullptr);
    EXPECT_EQ(CountOf("AppleJuice"), before + 1);
    // Covers the refused spawn too: too few ids are an ordinary outcome and log no error.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(Spawners, TheTagSpawnerHidesWhatItNeedsAndMakesTheProductOnceComplete) {
    auto* recipe = Assets::Create<TagRecipe>("TestFruitRecipe");
    // One apple and one pear complete the recipe, so the second fitting placement must finish it.
    recipe->_ingredients = {{Farmyard::Content::Accepting("TestApples", {"Thing.Fruit.Apple"}), 1},
                            {Farmyard::Content::Accepting("TestPears", {"Thing.Fruit.Pear"}), 1}};
    // A carrot matches neither ingredient, so the same kind serves as the unwanted object and as
    // the product.
    recipe->_actorObjectTemplate = Assets::Find<ObjectTemplate>("Carrot");
    auto* success = Assets::Create<VoidGameEvent>("TestRecipeDone");
    int successes = 0;
    success->AddListener([&successes](Object*) { ++successes; });
    auto* spawner = Make<TagRecipeSpawner>(2, [recipe, success](TagRecipeSpawner& s) {
        s._recipe = recipe;
        s._eventOnRecipeSuccess = success;
    });
    auto notify = [spawner](Object* source, Object* target) { spawner->NotifyObjectPlaced(source, target); };

    Base2DActor* carrot = New("Carrot", {2, -2, 0});
    Place(carrot, spawner, notify);
    EXPECT_TRUE(carrot->GetGameObject()->ActiveSelf()) << "not needed: it stays where it was put";
    Weak<Base2DActor> apple = New("Apple", {2, -2, 0});
    Place(apple.Get(), spawner, notify);
    // A taken ingredient is only deactivated and kept in ConsumedActors; it still exists while the
    // recipe is incomplete.
    EXPECT_FALSE(apple->GetGameObject()->ActiveSelf());
    Place(apple.Get(), spawner, notify);
    EXPECT_EQ(spawner->ConsumedActors().size(), 1u) << "never taken twice";
    EXPECT_EQ(successes, 0);

    // Taken after the unwanted carrot was made, so that one is already in the count.
    const int before = CountOf("Carrot");
    Weak<Base2DActor> pear = New("Pear", {2, -2, 0});
    Place(pear.Get(), spawner, notify);
    // Completion happens inside the placement: the event has fired and the list is empty before
    // the next step. The step is needed for the ingredients to be gone.
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(spawner->ConsumedActors().empty());
    runtime.Step();
    EXPECT_FALSE(apple);
    EXPECT_FALSE(pear);
    EXPECT_EQ(CountOf("Carrot"), before + 1);
}

} // namespace
