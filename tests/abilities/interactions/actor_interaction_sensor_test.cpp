// Sensors ticked in batch 0 of the update loop report each arrival and departure once, find an
// actor through its body, see only their layers and the first 100 colliders; indicators show
// the interactions' flags with sprites.

#include "abilities/interactions/box_actor_interaction_sensor.h"
#include "abilities/interactions/sphere_actor_interaction_sensor.h"
#include "abilities/interactions/sprite_actor_interaction_indicator.h"

#include "abilities/interactions/actor_interaction.h"
#include "actors/actor.h"
#include "core/update/update_controller.h"
#include "engine/assets/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Update::UpdateController;

// The layer as an index: SetLayer takes the 3 as it is, while the sensor's mask takes it as a bit,
// 1 << 3 = 8.
constexpr int kSensed = 3;

class ActorInteractionSensorTest : public ::testing::Test {
protected:
    // An actor with a unit box collider on the sensed layer at x.
    Actor* Animal(const char* name, float x) {
        GameObject* object = GameObject::Create(name);
        object->SetLayer(kSensed);
        object->GetTransform()->SetPosition({x, 0, 0});
        object->AddComponent<BoxCollider>();
        return object->AddComponent<Actor>();
    }
    // Makes a sensor of the asked shape on an object of its own. Every sensor made here raises the
    // fixture's same three events, so Frame hears them all together and cannot tell which sensor
    // raised what. A test that compares Frame's text needs a single live sensor.
    template <typename T> T* Sensor() {
        auto* sensor = GameObject::Create("Sensor")->AddComponent<T>();
        sensor->_interactionLayers = 1 << kSensed;
        sensor->_onSensorActorAdded = added;
        sensor->_onSensorActorRemoved = removed;
        sensor->_onSensorUpdated = updated;
        return sensor;
    }
    // Steps one frame and notes, for that frame, what the sensor raised.
    std::string Frame() {
        // The text keeps the order of the calls: "+Cow!" means the arrival was raised before the
        // updated event, and an empty text means that none of the three was raised in this frame.
        std::string seen;
        const auto a = added->AddListener([&](Object* const& actor, Object*) { seen += "+" + actor->GetName(); });
        const auto r = removed->AddListener([&](Object* const& actor, Object*) { seen += "-" + actor->GetName(); });
        const auto u = updated->AddListener([&](Object*) { seen += "!"; });
        runtime.Step();
        // The listeners hold a reference to the local seen, so they must go before the return.
        // Left in place they would write to a dead string on the next frame and report everything
        // twice.
        added->RemoveListener(a);
        removed->RemoveListener(r);
        updated->RemoveListener(u);
        return seen;
    }
    std::vector<std::string> Frames(int count) {
        std::vector<std::string> frames;
        for (int i = 0; i < count; ++i) frames.push_back(Frame());
        return frames;
    }
    static std::vector<std::string> Names(const ActorInteractionSensor& sensor) {
        std::vector<std::string> names;
        // The list holds weak references, so an actor destroyed since the last tick shows up as
        // "none" instead of being followed.
        for (const Weak<Actor>& actor : sensor.DetectedActors()) names.push_back(actor ? actor->GetGameObject()->GetName() : "none");
        return names;
    }

    // Members are built in the order they stand: the runtime has to exist before the initializers
    // below create their assets, and it is destroyed last.
    Runtime runtime;
    LogCapture log;
    ObjectGameEvent* added = Assets::Create<ObjectGameEvent>("SensorAdded");
    ObjectGameEvent* removed = Assets::Create<ObjectGameEvent>("SensorRemoved");
    VoidGameEvent* updated = Assets::Create<VoidGameEvent>("SensorUpdated");
};

TEST_F(ActorInteractionSensorTest, AnArrivalAndADepartureAreReportedOnceEachOnBatchZeroTicks) {
    UpdateController::Instance()->Initialize(2);
    // Both shapes share one loop. A pass steps 2 + 6 + 4 = 12 frames, a whole number of rounds of
    // the two batches, so the sphere starts on the same batch as the box did and the same texts
    // hold. An odd count would shift the second pass by one frame.
    for (bool sphere : {false, true}) {
        Actor* cow = Animal("Cow", 5);
        ActorInteractionSensor* sensor =
            sphere ? static_cast<ActorInteractionSensor*>(Sensor<SphereActorInteractionSensor>())
                   : Sensor<BoxActorInteractionSensor>();
        // Two frames are a full round, so the sensor has ticked once with the cow out of reach at
        // x = 5. A tick that changes nothing does not raise the updated event either.
        EXPECT_EQ(Frames(2), (std::vector<std::string>{"", ""})) << sphere;

        cow->GetTransform()->SetPosition({0.8f, 0, 0}); // touching both shapes
        // Batch 0 ticks on every second frame, the loop's first batch on the first.
        EXPECT_EQ(Frames(6), (std::vector<std::string>{"+Cow!", "", "", "", "", ""})) << sphere;
        // The six frames held three ticks, on frames 1, 3 and 5. The cow stays listed through the
        // later two without being reported again.
        EXPECT_EQ(Names(*sensor), (std::vector<std::string>{"Cow"}));

        cow->GetTransform()->SetPosition({-5, 0, 0});
        // Ticks fall on frames 1 and 3 of these four; the second finds the cow already gone from
        // the list and stays silent.
        EXPECT_EQ(Frames(4), (std::vector<std::string>{"-Cow!", "", "", ""})) << sphere;
        EXPECT_TRUE(sensor->DetectedActors().empty());
        // The sensor goes before the next pass because it would go on raising the shared events,
        // and its reports would mix with those of the sphere.
        Object::DestroyImmediate(sensor->GetGameObject());
        Object::DestroyImmediate(cow->GetGameObject());
    }
}

