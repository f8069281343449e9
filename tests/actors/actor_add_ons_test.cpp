// The small add-ons authors put on actors: tags given in a state, a list of actors made in one
// go, an accessory placed once a load has finished.
#include "actors/give_tag_while_in_state.h"
#include "actors/place_accessory_on_load.h"
#include "actors/tagged_actor_container.h"

#include "core/tags/tag_container.h"
#include "engine/core/log.h"
#include "tests/support/actor_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::ActorKind;
using Farmyard::Testing::ActorWorld;

class ActorAddOnsTest : public ::testing::Test {
protected:
    Runtime runtime;
    LogCapture log;
    ActorWorld world = ActorWorld::Build();
    ActorKind sheep = ActorKind::Make("Sheep", "actors/sheep");
};

// Entering the state gives the tags; they stay after it is left and are never doubled when it
// is entered again.
TEST_F(ActorAddOnsTest, TagsGivenInAStateStayAndAreNotDoubled) {
    Base2DActor* actor = sheep.Spawn("dolly");
    auto* give = actor->GetGameObject()->AddComponent<GiveTagWhileInState>();
    for (const Weak<StateMachines::State>& state : actor->StateMachine()->States())
        if (state && state->ID() == "eating") give->state = state;
    Tags::Tag* fed = Tags::Tag::CreateTag("Status.Fed");
    give->tagsToGive = {fed};
    runtime.StepFrames(2);

    auto count = [&] {
        int n = 0;
        for (const Tags::Tag* tag : actor->GetTagContainer()->GetAllTags()) n += tag == fed;
        return n;
    };
    EXPECT_EQ(count(), 0);
    for (const char* state : {"eating", "idle", "eating"}) actor->ChangeState(state);
    EXPECT_EQ(count(), 1);
    actor->ChangeState("idle");
    EXPECT_EQ(count(), 1);
}

// The container makes its actors in order; one that cannot be made is logged and left out.
TEST_F(ActorAddOnsTest, AContainerMakesWhatItCanInOrder) {
    auto* container = Assets::Create<TaggedActorContainer>("Flock");
    container->actorFactories = world.area->_actorFactories;
    container->actorIds = {std::string("actors/sheep"), std::string("actors/nothing"), std::string("actors/sheep")};
    Promise<std::vector<Weak<Base2DActor>>> made = container->CreateActors(nullptr, world.factory);
    ASSERT_TRUE(Farmyard::Testing::StepUntil(runtime, [&] { return !made.IsPending(); }));
    ASSERT_TRUE(made.IsResolved());
    ASSERT_EQ(made.Value().size(), 2u);
    EXPECT_NE(made.Value()[0].Get(), made.Value()[1].Get());
    EXPECT_TRUE(log.Contains("[TaggedActorContainer] Failed to create actor with factory id actors/nothing", LogLevel::Error));

    container->actorFactories = nullptr;
    Promise<std::vector<Weak<Base2DActor>>> none = container->CreateActors(nullptr, world.factory);
    ASSERT_TRUE(none.IsResolved());
    EXPECT_TRUE(none.Value().empty());
    EXPECT_TRUE(log.Contains("[TaggedActorContainer] Failed to get active actor factory", LogLevel::Error));
}

// Without a pending loading command nothing is placed and nothing waits.
TEST_F(ActorAddOnsTest, PlacingOnLoadWithoutAPendingCommandDoesNothing) {
    Base2DActor* item = sheep.Spawn("lamb");
    auto* place = GameObject::Create("Place")->AddComponent<PlaceAccessoryOnLoad>();
    place->Item = item;
    runtime.StepFrames(2);
    EXPECT_EQ(item->HoldingObject(), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace
