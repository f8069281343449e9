#include "actors/presentation/needs_notification.h"

#include "actors/draggable_2d_pawn.h"
#include "tests/actors/actor_2d_world.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Farmyard::Testing::Actor2DWorld;
using Veltra::NeedsNotification;

class NeedsNotificationTest : public Actor2DWorld {
protected:
    NeedsNotification* Bubble(Transform* flip) {
        GameObject* object = GameObject::Create("bubble");
        auto* bubble = object->AddComponent<NeedsNotification>();
        bubble->spriteRenderer = object->AddComponent<SpriteRenderer>();
        bubble->flipPoints.emplace_back(flip);
        return bubble;
    }
};

// A bubble faces the way its pawn faces, shows what is needed, and goes after its display time,
// or at once when the pawn is picked up (when set so), or put down (when set so).
TEST_F(NeedsNotificationTest, ABubbleGoesAfterItsTimeOrWithTheGrab) {
    auto* cow = Actor<Veltra::Draggable2DPawn>("cow", {0, 0, 0});
    Transform* flip = GameObject::Create("flip")->GetTransform();
    Sprite* hay = Sprite::Create(nullptr, Rect(0, 0, 50, 50));
    runtime.StepFrames(2);

    Weak<NeedsNotification> timed = Bubble(flip);
    timed->ShowNotification(cow, hay, false, false, false);
    EXPECT_EQ(timed->spriteRenderer->GetSprite(), hay);
    EXPECT_EQ(flip->LocalScale().x, -1);
    runtime.StepSeconds(2.9);
    EXPECT_TRUE(timed);
    runtime.StepSeconds(0.2);
    EXPECT_FALSE(timed);

    Weak<NeedsNotification> onGrab = Bubble(flip);
    onGrab->ShowNotification(cow, hay, true, true, false);
    Weak<NeedsNotification> onDrop = Bubble(flip);
    onDrop->ShowNotification(cow, hay, true, false, true);
    EXPECT_EQ(flip->LocalScale().x, 1);
    runtime.Step();
    EXPECT_TRUE(onGrab);
    EXPECT_FALSE(onDrop); // the cow is not held

    cow->Draggable()->SetGrabbed(true);
    runtime.Step();
    EXPECT_FALSE(onGrab);
}

} // namespace
