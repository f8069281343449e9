/*
 * Tests pictures that appear for an actor and go away by themselves: bubbles shown directly,
 * bubbles spawned when a fullness variable falls, and emotes showing a mood. Each test sets up its
 * actors in the shared 2D world, triggers a picture, steps the runtime and then looks at what is
 * left. Because the pictures end their own lives, the tests follow them through weak references or
 * search for them afresh instead of keeping plain pointers.
 */
#include "actors/presentation/needs_notification.h"

#include "actors/draggable_2d_pawn.h"
#include "actors/presentation/emote_reaction.h"
#include "actors/presentation/fullness_listener.h"
#include "engine/assets/object_template.h"
#include "engine/scripting/object_variables.h"
#include "tests/actors/actor_2d_world.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Farmyard::Testing::Actor2DWorld;
using Veltra::NeedsNotification;

class NeedsNotificationTest : public Actor2DWorld {
protected:
    // Makes a bubble with a renderer and a single flip point, without going through a template.
    // The display time is left at its default, which the timed case below relies on.
    NeedsNotification* Bubble(Transform* flip) {
        GameObject* object = GameObject::Create("bubble");
        auto* bubble = object->AddComponent<NeedsNotification>();
        bubble->spriteRenderer = object->AddComponent<SpriteRenderer>();
        bubble->_flipPoints.emplace_back(flip);
        return bubble;
    }
};

// A bubble faces the way its pawn faces, shows what is needed, and goes after its display time,
// or at once when the pawn is picked up (when set so), or put down after being carried (when
// set so).
TEST_F(NeedsNotificationTest, ABubbleGoesAfterItsTimeOrWithTheGrab) {
    auto* cow = Actor<Veltra::Draggable2DPawn>("cow", {0, 0, 0});
    Transform* flip = GameObject::Create("flip")->GetTransform();
    Sprite* hay = Sprite::Create(nullptr, Rect(0, 0, 50, 50));
    runtime.StepFrames(2);

    Weak<NeedsNotification> timed = Bubble(flip);
    // With the first flag false the flip point ends at x scale -1, with true at 1. The second flag
    // ties the bubble to being picked up and the third to being put down; with both false only
    // time ends it.
    timed->ShowNotification(cow, hay, false, false, false);
    EXPECT_EQ(timed->spriteRenderer->GetSprite(), hay);
    EXPECT_EQ(flip->LocalScale().x, -1);
    // The checks at 2.9 s and 3.1 s enclose the default display time from both sides.
    runtime.StepSeconds(2.9);
    EXPECT_TRUE(timed);
    runtime.StepSeconds(0.2);
    EXPECT_FALSE(timed);

    Weak<NeedsNotification> onGrab = Bubble(flip);
    onGrab->ShowNotification(cow, hay, true, true, false);
    Weak<NeedsNotification> onDrop = Bubble(flip);
    onDrop->ShowNotification(cow, hay, true, false, true);
    // The flip point is shared with the earlier bubble, which left it at -1, so 1 shows that it
    // was written again.
    EXPECT_EQ(flip->LocalScale().x, 1);
    runtime.StepFrames(3);
    EXPECT_TRUE(onGrab);
    EXPECT_TRUE(onDrop) << "a cow standing still was not dropped";

    // Picking up ends only the bubble set to go on the grab. The other must see the cow grabbed
    // first and then released, which is why a frame is stepped between the two changes.
    cow->Draggable()->SetGrabbed(true);
    runtime.Step();
    EXPECT_FALSE(onGrab);
    EXPECT_TRUE(onDrop);
    cow->Draggable()->SetGrabbed(false);
    runtime.Step();
    EXPECT_FALSE(onDrop) << "let go";
}

