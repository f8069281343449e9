/*
 * Shows what three component caches remember when the scene changes behind them: one that keeps
 * hits and misses per object, one that settles on a single found component, and one with a size
 * limit. The tests ask a cache, then add components, destroy objects or reset, and ask again. A
 * result that differs from what the object now holds is therefore often the expected one. Objects
 * come from the fixture's Make.
 */
#include "core/caches/component_cache.h"
#include "core/caches/qfn_component_cache.h"
#include "core/caches/qfn_self_component_cache.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

namespace {

using Engine::GameObject;

class Hoof : public Engine::Component {};

class ComponentCacheTest : public ::testing::Test {
protected:
    // Without a parent the object is a root, and without withHoof it has nothing to find, which is
    // how the tests provoke a miss.
    GameObject* Make(const char* name, GameObject* parent = nullptr, bool withHoof = false) {
        auto* object = GameObject::Create(name, parent ? parent->GetTransform() : nullptr);
        if (withHoof) object->AddComponent<Hoof>();
        return object;
    }

    Engine::Runtime runtime;
    Engine::LogCapture log;
};

TEST_F(ComponentCacheTest, AMissIsRememberedUntilReset) {
    QFNComponentCache<Hoof> cache;
    GameObject* calf = Make("calf");
    EXPECT_EQ(cache.GetComponent(calf), nullptr);
    Hoof* hoof = calf->AddComponent<Hoof>();
    // Still null although the calf has a Hoof by now: the stored miss answers, and only after
    // Reset is the object searched again.
    EXPECT_EQ(cache.GetComponent(calf), nullptr);
    cache.Reset();
    EXPECT_EQ(cache.GetComponent(calf), hoof);
}

TEST_F(ComponentCacheTest, ADestroyedObjectsEntryNeverAnswersForANewObject) {
    QFNComponentCache<Hoof> cache;
    // Whether an address is reused depends on the allocator, so one round might not meet the case.
    // Twenty make it likely.
    for (int round = 0; round < 20; ++round) {
        GameObject* cow = Make("cow", nullptr, true);
        ASSERT_NE(cache.GetComponent(cow), nullptr);
        Engine::Object::DestroyImmediate(cow);
        // Often made at the address the destroyed one had.
        GameObject* stone = Make("stone");
        // A cache that went by address alone would hand out the cow's destroyed Hoof here.
        ASSERT_EQ(cache.GetComponent(stone), nullptr) << "round " << round;
        Engine::Object::DestroyImmediate(stone);
    }
}

TEST_F(ComponentCacheTest, ParentLookupStartsAboveTheObject) {
    QFNComponentCache<Hoof> cache;
    GameObject* root = Make("root");
    GameObject* horse = Make("horse", root, true);
    GameObject* rider = Make("rider", horse);
    GameObject* hat = Make("hat", rider, true);
    // The root has no parent to search. The horse's own Hoof does not count, and the root above it
    // has none.
    EXPECT_EQ(cache.GetComponentInParent(root), nullptr);
    EXPECT_EQ(cache.GetComponentInParent(horse), nullptr);
    // From the hat the search passes the rider, which has none, and ends at the horse. The hat's
    // own Hoof is skipped.
    EXPECT_EQ(cache.GetComponentInParent(hat), horse->GetComponent<Hoof>());
    // Every ancestor visited was remembered on its own, misses included.
    rider->AddComponent<Hoof>();
    EXPECT_EQ(cache.GetComponent(rider), nullptr);
}

TEST_F(ComponentCacheTest, SelfCacheKeepsWhatItFoundFirst) {
    QFNSelfComponentCache<Hoof> cache;
    GameObject* pony = Make("pony");
    GameObject* mule = Make("mule", nullptr, true);
    EXPECT_EQ(cache.GetComponent(pony), nullptr);
    Hoof* ponyHoof = pony->AddComponent<Hoof>();
    // Unlike in the first test, the earlier miss gives way without a Reset once the component is
    // added.
    EXPECT_EQ(cache.GetComponent(pony), ponyHoof);
    // After a hit the argument no longer matters: the mule has a Hoof of its own, yet the pony's
    // comes back.
    EXPECT_EQ(cache.GetComponent(mule), ponyHoof);

    // A miss is remembered for its object until a component is added somewhere.
    QFNSelfComponentCache<Hoof> other;
    GameObject* donkey = Make("donkey");
    EXPECT_EQ(other.GetComponent(donkey), nullptr);
    // The donkey's miss does not answer for another object.
    EXPECT_EQ(other.GetComponent(mule), mule->GetComponent<Hoof>());
    QFNSelfComponentCache<Hoof> late;
    EXPECT_EQ(late.GetComponent(donkey), nullptr);
    EXPECT_EQ(late.GetComponent(donkey), nullptr);
    Hoof* donkeyHoof = donkey->AddComponent<Hoof>();
    EXPECT_EQ(late.GetComponent(donkey), donkeyHoof);
}

TEST_F(ComponentCacheTest, BoundedCacheDropsTheOldestAndTheDestroyed) {
    ComponentCache<Hoof> cache(2);
    GameObject* first = Make("first", nullptr, true);
    GameObject* second = Make("second");
    GameObject* third = Make("third", nullptr, true);
    // With room for two, the third lookup pushes out the first object. The second, a miss, takes a
    // place like a hit does, so second and third end at 0 and 1.
    cache.GetComponent(first);
    cache.GetComponent(second);
    cache.GetComponent(third);
    EXPECT_EQ(cache.Find(first), -1);
    EXPECT_EQ(cache.Find(second), 0);
    EXPECT_EQ(cache.Find(third), 1);
    // A smaller limit takes effect at once and drops the oldest entry, so the third moves from 1
    // to 0.
    cache.SetMaxCacheSize(1);
    EXPECT_EQ(cache.Find(second), -1);
    EXPECT_EQ(cache.Find(third), 0);

    cache.SetMaxCacheSize(3);
    cache.GetComponent(second);
    Engine::Object::DestroyImmediate(third);
    cache.Validate();
    EXPECT_EQ(cache.Find(second), 0);
    // Find takes objects as well as components, so the cast says which null is meant.
    EXPECT_EQ(cache.Find(static_cast<GameObject*>(nullptr)), -1);
}

TEST_F(ComponentCacheTest, BoundedCacheKeepsOneEntryPerKindAskedFirst) {
    ComponentCache<Hoof> cache(10);
    GameObject* cart = Make("cart");
    GameObject* wheel = Make("wheel", cart, true);
    EXPECT_EQ(cache.GetComponent(cart), nullptr);
    EXPECT_EQ(cache.GetComponentInChildren(cart), wheel->GetComponent<Hoof>());
    EXPECT_EQ(cache.GetComponentInChildren(cart), wheel->GetComponent<Hoof>());
    // Entries stand in the order asked: the miss of the plain lookup at 0, the wheel's Hoof from
    // the first search in children at 1.
    EXPECT_EQ(cache.Find(wheel->GetComponent<Hoof>()), 1);

    GameObject* found = nullptr;
    EXPECT_TRUE(cache.GetSceneObject(wheel->GetComponent<Hoof>(), found));
    // The answer is the object the lookup was made for, not the wheel that carries the component.
    EXPECT_EQ(found, cart);
    // Three entries for the cart: each Reset forgets the first of them.
    cache.Reset(cart);
    EXPECT_EQ(cache.Find(wheel->GetComponent<Hoof>()), 0);
    cache.Reset(cart);
    EXPECT_EQ(cache.Find(cart), 0);
    cache.Reset(cart);
    EXPECT_EQ(cache.Find(cart), -1);

    Hoof* stray = Make("stray", nullptr, true)->GetComponent<Hoof>();
    // Filled beforehand, so that null afterwards proves a failed call clears it.
    found = cart;
    EXPECT_FALSE(cache.GetSceneObject(stray, found));
    EXPECT_EQ(found, nullptr);
    // A negative limit is refused with an error, and the old limit of 10 stays.
    cache.SetMaxCacheSize(-1);
    EXPECT_EQ(cache.MaxCacheSize(), 10);
    EXPECT_TRUE(log.Contains("[ComponentCache]", Engine::LogLevel::Error));
}

} // namespace