TEST_F(ActorInteractionSensorTest, ASensorEnabledBeforeTheLoopIsReadyStartsWithItAndReEnablingReportsAgain) {
    Actor* cow = Animal("Cow", 0);
    auto* sensor = Sensor<BoxActorInteractionSensor>();
    EXPECT_EQ(Frames(3), (std::vector<std::string>{"", "", ""})) << "no loop yet";
    UpdateController::Instance()->Initialize(2);
    // Registered after the loop's batch 0 of the first frame: its next batch 0 is the third.
    EXPECT_EQ(Frames(3), (std::vector<std::string>{"", "", "+Cow!"}));

    // Disabling drops the list without the removed event. The cow therefore counts as new when the
    // sensor is enabled again, although it never moved.
    sensor->SetEnabled(false);
    EXPECT_TRUE(sensor->DetectedActors().empty());
    // Counted from Initialize, batch 0 falls on frames 1, 3, 5 and 7. These are frames 4 and 5, so
    // a sensor still registered would have ticked on the second of them.
    EXPECT_EQ(Frames(2), (std::vector<std::string>{"", ""})) << "emptied silently, not ticked";
    sensor->SetEnabled(true);
    // Frames 6 and 7: the sensor waits for its batch instead of looking at once on being enabled,
    // so the report comes with the second.
    EXPECT_EQ(Frames(2), (std::vector<std::string>{"", "+Cow!"}));
    (void)cow;
}

TEST_F(ActorInteractionSensorTest, ActorsAreFoundThroughTheirBodyOnceOnTheirLayersAndOnlyAmongTheFirstHundred) {
    // With a single batch every frame is a batch 0 tick, so one Frame is enough for a sensor to
    // look.
    UpdateController::Instance()->Initialize(1);
    // A cart whose body is on its root and whose two colliders are on children.
    GameObject* cart = GameObject::Create("Cart");
    // The root has no collider and is not put on the sensed layer. The cart can be found only by
    // going from a child's collider to the body and from there to the actor.
    cart->AddComponent<Rigidbody>();
    cart->AddComponent<Actor>();
    for (const char* part : {"Front", "Back"}) {
        GameObject* child = GameObject::Create(part, cart->GetTransform());
        child->SetLayer(kSensed);
        child->AddComponent<BoxCollider>();
    }
    Animal("Goat", 0)->GetGameObject()->SetLayer(0); // not on the sensed layer
    auto* sensor = Sensor<BoxActorInteractionSensor>();
    // Stands in the same place with an empty mask, to show that no layers means no actors rather
    // than no filter.
    auto* blind = Sensor<BoxActorInteractionSensor>();
    blind->_interactionLayers = LayerMask::Nothing;
    Frame();
    // Two colliders lead to the same actor, which is listed once.
    EXPECT_EQ(Names(*sensor), (std::vector<std::string>{"Cart"}));
    EXPECT_TRUE(blind->DetectedActors().empty());

    // The cart's two colliders and 98 hens make exactly 100. The goat's collider takes no place,
    // being on another layer. The limit counts colliders, not actors, so the list ends up with 1 +
    // 98 = 99 entries.
    for (int i = 0; i < 98; ++i) Animal(("Hen" + std::to_string(i)).c_str(), 0);
    Animal("Late", 0); // its collider is the 101st
    Frame();
    EXPECT_EQ(sensor->DetectedActors().size(), 99u) << "the cart and 98 hens";
    // The last hen made closes the list, so it is Late that was left out and not an earlier one.
    EXPECT_EQ(Names(*sensor).back(), "Hen97");
}

TEST(SpriteActorInteractionIndicatorTest, TheFirstEntrySharingAFlagColoursTheSpritesAndNoFlagHidesThem) {
    Runtime runtime;
    GameObject* object = GameObject::Create("Button");
    // Built while inactive, so the indicator wakes with the interaction, both sprites and its
    // state data in place.
    object->SetActive(false);
    auto* interaction = object->AddComponent<ActorInteraction>();
    auto* own = object->AddComponent<SpriteRenderer>();
    auto* child = GameObject::Create("Glow", object->GetTransform())->AddComponent<SpriteRenderer>();
    auto* indicator = object->AddComponent<SpriteActorInteractionIndicator>();
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    // The order of the entries decides: flags that share a bit with both take the first one's
    // colour, red.
    indicator->_stateData = {{ActorInteractionIndicatorFlags::Proximity, red},
                             {ActorInteractionIndicatorFlags::UIVisible, green}};
    object->SetActive(true);

    // AddIndicators is never called here: the indicator has joined the interaction on the same
    // object by itself.
    interaction->AddIndicatorFlag(ActorInteractionIndicatorFlags::Proximity); // told through the interaction
    EXPECT_EQ(own->GetColor(), red);

    struct Case {
        ActorInteractionIndicatorFlags flags;
        bool shown;
        Color color;
    };
    using F = ActorInteractionIndicatorFlags;
    // Flags no entry shares keep the last look.
    for (Case c : {Case{F::Proximity | F::UIVisible, true, red}, Case{F::Hidden, false, red},
                   Case{F::UIVisible, true, green}, Case{F::UISelected, true, green}}) {
        // The cases build on each other. Hidden switches the sprites off but leaves them red;
        // UIVisible switches them on in green; UISelected matches no entry, so they stay on and
        // green from the case before. Reordering the cases changes what the last one should
        // expect.
        indicator->UpdateState(c.flags);
        for (SpriteRenderer* sprite : {own, child}) {
            EXPECT_EQ(sprite->IsEnabled(), c.shown) << static_cast<int>(c.flags);
            EXPECT_EQ(sprite->GetColor(), c.color) << static_cast<int>(c.flags);
        }
    }
}

} // namespace
