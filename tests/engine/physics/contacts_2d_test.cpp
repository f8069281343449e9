/*
 * Checks which contact calls reach which objects, and on which fixed step. Each test builds
 * colliders, steps the world and compares the text events that ContactLog and ExitOnly append to
 * one global list; StepCounter supplies the step number in them. Take empties that list, so every
 * comparison covers only what happened since the last one. The later tests change the world from
 * inside a call, by destroying, disabling or adding things, and check what the rest of the pass
 * still delivers.
 */
#include "engine/core/format.h"
#include "engine/physics/physics_2d.h"
#include "tests/engine/physics/physics_test_world.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace physics_test;

namespace {

// Shared by all listeners, so the order of calls across different objects is kept and can be
// compared. Being global, it outlives a test and is cleared in SetUp.
std::vector<std::string> gEvents;
int gFixedStep = 0;

// Counts fixed steps; its hook runs before the step's physics.
class StepCounter : public Component {
protected:
    // Counting before the physics means the first step's contacts carry @1.
    void OnFixedUpdate() override { ++gFixedStep; }
};

// Records "<object>.<call>(<other object>)@<fixed step>".
class ContactLog : public Component {
protected:
    void OnTriggerEnter2D(Collider2D* other) override { Record("TriggerEnter", other); }
    void OnTriggerStay2D(Collider2D* other) override { Record("TriggerStay", other); }
    void OnTriggerExit2D(Collider2D* other) override { Record("TriggerExit", other); }
    // Only an enter is stored, so the stays and exits that follow leave the first touch available
    // for inspection.
    void OnCollisionEnter2D(const Collision2D& collision) override {
        Record("CollisionEnter", collision.collider);
        lastCollision = collision;
    }
    void OnCollisionStay2D(const Collision2D& collision) override { Record("CollisionStay", collision.collider); }
    void OnCollisionExit2D(const Collision2D& collision) override { Record("CollisionExit", collision.collider); }

public:
    Collision2D lastCollision;

private:
    // The other collider is null once it has been destroyed, which shows up as "none" in the
    // event.
    void Record(const char* call, const Collider2D* other) {
        gEvents.push_back(format("{}.{}({})@{}", GetGameObject()->GetName(), call,
                                 other ? other->GetGameObject()->GetName() : "none", gFixedStep));
    }
};

using Events = std::vector<std::string>;

class Contacts2DTest : public PhysicsTest {
protected:
    void SetUp() override {
        gEvents.clear();
        gFixedStep = 0;
        // The counter has to exist before the first step, or the events would be stamped with 0.
        GameObject::Create("clock")->AddComponent<StepCounter>();
    }
    static Events Take() { return std::exchange(gEvents, {}); }

