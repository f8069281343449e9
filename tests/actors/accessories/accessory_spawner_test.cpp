/*
 * Checks how accessories and their stands are set up for a visit, in two parts. The first runs the
 * spawner's two routines one after the other: one collects the unlocked accessories, the other
 * collects the stands and hangs each accessory on its own. The second fills the list of stands by
 * hand and checks only where the layout puts them. Both share the fixture's spawner, whose public
 * lists carry the results from step to step.
 */
#include "actors/accessories/accessory_spawner.h"

#include "actors/accessories/accessory.h"
#include "actors/accessories/accessory_collection.h"
#include "actors/accessories/accessory_holder.h"
#include "actors/accessories/accessory_template.h"
#include "core/id/unique_id.h"
#include "tests/actors/actor_2d_world.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Farmyard::Testing::Actor2DWorld;
using Veltra::Accessory;
using Veltra::AccessoryHolder;
using Veltra::AccessorySpawner;
using Veltra::AccessoryTemplate;

class AccessorySpawnerTest : public Actor2DWorld {
protected:
    AccessorySpawnerTest() {
        spawner = GameObject::Create("Spawner")->AddComponent<AccessorySpawner>();
        spawner->activeArea = area;
        root = GameObject::Create("Stands")->GetTransform();
        // Off the origin, so a layout that forgot to add the root's position would fail.
        root->SetPosition({-4, -2, 0});
        spawner->accessoryHolderRoot = root;
    }

    // A registered actor with `id`, as a visit before this one left it.
    template <typename T> T* Registered(const std::string& name, const std::string& id, Veltra::ActorTemplate* kind = nullptr) {
        // The position is of no interest here, as these actors are looked up by ID, so they may
        // all share one spot.
        T* actor = Actor<T>(name, {0, 5, 0}, {0.5f, 0.5f}, nullptr, kind);
        actor->GetGameObject()->template AddComponent<Veltra::ID::UniqueID>()->SetID(id);
        return actor;
    }

    AccessorySpawner* spawner = nullptr;
    Transform* root = nullptr;
};

// On a second visit the unlocked accessories and their stands are found under their ids, the
// locked one is left out, and each accessory is hung on its own stand.
TEST_F(AccessorySpawnerTest, AVisitFindsWhatAnEarlierOneLeftAndSkipsWhatIsLocked) {
    auto* hatKind = Assets::Create<AccessoryTemplate>("HatTemplate");
    hatKind->displayName = "hat";
    hatKind->uniqueId = std::string("accessory.hat");
    auto* scarfKind = Assets::Create<AccessoryTemplate>("ScarfTemplate");
    scarfKind->displayName = "scarf";
    scarfKind->uniqueId = std::string("accessory.scarf");
    scarfKind->isLocked = true;
    scarfKind->unlockKey = TextReference::Fixed("unlocks.scarf");
    auto* collection = Assets::Create<Veltra::AccessoryCollection>("Accessories");
    collection->Add(hatKind);
    collection->Add(scarfKind);
    spawner->accessories = collection;
    auto* hat = Registered<Accessory>("hat", "accessory.hat", hatKind);
    // The scarf is registered and present just like the hat, so its lock is the only reason for it
    // to be left out.
    auto* scarf = Registered<Accessory>("scarf", "accessory.scarf", scarfKind);
    // A stand goes by a prefix and the display name, "hat", while the accessory itself goes by its
    // uniqueId.
    auto* stand = Registered<AccessoryHolder>("stand", "SpawnedAccessoryHolders.hat");
    runtime.StepFrames(2);
    for (Veltra::Base2DActor* actor : {static_cast<Veltra::Base2DActor*>(hat), static_cast<Veltra::Base2DActor*>(scarf),
                                       static_cast<Veltra::Base2DActor*>(stand)})
        area->AddActor(actor);

    // This routine must finish first: the next one hangs up what it has put into
    // SpawnedAccessories.
    RoutineHandle accessories = StartRoutine(spawner, spawner->SpawnUnlockedAccessories());
    runtime.StepFrames(3);
    ASSERT_FALSE(accessories.IsRunning());
    RoutineHandle stands = StartRoutine(spawner, spawner->SpawnAccessoryHoldersAndHoldAccessories());
    runtime.StepFrames(3);
    ASSERT_FALSE(stands.IsRunning());

    ASSERT_EQ(spawner->SpawnedAccessories.size(), 1u);
    // Compares pointers, so a newly made hat with the same ID would not pass.
    EXPECT_EQ(spawner->SpawnedAccessories[0].Get(), hat);
    ASSERT_EQ(spawner->SpawnedAccessoryHolders.size(), 1u);
    EXPECT_EQ(stand->GetHeldAccessory(), hat);
    EXPECT_EQ(scarf->HoldingObject(), nullptr);
}

// Stands go into at most two rows, the count split evenly, each row spread over its width from
// the root; a row of one is centred. Their accessories come along.
TEST_F(AccessorySpawnerTest, StandsAreLaidOutInRows) {
    struct Case {
        int stands;
        std::vector<Vector2> places; // relative to the root
    };
    // Five stands split into 3 and 2. The first row spreads over 9.5, which gives steps of 9.5 / 2
    // = 4.75, and the shorter second row keeps those steps, 4.5 higher. A single stand goes to the
    // middle, 9.5 / 2 = 4.75.
    for (const Case& c : {Case{5, {{0, 0}, {4.75f, 0}, {9.5f, 0}, {0, 4.5f}, {4.75f, 4.5f}}}, Case{1, {{4.75f, 0}}}}) {
        SCOPED_TRACE(testing::Message() << c.stands << " stands");
        // Drops the entries of the previous case, whose stands have been destroyed.
        spawner->SpawnedAccessoryHolders.clear();
        std::vector<AccessoryHolder*> made;
        for (int i = 0; i < c.stands; ++i) made.push_back(Actor<AccessoryHolder>("stand", {0, 8, 0}, {0.5f, 0.2f}));
        auto* hat = Actor<Accessory>("hat", {3, 8, 0}, {0.4f, 0.3f});
        runtime.StepFrames(2);
        // Hung on the last stand before the layout runs, so the hat has to be moved along with it.
        made.back()->HoldAccessory(hat, true);
        for (AccessoryHolder* stand : made) spawner->SpawnedAccessoryHolders.emplace_back(stand);

        spawner->PositionHoldersIntoRows();
        for (std::size_t i = 0; i < made.size(); ++i) {
            EXPECT_NEAR(At(made[i]).x, root->Position().x + c.places[i].x, 1e-4f) << i;
            EXPECT_NEAR(At(made[i]).y, root->Position().y + c.places[i].y, 1e-4f) << i;
        }
        // The hat starts at x 3 and in both cases should end at -4 + 4.75 = 0.75, so a hat left
        // behind is noticed.
        EXPECT_NEAR(At(hat).x, At(made.back()).x, 1e-4f);
        for (AccessoryHolder* stand : made) Object::DestroyImmediate(stand->GetGameObject());
    }
}

} // namespace
