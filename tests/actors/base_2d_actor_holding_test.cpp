#include "actors/base_2d_actor.h"

#include "actors/characters/draggable_2d_character.h"
#include "actors/vehicles/vehicle.h"
#include "engine/render/sorting_layer.h"
#include "tests/actors/actor_2d_world.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Engine;
using Farmyard::Testing::Actor2DWorld;
using Veltra::Base2DActor;
using Veltra::Draggable2DObject;

class HoldingTest : public Actor2DWorld {
protected:
    // Puts `child` on `holder` as a release onto it does.
    void PlaceOn(Base2DActor* holder, Base2DActor* child) {
        EXPECT_TRUE(holder->Draggable()->TryPlace({0, 0, 0}, child->Draggable(), false));
    }
};

// Which actors a holder takes: what its placement query accepts, when it has a surface to put
// them on; never itself, what it carries, or what a character holds.
TEST_F(HoldingTest, PlacementFiltersDecideWhoTakesWhom) {
    auto* crate = Surface("crate", {0, 0, 0}, {2, 1}, 0, {"Thing.apple"});
    auto* apple = Actor("apple", {5, 0, 0});
    auto* bucket = Actor("bucket", {-5, 0, 0});
    auto* shelf = Actor("shelf", {8, 0, 0}); // no surface
    shelf->_tagQueryForObjectsToPlaceOnToThis = Query("shelfAccepts", {"Thing"});
    auto* basket = Surface("basket", {0, 1, 0}, {1, 1}, 0, {"Thing"});
    auto* character = Actor<Veltra::Draggable2DCharacter>("character", {-8, 0, 0});
    auto* pear = Actor("pear", {3, 0, 0});
    runtime.StepFrames(2);
    PlaceOn(crate, basket);
    pear->NotifyPlacedOnCharacter(character);

    struct Case {
        const char* name;
        Base2DActor* holder;
        Base2DActor* candidate;
        bool takes;
    };
    for (const Case& c : {Case{"a query match", crate, apple, true}, Case{"a query mismatch", crate, bucket, false},
                          Case{"no surface", shelf, apple, false}, Case{"itself", basket, basket, false},
                          Case{"what it carries", basket, crate, false},
                          Case{"what a character holds", basket, pear, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.holder->CanPlace(c.candidate), c.takes);
    }
}

// A full holder lets go of its oldest child when a new one is put on it directly; one moved
// under it through its drag component first (as a release onto it does) drops nobody. The
// oldest leaves half a unit to the right and does not fall: it still names the holder.
TEST_F(HoldingTest, AFullHolderDropsItsOldestChild) {
    auto* crate = Surface("crate", {0, 0, 0}, {3, 1}, 3);
    std::vector<Draggable2DObject*> inside;
    for (float x : {-1.0f, 0.0f, 1.0f}) inside.push_back(Actor("in", {x, 1, 0}, {0.5f, 0.5f}, crate->GetTransform()));
    auto* direct = Actor("direct", {5, 0, 0});
    auto* placed = Actor("placed", {-5, 0, 0});
    runtime.StepFrames(2);
    ASSERT_EQ(crate->HeldActors().size(), 3u);

    PlaceOn(crate, placed);
    EXPECT_EQ(inside[0]->GetTransform()->Parent(), crate->GetTransform());

    const Vector3 oldestWas = At(inside[0]);
    crate->BeginHold(direct, true, true, false);
    EXPECT_EQ(inside[0]->GetTransform()->Parent(), area->GetTransform());
    EXPECT_EQ(inside[0]->HoldingObject(), crate);
    runtime.StepSeconds(1);
    EXPECT_NEAR(At(inside[0]).x, oldestWas.x + 0.5f, 1e-3f);
    EXPECT_FALSE(inside[0]->IsFallRunning());
}

// Two children dropped at one height on one crate never share a height: the second sits 0.01
// lower, so their depths stay apart.
TEST_F(HoldingTest, ChildrenOnOneLevelKeepTheirHeightsApart) {
    auto* crate = Surface("crate", {0, 0, 0}, {3, 1});
    auto* first = Actor("first", {-0.5f, 1, 0}, {0.5f, 0.5f});
    auto* second = Actor("second", {0.5f, 1, 0}, {0.5f, 0.5f});
    runtime.StepFrames(2);
    crate->BeginHold(first, true, true, false);
    crate->BeginHold(second, true, true, false);

    EXPECT_NEAR(first->GetTransform()->LocalPosition().y, 1, 1e-4f);
    EXPECT_NEAR(second->GetTransform()->LocalPosition().y, 0.99f, 1e-4f);
}

// The deepest actor of a stack that matches: of a crate carrying box, jar and pear, with the
// box and the pear matching, the pear; none when nothing matches.
TEST_F(HoldingTest, TheDeepestMatchInAStackIsFound) {
    auto* crate = Surface("crate", {0, 0, 0}, {2, 1});
    auto* box = Surface("box", {0, 1, 0}, {1.5f, 1}, 0, {}, crate->GetTransform());
    auto* jar = Surface("jar", {0, 2, 0}, {1, 1}, 0, {}, box->GetTransform());
    auto* pear = Actor("pear", {0, 3, 0}, {0.5f, 0.5f}, jar->GetTransform());
    runtime.StepFrames(2);
    ASSERT_EQ(pear->HoldingObject(), jar);

    Veltra::Tags::TagQuery* food = Query("food", {"Thing.box", "Thing.pear"});
    EXPECT_EQ(crate->FindDeepestChildMatchingQuery(food), pear);
    EXPECT_EQ(crate->FindDeepestChildMatchingQuery(Query("none", {"Thing.bucket"})), nullptr);
}

// A stack of three goes where its bottom goes: carried by the crate, box and apple move with it,
// stay held, and share its grabbed layer while it is held.
TEST_F(HoldingTest, AStackOfThreeIsMovedByItsBottom) {
    const int grabbedLayer = SortingLayers::Register("Grabbed");
    settings->grabbedLayer = grabbedLayer;
    Ground(-10, 10, -3);
    auto* crate = Surface("crate", {-4, -3, 0}, {2, 1});
    auto* box = Surface("box", {2, -3, 0}, {1.5f, 1});
    box->Draggable()->sendPlaceToParent = false; // it takes what lands on it itself
    auto* apple = Actor("apple", {5, -3, 0}, {0.5f, 0.5f});
    runtime.StepFrames(2);
    Carry(box, -4, -1);
    runtime.StepSeconds(1);
    Carry(apple, -4, 0.5f);
    runtime.StepSeconds(1);
    ASSERT_EQ(box->HoldingObject(), crate);
    ASSERT_EQ(apple->HoldingObject(), box);
    const Vector3 boxOnCrate = At(box) - At(crate);
    const Vector3 appleOnCrate = At(apple) - At(crate);

    Grab(crate);
    DragTo(crate, 1, 0);
    for (Base2DActor* actor : {static_cast<Base2DActor*>(crate), static_cast<Base2DActor*>(box), static_cast<Base2DActor*>(apple)})
        EXPECT_EQ(actor->GetComponent<SpriteRenderer>()->SortingLayerID(), grabbedLayer) << actor->GetGameObject()->GetName();
    Release(crate);
    runtime.StepSeconds(1);

    EXPECT_NEAR(At(crate).x, 1, 1e-3f);
    EXPECT_NEAR(At(crate).y, -3, 1e-3f);
    EXPECT_NEAR((At(box) - At(crate)).x, boxOnCrate.x, 1e-3f);
    EXPECT_NEAR((At(box) - At(crate)).y, boxOnCrate.y, 1e-3f);
    EXPECT_NEAR((At(apple) - At(crate)).x, appleOnCrate.x, 1e-3f);
    EXPECT_NEAR((At(apple) - At(crate)).y, appleOnCrate.y, 1e-3f);
    EXPECT_EQ(box->HoldingObject(), crate);
    EXPECT_EQ(apple->HoldingObject(), box);
    EXPECT_EQ(apple->GetComponent<SpriteRenderer>()->SortingLayerID(), settings->defaultLayer);
}

// A held actor names its holder weakly: when the holder goes, the actor stays in the world, names
// nobody, and can be picked up and let fall like any other.
TEST_F(HoldingTest, AHeldActorWhoseHolderIsDestroyedStaysInTheWorld) {
    struct Case {
        const char* name;
        std::function<GameObject*(Base2DActor*)> hold; // returns the holder to destroy
    };
    const Case cases[] = {
        {"a character",
         [this](Base2DActor* apple) {
             auto* character = Actor<Veltra::Draggable2DCharacter>("character", {8, -3, 0});
             apple->NotifyPlacedOnCharacter(character);
             return character->GetGameObject();
         }},
        {"a vehicle",
         [this](Base2DActor* apple) {
             auto* vehicle = Actor<Veltra::Vehicle>("vehicle", {8, -3, 0});
             apple->NotifyPlacedOnVehicle(vehicle);
             return vehicle->GetGameObject();
         }},
        {"a crate that overflowed",
         [this](Base2DActor* apple) {
             auto* crate = Surface("crate", {0, -3, 0}, {2, 1}, 1);
             PlaceOn(crate, apple);
             runtime.StepSeconds(0.5);
             crate->BeginHold(Actor("pear", {4, -3, 0}), true, true, false);
             return crate->GetGameObject();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ground(-10, 10, -3);
        auto* apple = Actor("apple", {-2, -3, 0});
        runtime.StepFrames(2);
        GameObject* holder = c.hold(apple);
        runtime.StepFrames(2);
        Object::Destroy(holder);
        runtime.StepFrames(2);

        ASSERT_FALSE(apple->IsDestroyed());
        EXPECT_EQ(apple->HoldingObject(), nullptr);
        EXPECT_EQ(apple->HoldingCharacter(), nullptr);
        EXPECT_EQ(apple->HoldingVehicle(), nullptr);
        Carry(apple, -6, 0);
        runtime.StepSeconds(1);
        EXPECT_NEAR(At(apple).x, -6, 1e-3f);
        EXPECT_NEAR(At(apple).y, -3, 1e-3f);
        Object::Destroy(apple->GetGameObject());
        for (Collider2D* ground : FindObjectsOfType<Collider2D>())
            if (ground->GetGameObject()->GetName() == "Ground") Object::Destroy(ground->GetGameObject());
        runtime.StepFrames(2);
    }
}

} // namespace