// Fullness falling below the threshold shows one bubble and raises the event once; it shows
// again only after the fullness rose above it. A value at the threshold changes nothing.
TEST_F(NeedsNotificationTest, FallingFullnessShowsOneBubbleThatStaysUntilTheActorIsCarried) {
    auto* trough = Actor<Veltra::Draggable2DPawn>("trough", {0, 0, 0});
    auto* variables = trough->GetGameObject()->AddComponent<ObjectVariables>();
    variables->declarations.Declare("fullness", 0.6f);
    auto* listener = trough->GetGameObject()->AddComponent<Veltra::FullnessListener>();
    listener->parent = trough;
    listener->scriptGraphVariables = variables;
    listener->needsSpawnPoint = trough->GetTransform();
    listener->needsNotificationTemplate = ObjectTemplate::Create("Need", [](GameObject& root) {
        // Long enough that no bubble times out during the test, so any drop in the count comes
        // from the trough being carried and let go.
        root.AddComponent<NeedsNotification>()->_displayTime = 30;
    });
    int raised = 0;
    listener->onFullnessBelowThreshold.Add([&raised] { ++raised; });
    const auto bubbles = [] { return FindObjectsOfType<NeedsNotification>().size(); };
    runtime.StepFrames(2);

    // Fullness starts at 0.6 and the threshold is at 0.5. The first 0.5 does nothing, 0.4 raises
    // the event, and 0.3 is still the same fall. The second 0.5 only touches the threshold and
    // does not rearm the listener, so 0.45 stays quiet and the total is 1.
    const float values[] = {0.5f, 0.4f, 0.3f, 0.5f, 0.45f};
    for (float value : values) {
        variables->declarations.Set("fullness", value);
        runtime.StepFrames(2);
    }
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(bubbles(), 1u) << "shown while the trough stands still, and kept";
    // Rising above the threshold rearms the listener, so the fall to 0.2 counts as a new one. Its
    // bubble joins the first, which is still there, making two.
    variables->declarations.Set("fullness", 0.7f);
    runtime.Step();
    variables->declarations.Set("fullness", 0.2f);
    runtime.Step();
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(bubbles(), 2u);

    trough->Draggable()->SetGrabbed(true);
    runtime.Step();
    trough->Draggable()->SetGrabbed(false);
    runtime.Step();
    EXPECT_EQ(bubbles(), 0u) << "carried and let go";
}

} // namespace

namespace {

// The emote cloud sits over its actor with the mood's picture, Calm for any other value, and
// goes after its duration.
TEST_F(NeedsNotificationTest, AnEmoteShowsItsMoodOverTheActorForItsDuration) {
    auto* cow = Actor<Veltra::Draggable2DPawn>("cow", {0, 0, 0});
    auto* manager = GameObject::Create("Emotes")->AddComponent<Veltra::EmoteReactionManager>();
    Sprite* moods[4] = {};
    for (Sprite*& mood : moods) mood = Sprite::Create(nullptr, Rect(0, 0, 10, 10));
    // The array is captured by value, so the sprites must be created before this line; a copy
    // taken earlier would hold null pointers.
    manager->EmoteReactionTemplate = ObjectTemplate::Create("Emote", [moods](GameObject& root) {
        auto* reaction = root.AddComponent<Veltra::EmoteReaction>();
        reaction->_spriteRenderer = root.AddComponent<SpriteRenderer>();
        reaction->Unhappy = moods[0];
        reaction->Calm = moods[1];
        reaction->Happy = moods[2];
        reaction->VeryHappy = moods[3];
    });
    // Searches only the cow and its children, so an emote placed anywhere else in the scene would
    // not be found.
    const auto emotes = [cow] {
        std::vector<Veltra::EmoteReaction*> found;
        cow->GetGameObject()->GetComponentsInChildren(found);
        return found;
    };
    const struct {
        int mood;
        // The second number is an index into moods. 7 and -1 match none of the four pictures and
        // must fall back to index 1, Calm.
        int shown;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 1}, {-1, 1}};
    for (const auto& c : cases) {
        manager->GiveCharacterEmotion(static_cast<Veltra::Base2DActor*>(cow), static_cast<Veltra::MoodUIType>(c.mood));
        std::vector<Veltra::EmoteReaction*> shown = emotes();
        ASSERT_EQ(shown.size(), 1u) << c.mood;
        EXPECT_EQ(shown[0]->_spriteRenderer->GetSprite(), moods[c.shown]) << c.mood;
        EXPECT_EQ(shown[0]->GetTransform()->LocalPosition(), (Vector3{0.5f, 2, -1}));
        // Destroyed without waiting for its duration, since the next case expects to find exactly
        // one emote on the cow.
        Object::DestroyImmediate(shown[0]->GetGameObject());
    }
    manager->GiveCharacterEmotion(static_cast<Veltra::Base2DActor*>(cow), Veltra::MoodUIType::Happy);
    // Checked at 4.9 s and 5.1 s, on either side of the default duration, which this test does not
    // set.
    runtime.StepSeconds(4.9);
    EXPECT_EQ(emotes().size(), 1u);
    runtime.StepSeconds(0.2);
    EXPECT_TRUE(emotes().empty());
}

} // namespace