    // Hands the collider back with its own type, so a creation call can be wrapped without a
    // separate statement.
    template <typename T> static T* Logged(T* collider) {
        collider->GetGameObject()->template AddComponent<ContactLog>();
        return collider;
    }
};

TEST_F(Contacts2DTest, TriggerEnterStayAndExitOnTheStepsTheyHappen) {
    Logged(Box("zone", {0, 0}, {1, 1}, 0, true));
    auto* mover = Logged(Place("mover", {-3, 0})->AddComponent<CircleCollider2D>());
    mover->SetRadius(0.25f);
    // Dragged like an actor under a finger: a kinematic body moved through its transform.
    Body(mover, RigidbodyType2D::Kinematic);
    for (int frame = 1; frame <= 9; ++frame) {
        // At frame 4 the circle's edge is at -0.75, short of the box's side at -0.5; at frame 8 it
        // is centred on 1 and its near edge, 0.75, is clear of 0.5.
        mover->GetTransform()->SetPosition({-3.0f + 0.5f * frame, 0, 0});
        runtime.Step(kStep);
    }
    // The circle overlaps the box at x -0.5, 0 and 0.5: fixed steps 5 to 7.
    EXPECT_EQ(Take(), (Events{"zone.TriggerEnter(mover)@5", "mover.TriggerEnter(zone)@5", "zone.TriggerStay(mover)@6",
                              "mover.TriggerStay(zone)@6", "zone.TriggerStay(mover)@7", "mover.TriggerStay(zone)@7",
                              "zone.TriggerExit(mover)@8", "mover.TriggerExit(zone)@8"}));
}

// Box2D makes no contacts between bodies that are not dynamic: the world finds these trigger
// overlaps itself, whichever side holds the trigger, and none where neither side is one.
TEST_F(Contacts2DTest, TriggerOverlapsWithoutADynamicBody) {
    // triggerLater builds the zone solid and switches it afterwards, so that the change is what
    // has to be noticed; meets says whether an enter and an exit are expected.
    struct Case {
        const char* name;
        bool zoneKinematic, zoneTrigger, moverTrigger, triggerLater;
        bool meets;
    };
    const Case cases[] = {
        {"static trigger, kinematic solid", false, true, false, false, true},
        {"static solid, kinematic trigger", false, false, true, false, true},
        {"kinematic trigger, kinematic solid", true, true, false, false, true},
        {"kinematic solid, kinematic trigger", true, false, true, false, true},
        {"trigger set after joining", false, true, false, true, true},
        {"neither a trigger", false, false, false, false, false},
        {"kinematic solid, kinematic solid", true, false, false, false, false},
    };
    std::vector<Collider2D*> movers;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Rows lie 10 units apart, so the cases share one world without touching each other.
        const float y = 10.0f * static_cast<float>(i);
        auto* zone = Logged(Box(format("zone{}", i), {0, y}, {1, 1}, 0, c.zoneTrigger && !c.triggerLater));
        if (c.zoneKinematic) Body(zone, RigidbodyType2D::Kinematic);
        if (c.triggerLater) zone->SetIsTrigger(true);
        auto* mover = Logged(Box(format("mover{}", i), {-3, y}, {0.5f, 0.5f}, 0, c.moverTrigger));
        Body(mover, RigidbodyType2D::Kinematic);
        movers.push_back(mover);
    }
    // Runs on to x 3, well past the zone, so the exit at step 8 falls within the run.
    for (int frame = 1; frame <= 12; ++frame) {
        for (std::size_t i = 0; i < movers.size(); ++i)
            movers[i]->GetTransform()->SetPosition({-3.0f + 0.5f * frame, 10.0f * static_cast<float>(i), 0});
        runtime.Step(kStep);
    }
    const Events seen = Take();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The mover overlaps the zone at x -0.5 to 0.5: fixed steps 5 to 7.
        const Events expected = cases[i].meets ? Events{format("zone{0}.TriggerEnter(mover{0})@5", i),
                                                        format("zone{0}.TriggerExit(mover{0})@8", i)}
                                               : Events{};
        // All rows log into one list, so the zone's own events are picked out by prefix. The dot
        // in the prefix keeps zone1 from matching a zone10. Stays are left out because only the
        // moments of entering and leaving are compared.
        Events ofZone;
        for (const std::string& event : seen)
            if (event.rfind(format("zone{}.", i), 0) == 0 && event.find("Stay") == std::string::npos)
                ofZone.push_back(event);
        EXPECT_EQ(ofZone, expected) << cases[i].name;
    }
}

