/*
 * Checks that a plain actor state leads back to its actor, leaves a storage chunk as it was, and
 * gives null once the actor is destroyed. The last part ties the authored machine to the actor by
 * hand, so that its state outlives the actor and can still be asked.
 */
#include "actors/states/actor_state.h"

#include "flow/save/storage_chunk.h"
#include "tests/support/actor_world.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using namespace Veltra;

TEST(ActorState, ReachesItsActorWhileItLivesAndKeepsNothingOfItsOwn) {
    Runtime runtime;
    auto cows = Farmyard::Testing::ActorKind::Make("Cow", "actors/cow");
    Base2DActor* daisy = cows.Spawn("daisy");
    auto* idle = dynamic_cast<ActorState*>(daisy->StateMachine()->States()[0].Get());
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->Actor(), daisy);

    auto chunk = std::make_shared<StorageChunk>(std::weak_ptr<StorageContainer>(), "state:idle");
    // The chunk belongs to no container and holds one value. Save and load must both be resolved
    // on return, and a size of still 1 shows that neither added an entry.
    chunk->SetInt("kept", 1);
    EXPECT_TRUE(idle->Save(chunk, daisy, {}).IsResolved());
    EXPECT_TRUE(idle->Load(chunk, daisy, {}).IsResolved());
    EXPECT_EQ(chunk->Values().size(), 1u);

    // A state of another machine than its actor's sees no actor once that actor is gone.
    ActorStateMachine* authored = cows.kind->stateMachine.Get();
    authored->Initialize();
    authored->SetActor(daisy);
    Weak<ActorState> shared = dynamic_cast<ActorState*>(authored->States()[0].Get());
    ASSERT_EQ(shared->Actor(), daisy);
    Object::DestroyImmediate(daisy->GetGameObject());
    EXPECT_EQ(shared->Actor(), nullptr);
}

} // namespace
