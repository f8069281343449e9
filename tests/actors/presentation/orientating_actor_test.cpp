/*
 * Checks that an actor's facing follows the sideways part of a drag, shows on an optional flip
 * point and travels through a storage chunk, and that a kept rotation cancels the turn of its
 * parent. The facing tests build their ducklings on the fixture's ground and read the result from
 * both the direction value and the sign of the flip point's x scale. Saving and loading return
 * promises, so the runtime is stepped until they settle before anything is checked.
 */
#include "actors/presentation/orientating_actor.h"

#include "actors/presentation/maintain_rotation.h"
#include "core/id/unique_id.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/actors/actor_2d_world.h"
#include "tests/support/actor_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::Actor2DWorld;
using Farmyard::Testing::StepUntil;

class FacingTest : public Actor2DWorld {
protected:
    FacingTest() { Ground(-8, 8, -3); }

    // The build scope lasts until the return, so the ID and the flip point are in place before the
    // actor comes on. The flip point is a child of the actor, which lets it be mirrored while the
    // actor's own scale stays positive.
    OrientatingActor* Duckling(const std::string& name, bool withFlipPoint, Vector3 at = {0, -3, 0}) {
        BuildScope build;
        auto* duckling = Actor<OrientatingActor>(name, at);
        duckling->GetGameObject()->AddComponent<ID::UniqueID>()->SetID(name);
        if (withFlipPoint) duckling->_flipPoint = GameObject::Create("Flip", duckling->GetTransform())->GetTransform();
        return duckling;
    }

    // Waits only until the load is no longer pending; the callers' checks of the direction show
    // whether it did its work. A failed assertion here leaves this helper but not the test that
    // called it.
    void Load(OrientatingActor* duckling, const std::shared_ptr<StorageChunk>& chunk) {
        Promise<void> loaded = duckling->Load(chunk, area, {});
        ASSERT_TRUE(StepUntil(runtime, [&loaded] { return !loaded.IsPending(); }));
    }
};

// Dragged left it faces left, straight up it keeps that, and the save carries it; a flip point
// shows it, and without one the facing is still kept.
TEST_F(FacingTest, ItFacesTheDragAndKeepsItThroughASave) {
    for (const bool withFlipPoint : {true, false}) {
        SCOPED_TRACE(withFlipPoint ? "with a flip point" : "without a flip point");
        OrientatingActor* duckling = Duckling("duckling", withFlipPoint);
        runtime.Step();
        Grab(duckling);
        // From x 0 to -3 is a move to the left, so the direction becomes -1. The next drag goes
        // from y -2 to 0 at the same x, and with no sideways movement there is nothing to change
        // the facing.
        DragSmoothly(duckling, -3, -2);
        EXPECT_EQ(duckling->Direction(), -1);
        DragSmoothly(duckling, -3, 0);
        EXPECT_EQ(duckling->Direction(), -1);
        if (withFlipPoint) {
            EXPECT_LT(duckling->_flipPoint->LocalScale().x, 0);
        }
        EXPECT_GT(duckling->GetTransform()->LocalScale().x, 0); // only the flip point turns
        Release(duckling);
        // It was let go at y 0, well above the ground at -3, and gets two seconds to come down
        // before it is saved.
        runtime.StepSeconds(2);

        auto storage = std::make_shared<StorageContainer>();
        std::shared_ptr<StorageChunk> chunk = storage->GetChunk("actor:duckling");
        Promise<void> saved = area->SaveActor(chunk, duckling);
        ASSERT_TRUE(StepUntil(runtime, [&saved] { return !saved.IsPending(); }));
        EXPECT_EQ(chunk->GetInt("direction"), -1);

        // This one is never dragged, so a direction of -1 can only have come from the chunk.
        OrientatingActor* again = Duckling("again", withFlipPoint, {4, -3, 0});
        runtime.Step();
        Load(again, chunk);
        EXPECT_EQ(again->Direction(), -1);
        if (withFlipPoint) {
            EXPECT_LT(again->_flipPoint->LocalScale().x, 0);
        }
        // Both passes of the loop share one area and use the same names, so the first pair has to
        // be gone before the second is built.
        Object::DestroyImmediate(duckling->GetGameObject());
        Object::DestroyImmediate(again->GetGameObject());
    }
}

// 0 and more face right; a chunk without the key faces right and gains it.
TEST_F(FacingTest, ASavedDirectionOfZeroOrNoneFacesRight) {
    struct Case {
        std::optional<int> saved;
        int direction;
    };
    OrientatingActor* duckling = Duckling("duckling", true);
    runtime.Step();
    // One duckling takes all the cases in turn, so a load must also replace the facing left by the
    // one before: 0 and 3 each follow a case that faced left. Only the sign of the saved number
    // counts, as -5 gives -1 and 3 gives 1.
    for (const Case c : {Case{-1, -1}, Case{0, 1}, Case{std::nullopt, 1}, Case{-5, -1}, Case{3, 1}}) {
        SCOPED_TRACE(c.saved ? std::to_string(*c.saved) : std::string("none"));
        // Fresh storage for each case, so the one without a saved value really has no key instead
        // of finding an earlier one.
        auto storage = std::make_shared<StorageContainer>();
        std::shared_ptr<StorageChunk> chunk = storage->GetChunk("actor:duckling");
        if (c.saved) chunk->SetInt("direction", *c.saved);
        Load(duckling, chunk);
        EXPECT_EQ(duckling->Direction(), c.direction);
        EXPECT_EQ(duckling->_flipPoint->LocalScale().x, static_cast<float>(c.direction));
        if (!c.saved) {
            EXPECT_EQ(chunk->GetInt("direction"), 1);
        }
    }
}

// A child keeps its world turn while its parent turns, until the parent is mirrored: then it
// takes the parent's turn as its own.
TEST_F(FacingTest, AKeptRotationUndoesTheParentsTurnUntilItIsMirrored) {
    Transform* parent = GameObject::Create("Parent")->GetTransform();
    Transform* child = GameObject::Create("Child", parent)->GetTransform();
    child->GetGameObject()->AddComponent<MaintainRotation>();
    runtime.Step();
    const Quaternion turn = Quaternion::Euler(0, 0, 30);
    parent->SetRotation(turn);
    runtime.Step();
    // With the parent at 30 degrees the child must hold -30 locally to stay unturned in the world.
    // The dot product of two unit quaternions is 1 or -1 when they stand for the same rotation,
    // hence the absolute value.
    EXPECT_NEAR(std::abs(Quaternion::Dot(child->Rotation(), Quaternion::Identity())), 1, 1e-5f);
    // A negative x scale mirrors the parent. From the next frame the child's local rotation is
    // expected to equal the parent's 30 degrees instead of undoing it.
    parent->SetLocalScale({-1, 1, 1});
    runtime.Step();
    EXPECT_NEAR(Quaternion::Dot(child->LocalRotation(), turn), 1, 1e-5f);
}

} // namespace