// A world where nothing moved keeps its trigger overlaps without looking; whatever sets a still
// kinematic body going is seen at the step it moves in.
TEST_F(Contacts2DTest, AStillKinematicBodySetGoingMeetsTheTrigger) {
    struct Case {
        const char* name;
        std::function<void(Rigidbody2D&)> start;
    };
    const Case cases[] = {
        {"given a speed", [](Rigidbody2D& body) { body.SetVelocity({50, 0}); }},
        {"moved toward a target", [](Rigidbody2D& body) { body.MovePosition({0, body.Position().y}); }},
        {"its layer let collide", [](Rigidbody2D&) { Physics2D::IgnoreLayerCollision(8, 9, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops whatever the previous case left behind, including anything logged while its
        // objects were destroyed.
        Take();
        // The layer case starts with the boxes already overlapping, since only the layer rule
        // keeps them apart. The others start at x -1.5, leaving a gap of 0.75 to the zone that
        // must be crossed in one step.
        const bool byLayer = std::string(c.name) == "its layer let collide";
        auto* zone = Logged(Box("zone", {0, 50}, {1, 1}, 0, true));
        auto* mover = Logged(Box("mover", {byLayer ? 0.0f : -1.5f, 50}, {0.5f, 0.5f}));
        Rigidbody2D* body = Body(mover, RigidbodyType2D::Kinematic);
        if (byLayer) {
            zone->GetGameObject()->SetLayer(8);
            mover->GetGameObject()->SetLayer(9);
            // Set before the first step, so the overlap is never reported while the pair is
            // ignored. This case's start lifts the rule again, which also leaves the layers
            // colliding afterwards.
            Physics2D::IgnoreLayerCollision(8, 9, true);
        }
        // Several idle steps bring the world to the state where nothing has moved, the one in
        // which overlaps are kept without looking.
        for (int i = 0; i < 5; ++i) runtime.Step(kStep);
        EXPECT_EQ(Take(), Events{});
        c.start(*body);
        runtime.Step(kStep);
        const Events seen = Take();
        ASSERT_FALSE(seen.empty());
        // The counter runs on across the cases, so the expected step is read from it: 6, then 12,
        // then 18.
        EXPECT_EQ(seen.front(), format("zone.TriggerEnter(mover)@{}", gFixedStep));
        // Destroyed at once, since the next case puts objects of the same names in the same place
        // before another step.
        Object::DestroyImmediate(zone->GetGameObject());
        Object::DestroyImmediate(mover->GetGameObject());
    }
}

// A trigger that turns solid while a kinematic body overlaps it ends the overlap.
TEST_F(Contacts2DTest, TriggerTurnedSolidEndsItsKinematicOverlap) {
    auto* zone = Logged(Box("zone", {0, 0}, {2, 2}, 0, true));
    auto* visitor = Logged(Box("visitor", {0, 0}, {0.5f, 0.5f}));
    Body(visitor, RigidbodyType2D::Kinematic);
    runtime.Step(kStep);
    EXPECT_EQ(Take(), (Events{"zone.TriggerEnter(visitor)@1", "visitor.TriggerEnter(zone)@1"}));
    // From here both sides are solid and neither is dynamic, so the overlap ends and no collision
    // takes its place; the last step confirms the silence.
    zone->SetIsTrigger(false);
    runtime.Step(kStep);
    EXPECT_EQ(Take(), (Events{"zone.TriggerExit(visitor)@2", "visitor.TriggerExit(zone)@2"}));
    runtime.Step(kStep);
    EXPECT_EQ(Take(), Events{});
}

TEST_F(Contacts2DTest, CollisionEnterAndExitOnTheStepsTheyHappen) {
    // The floor's top is at y 0.5, so a ball of radius 0.25 touches it when centred at 0.75.
    auto* floor = Logged(Box("floor", {0, 0}, {4, 1}));
    auto* ball = Logged(Place("ball", {0, 3})->AddComponent<CircleCollider2D>());
    ball->SetRadius(0.25f);
    Body(ball, RigidbodyType2D::Dynamic, 0.0f);
    // Two steps without contact first, which is why the enter is expected at step 3.
    runtime.StepFrames(2, kStep);
    ball->GetTransform()->SetPosition({0, 0.75f, 0}); // resting on the floor's top
    runtime.StepFrames(2, kStep);
    ball->GetTransform()->SetPosition({0, 3, 0});
    runtime.Step(kStep);
    EXPECT_EQ(Take(),
              (Events{"floor.CollisionEnter(ball)@3", "ball.CollisionEnter(floor)@3", "floor.CollisionStay(ball)@4",
                      "ball.CollisionStay(floor)@4", "floor.CollisionExit(ball)@5", "ball.CollisionExit(floor)@5"}));

    // Each receiver gets the collision from its own side: collider is the other one, otherCollider
    // and otherRigidbody are its own.
    const Collision2D& seen = ball->GetComponent<ContactLog>()->lastCollision;
    EXPECT_EQ(seen.collider, floor);
    EXPECT_EQ(seen.otherCollider, ball);
    EXPECT_EQ(seen.otherRigidbody, ball->AttachedRigidbody());
    ASSERT_GE(seen.contactCount, 1);
    EXPECT_NEAR(seen.GetContact(0).normal.y, 1.0f, 1e-4f); // away from the floor, towards the ball
    EXPECT_NEAR(seen.GetContact(0).point.y, 0.5f, 0.02f);
    // The same contact seen from the floor has its normal reversed.
    EXPECT_NEAR(floor->GetComponent<ContactLog>()->lastCollision.GetContact(0).normal.y, -1.0f, 1e-4f);
}

TEST_F(Contacts2DTest, DestroyedColliderSendsExitToTheOtherSideOnly) {
    auto* zone = Logged(Box("zone", {0, 0}, {2, 2}, 0, true));
    auto* visitor = Logged(Box("visitor", {0, 0}, {0.5f, 0.5f}));
    Body(visitor, RigidbodyType2D::Dynamic, 0.0f);
    runtime.Step(kStep);
    EXPECT_EQ(Take(), (Events{"zone.TriggerEnter(visitor)@1", "visitor.TriggerEnter(zone)@1"}));
    EXPECT_TRUE(zone->IsTouching(visitor));
    EXPECT_TRUE(zone->IsTouchingLayers(LayerMask::GetMask("Default")));
    // A mask of 0 names no layer, so nothing can match however many contacts there are.
    EXPECT_FALSE(zone->IsTouchingLayers(0));

    // Destroy waits for the end of the frame, so step 2 still sends stays to both. At step 3 the
    // visitor and its log are gone: only the zone hears the exit, with null for the other side.
    Object::Destroy(visitor->GetGameObject()); // gone at the end of this frame
    runtime.Step(kStep);
    runtime.Step(kStep);
    EXPECT_EQ(Take(),
              (Events{"zone.TriggerStay(visitor)@2", "visitor.TriggerStay(zone)@2", "zone.TriggerExit(none)@3"}));
    EXPECT_FALSE(zone->IsTouching(ContactFilter2D::NoFilter()));
}

TEST_F(Contacts2DTest, DisabledColliderSendsExitToBothSides) {
    Logged(Box("zone", {0, 0}, {2, 2}, 0, true));
    auto* visitor = Logged(Box("visitor", {0, 0}, {0.5f, 0.5f}));
    Body(visitor, RigidbodyType2D::Dynamic, 0.0f);
    runtime.Step(kStep);
    Take();
    // Unlike destruction, disabling leaves both objects alive, so both hear the exit and each can
    // still name the other.
    visitor->SetEnabled(false);
    runtime.Step(kStep);
    EXPECT_EQ(Take(), (Events{"zone.TriggerExit(visitor)@2", "visitor.TriggerExit(zone)@2"}));
    runtime.Step(kStep);
    EXPECT_TRUE(Take().empty());

    // Nothing moved, but enabling counts as a new meeting: an enter at step 4, not a stay.
    visitor->SetEnabled(true);
    runtime.Step(kStep);
    EXPECT_EQ(Take(), (Events{"zone.TriggerEnter(visitor)@4", "visitor.TriggerEnter(zone)@4"}));
}

TEST_F(Contacts2DTest, ContactsReachTheBodysObjectAndDisabledComponents) {
    Box("zone", {0, 0}, {2, 2}, 0, true);
    auto* actor = Place("actor", {0, 3});
    actor->AddComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    // Contact calls are delivered to a disabled component too, so this log must still record.
    actor->AddComponent<ContactLog>()->SetEnabled(false);
    auto* hand = Place("hand", {0, 3});
    // The hand has no body of its own, so its collider belongs to the actor's. The call goes to
    // the collider's object first and then to the body's.
    hand->GetTransform()->SetParent(actor->GetTransform());
    hand->AddComponent<ContactLog>();
    hand->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    runtime.Step(kStep);
    // Moving the parent carries the hand into the zone. At y 3 its lower edge was 2.75, clear of
    // the zone's top at 1.
    actor->GetTransform()->SetPosition({0, 0, 0});
    runtime.Step(kStep);
    EXPECT_EQ(Take(), (Events{"hand.TriggerEnter(zone)@2", "actor.TriggerEnter(zone)@2"}));
}

TEST_F(Contacts2DTest, ACallMayDestroyTheOtherObject) {
    class Swallow : public Component {
    protected:
        void OnTriggerEnter2D(Collider2D* other) override { Object::DestroyImmediate(other->GetGameObject()); }
    };
    auto* zone = Logged(Box("zone", {0, 0}, {2, 2}, 0, true));
    // Added after the log, so the enter is recorded before the visitor is destroyed. The visitor's
    // own enter never arrives, because its log dies with it in the middle of the pass.
    zone->GetGameObject()->AddComponent<Swallow>();
    Body(Logged(Box("visitor", {0, 0}, {0.5f, 0.5f})), RigidbodyType2D::Dynamic, 0.0f);
    runtime.Step(kStep);
    runtime.Step(kStep);
    EXPECT_EQ(Take(), (Events{"zone.TriggerEnter(visitor)@1", "zone.TriggerExit(none)@2"}));
    EXPECT_EQ(GameObject::Find("visitor"), nullptr);
}

// Hears exits only: a pair of it and a collider without listeners has nobody to hear its stays.
class ExitOnly : public Component {
protected:
    void OnTriggerExit2D(Collider2D* other) override {
        gEvents.push_back(format("{}.TriggerExit({})@{}", GetGameObject()->GetName(),
                                 other ? other->GetGameObject()->GetName() : "none", gFixedStep));
    }
};

// At a stay on the fixed step given, does what it was given to.
class ActOnStay : public Component {
public:
    // act runs once, in the first stay heard on this fixed step; an empty act is skipped.
    int step = 0;
    std::function<void()> act;

protected:
    void OnTriggerStay2D(Collider2D*) override {
        // The action is moved out before it runs, so it cannot run twice, and the temporary keeps
        // it alive while it changes the world.
        if (gFixedStep == step && act) std::exchange(act, nullptr)();
    }
};

TEST_F(Contacts2DTest, AHookKeepsBeingCalledWhenTheOthersOfItsTypeAreFoundEmpty) {
    auto* zone = Box("zone", {0, 0}, {2, 2}, 0, true);
    zone->GetGameObject()->AddComponent<ExitOnly>();
    auto* visitor = Box("visitor", {0, 0}, {0.5f, 0.5f});
    Body(visitor, RigidbodyType2D::Dynamic, 0.0f);
    // One visit takes three steps: enter, stay and exit. The two visits therefore end at steps 3
    // and 6.
    const auto visit = [&] {
        visitor->GetTransform()->SetPosition({0, 0, 0});
        runtime.StepFrames(2, kStep);
        visitor->GetTransform()->SetPosition({5, 0, 0});
        runtime.Step(kStep);
    };
    visit();
    // A second one, made after its type was found to lack the other hooks.
    visitor->GetGameObject()->AddComponent<ExitOnly>();
    // What was learned about the type from the first component must not silence the exit hook of
    // the second: now both sides report.
    visit();
    EXPECT_EQ(Take(), (Events{"zone.TriggerExit(visitor)@3", "zone.TriggerExit(visitor)@6",
                              "visitor.TriggerExit(zone)@6"}));
}

// A trap and a mouse meet first; a cheese lies on a plate, a pair made later, so it comes after
// in each pass. At fixed step 4 a stay of the trap changes the cheese's pair: what that brings is
// sent in the same pass, though by then the pair has had nothing to say for a while.
class CallsFurtherOnTest : public Contacts2DTest {
protected:
    void SetUp() override {
        // The base goes first, since it resets the step count that the trap's step 4 is measured
        // against.
        Contacts2DTest::SetUp();
        // The trap's pair is made before the cheese's, so its stay is handled earlier in each pass
        // and can affect what comes after it.
        trap = Box("trap", {0, 0}, {2, 2}, 0, true)->GetGameObject()->AddComponent<ActOnStay>();
        trap->step = 4;
        Body(Box("mouse", {0, 0}, {0.5f, 0.5f}), RigidbodyType2D::Dynamic, 0.0f);
        cheese = Box("cheese", {10, 0}, {0.5f, 0.5f});
        Body(cheese, RigidbodyType2D::Dynamic, 0.0f);
        plate = Box("plate", {10, 0}, {2, 2}, 0, true)->GetGameObject();
    }
    ActOnStay* trap = nullptr;
    BoxCollider2D* cheese = nullptr;
    GameObject* plate = nullptr;
};

TEST_F(CallsFurtherOnTest, AContactACallEndsSendsItsExitInThatPass) {
    plate->AddComponent<ExitOnly>();
    // The pair has been touching since step 1. Disabling the cheese at step 4 must give an exit
    // stamped 4, not one put off until step 5.
    trap->act = [this] { cheese->SetEnabled(false); };
    runtime.StepFrames(5, kStep);
    EXPECT_EQ(Take(), (Events{"plate.TriggerExit(cheese)@4"}));
}

TEST_F(CallsFurtherOnTest, AListenerACallAddsHearsThatPass) {
    // The pair had no listener through steps 1 to 3, so nothing was logged. The new log hears a
    // stay at 4 and no enter, because the contact is not new.
    trap->act = [this] { plate->AddComponent<ContactLog>(); };
    runtime.StepFrames(5, kStep);
    EXPECT_EQ(Take(), (Events{"plate.TriggerStay(cheese)@4", "plate.TriggerStay(cheese)@5"}));
}

TEST_F(Contacts2DTest, ALaterReceiverSeesTheBodyAnEarlierCallDestroyed) {
    class DropBody : public Component {
    protected:
        void OnCollisionEnter2D(const Collision2D&) override { Object::DestroyImmediate(GetComponent<Rigidbody2D>()); }
    };
    class SeeBody : public Component {
    public:
        // A null here could also mean the hook never ran, which is why called is kept beside it.
        const Rigidbody2D* seen = nullptr;
        bool called = false;

    protected:
        void OnCollisionEnter2D(const Collision2D& collision) override {
            called = true;
            // Taken from the collision as it stands when this receiver is called, after DropBody
            // has removed the body.
            seen = collision.otherRigidbody;
        }
    };
    Box("floor", {0, 0}, {4, 1});
    auto* ball = Place("ball", {0, 0.75f})->AddComponent<CircleCollider2D>();
    ball->SetRadius(0.25f);
    Body(ball, RigidbodyType2D::Dynamic, 0.0f);
    // DropBody is added before SeeBody so that its hook runs first; the other way round the body
    // would still be there to see.
    ball->GetGameObject()->AddComponent<DropBody>();
    auto* see = ball->GetGameObject()->AddComponent<SeeBody>();
    runtime.Step(kStep);
    // The ball is static now: no body, rather than the freed one.
    EXPECT_TRUE(see->called);
    EXPECT_EQ(see->seen, nullptr);
    EXPECT_EQ(ball->AttachedRigidbody(), nullptr);
}

TEST_F(Contacts2DTest, LayersThatIgnoreEachOtherRaiseNoContacts) {
    constexpr int kGhost = 9;
    Logged(Box("zone", {0, 0}, {2, 2}, 0, true));
    Body(Logged(Box("ghost", {0, 0}, {0.5f, 0.5f}, kGhost)), RigidbodyType2D::Dynamic, 0.0f);
    // Box puts the zone on layer 0, so this pair covers the zone and the ghost.
    Physics2D::IgnoreLayerCollision(0, kGhost);
    runtime.StepFrames(3, kStep);
    EXPECT_TRUE(Take().empty());
    // Lifting the rule reports the standing overlap as an enter on the next step, although nothing
    // moved.
    Physics2D::IgnoreLayerCollision(0, kGhost, false);
    runtime.Step(kStep);
    EXPECT_EQ(Take(), (Events{"zone.TriggerEnter(ghost)@4", "ghost.TriggerEnter(zone)@4"}));
}

} // namespace
