/*
 * Checks when registration components enter an actor in an area, when they take it out again, and
 * what they log if the area or the actor is missing. The first two tests run a table of cases
 * against one shared area, each case with an actor ID of its own so that earlier ones cannot
 * answer for it. Objects are configured inside a build scope, and what happens at creation can be
 * seen as soon as that scope closes. The fixture looks actors up by ID in the area rather than
 * asking the components.
 */
#include "actors/registration/actor_registration.h"

#include "actors/registration/actor_registration_from_references.h"
#include "actors/registration/actor_registration_to_active_area.h"
#include "actors/registration/actor_registration_to_parent.h"
#include "flow/areas/area_collection.h"
#include "engine/core/log.h"
#include "tests/support/actor_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::ActorWorld;
using Farmyard::Testing::MakeActor;

// Frames of 0.05 s: each holds two fixed steps, so a wait for the next fixed step ends in the
// frame it began in and a wait for the next frame does not.
constexpr double kFrame = 0.05;

class ActorRegistrationTest : public ::testing::Test {
protected:
    bool Registered(const std::string& id) { return world.area->FindActor(id, true) != nullptr; }

    // Members are built in this order and destroyed in reverse, so the runtime is there before the
    // world and its assets and outlives them.
    Runtime runtime;
    LogCapture log;
    ActorWorld world = ActorWorld::Build();
    ActorTemplate* kind = Assets::Create<ActorTemplate>("Cow");
};

TEST_F(ActorRegistrationTest, EachKindRegistersAtItsMoment) {
    struct Case {
        RegistrationType type;
        bool list;
        int firstFrame; // -1: never; 0: at creation
    };
    // Delayed start differs between the two components: an actor registered through its parent is
    // there at frame 1, one from a list only at frame 2. The frame length used below is what makes
    // that difference visible.
    const std::vector<Case> cases = {
        {RegistrationType::Awake, false, 0},        {RegistrationType::Start, false, 1},
        {RegistrationType::DelayedStart, false, 1}, {RegistrationType::Enable, false, 0},
        {RegistrationType::None, false, -1},        {RegistrationType::Awake, true, 0},
        {RegistrationType::Start, true, 1},         {RegistrationType::DelayedStart, true, 2},
        {RegistrationType::None, true, -1},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        const std::string id = "actor" + std::to_string(i);
        {
            BuildScope building;
            Base2DActor* actor = MakeActor(kind, id);
            // The parent variant looks for its area among the object's parents, so the actor must
            // hang under it; the list variant is handed the area directly.
            actor->GetTransform()->SetParent(world.area->GetTransform());
            if (c.list) {
                auto* registration = actor->GetGameObject()->AddComponent<ActorRegistrationFromReferences>();
                registration->area = world.area;
                registration->actors = {actor};
                registration->registration = c.type;
            } else {
                auto* registration = actor->GetGameObject()->AddComponent<ActorRegistrationToParent>();
                registration->actor = actor;
                registration->registration = c.type;
            }
        }
        for (int frame = 0; frame <= 3; ++frame) {
            // Looked at before the step, so frame 0 is the state right after creation. With a
            // first frame of 2 the expected answers are false, false, true, true. The test for 0
            // or more is needed because every frame number is greater than -1, which stands for
            // never.
            EXPECT_EQ(Registered(id), c.firstFrame >= 0 && frame >= c.firstFrame) << "frame " << frame;
            runtime.Step(kFrame);
        }
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(ActorRegistrationTest, RemovalFollowsItsType) {
    struct Case {
        RegistrationType registration;
        RemoveType removal;
        bool afterDisable;
        bool afterReEnable;
        bool afterDestroy;
    };
    // Registering on awake happens once, so after a removal on disable the actor stays out when
    // the component is enabled again; registering on enable brings it back. With no removal type
    // it stays registered even after the component is destroyed.
    const std::vector<Case> cases = {
        {RegistrationType::Awake, RemoveType::Destroy, true, true, false},
        {RegistrationType::Awake, RemoveType::Disable, false, false, false},
        {RegistrationType::Enable, RemoveType::Disable, false, true, false},
        {RegistrationType::Awake, RemoveType::None, true, true, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        const std::string id = "actor" + std::to_string(i);
        ActorRegistrationToParent* registration;
        {
            BuildScope building;
            Base2DActor* actor = MakeActor(kind, id);
            actor->GetTransform()->SetParent(world.area->GetTransform());
            // The component gets an object of its own, so disabling or destroying it leaves the
            // actor alive and a change in the lookup comes from the registration alone.
            registration = GameObject::Create("Registration", world.area->GetTransform())
                               ->AddComponent<ActorRegistrationToParent>();
            registration->actor = actor;
            registration->registration = c.registration;
            registration->removal = c.removal;
        }
        registration->SetEnabled(false);
        EXPECT_EQ(Registered(id), c.afterDisable);
        registration->SetEnabled(true);
        EXPECT_EQ(Registered(id), c.afterReEnable);
        // Destroyed at once and not at the end of a frame, so the result can be checked without a
        // step.
        Object::DestroyImmediate(registration->GetGameObject());
        EXPECT_EQ(Registered(id), c.afterDestroy);
    }
}

TEST_F(ActorRegistrationTest, MissingAreaOrActorIsLogged) {
    auto* areas = Assets::Create<AreaCollection>("NoAreas");
    {
        BuildScope building;
        Base2DActor* stray = MakeActor(kind, "stray");
        // This actor is not placed under an area, so the search through its parents fails. That
        // gives two messages, a warning from the search and then an error from the registration
        // that was left without an area.
        stray->GetGameObject()->AddComponent<ActorRegistrationToParent>()->actor = stray;
        auto* toActive = GameObject::Create("ToActive")->AddComponent<ActorRegistrationToActiveArea>();
        toActive->areas = areas;
        // With no registration type it does not try to register, so its empty collection matters
        // only when it is destroyed below.
        toActive->registration = RegistrationType::None;
        // No actor is set here, and the expected error names the object so that it can be found.
        GameObject::Create("Unset")->AddComponent<ActorRegistrationToParent>();
    }
    EXPECT_TRUE(log.Contains("[ActorRegistrationToParent] Could not find an Area in the parent. Is this object under "
                             "Root? (stray)",
                             LogLevel::Warning));
    EXPECT_TRUE(log.Contains("[ActorRegistration] Area is null, cannot gather area to register to. (stray)",
                             LogLevel::Error));
    EXPECT_TRUE(log.Contains("[ActorRegistration] Cannot register null actor. The object Unset is trying to register "
                             "a null actor, is the actor not set in the inspector?",
                             LogLevel::Error));
    // With an empty collection nothing is removed, and nothing logged.
    log.Clear();
    // The log was cleared just before, so any entry found now comes from this destruction.
    Object::DestroyImmediate(GameObject::Find("ToActive"));
    EXPECT_TRUE(log.Entries().empty());
}

} // namespace
