/*
 * Checks that a wheel of five piles turns to the right entry and comes to rest there, whether a
 * finger, a call with a step count or an early finish moves it. Touches go through the slider
 * lane, whose events reach the manager and are noted in order by WheelWorld. Most tests change the
 * wheel, step some frames and then hand the expected index to ExpectAtRest. The others cover a
 * wheel without entries, piles with no distance between them and two piles with the same offset.
 */
#include "tests/ui/wheels/wheel_world.h"
#include "ui/wheels/wheeled_ui_animation_handler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace WheelTesting;

// Every pile holds one item, at rest on its pile, showing the entry its offset names.
void ExpectAtRest(const WheelWorld& world, int index) {
    EXPECT_EQ(world.CurrentIndex(), index);
    for (int offset = -2; offset <= 2; ++offset) {
        SCOPED_TRACE("pile " + std::to_string(offset));
        EXPECT_EQ(world.ActiveItemsIn(offset), 1);
        SandwichMakerIngredient* item = world.ItemIn(offset);
        // A failed ASSERT leaves only this helper, which is why it returns void; the calling test
        // runs on.
        ASSERT_NE(item, nullptr);
        // The remainder of a negative number is negative in C++, hence the + 5 and the second % 5.
        // Index 0 at offset -2 gives -2, then 3; index 4 at offset 2 gives 1, then 6, then 1
        // again. The fives are the entry count, so this holds for a world of five entries only.
        const int expected = ((index + offset) % 5 + 5) % 5;
        EXPECT_EQ(item->RepresentedData(), world.entries[static_cast<std::size_t>(expected)]);
        EXPECT_EQ(item->Index(), expected);
        EXPECT_NEAR(item->GetTransform()->Position().x, PileX(offset), 0.5f);
        EXPECT_NEAR(item->CurrentAlpha(), world.piles[static_cast<std::size_t>(offset + 2)].Alpha, 1e-4f);
    }
}

TEST(WheelGestures, TurnTheWheelAsTheFingerSays) {
    const Vector2 centre{PileX(0), kRowY};
    // The moves are distances from the starting point, one per frame, and not steps that add up:
    // {-95, -190} ends 190 px to the left. The events are the names WheelWorld notes, in order.
    struct Case {
        const char* name;
        Vector2 from;
        std::vector<float> moves;
        bool tapAgain;
        int index;
        std::vector<std::string> events;
    };
    // A finger going left turns the wheel clockwise and adds one to the index; going right takes
    // one off, so 0 becomes 4. At 40 px a release still counts as a tap, at 60 px it completes a
    // slide, and at 95 px the slide happens before the finger is lifted.
    const std::vector<Case> cases = {
        {"60 px left completes a slide on release", centre, {-20, -40, -60}, false, 1,
         {"PartialRight", "Up", "Right", "Reset"}},
        {"40 px left is a tap on the centre item", centre, {-20, -40}, false, 0, {"PartialRight", "Up", "Tap"}},
        {"60 px right turns the other way", centre, {30, 60}, false, 4, {"PartialLeft", "Up", "Left", "Reset"}},
        {"95 px in one frame slides under the finger", centre, {-95}, false, 1, {"Right", "Reset", "Up", "Reset"}},
        {"a long drag slides once per 90 px", centre, {-95, -190}, false, 2,
         {"Right", "Reset", "Right", "Reset", "Up", "Reset"}},
        // Index 3 stands at offset -2: counter-clockwise twice, not clockwise three times.
        {"a tap goes the short way round", {PileX(-2), kRowY}, {}, false, 3, {"Up", "Tap"}},
        {"a tap on the item at +2", {PileX(2), kRowY}, {}, false, 2, {"Up", "Tap"}},
        {"a tap on the current item stays", centre, {}, false, 0, {"Up", "Tap"}},
        {"two taps within a second are a double tap", centre, {}, true, 0, {"Up", "Tap", "Up", "Tap", "Double"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new world for each case, so the index starts at 0 and no events are left over.
        WheelWorld world;
        world.Frames(2);
        world.Drag(test.from, test.moves);
        if (test.tapAgain) {
            // Ten frames are a sixth of a second: long enough for the first tap to be raised, and
            // well inside the second a double tap allows.
            world.Frames(10);
            world.Drag(test.from, {});
        }
        // Two seconds, for the turn to run out before the wheel is checked at rest.
        world.Frames(120);
        EXPECT_EQ(world.events, test.events);
        ExpectAtRest(world, test.index);
        EXPECT_FALSE(world.handler->AnimationHandler->AnimationIsPlaying());
        EXPECT_EQ(world.log.CountLevel(LogLevel::Warning), 0);
    }
}

TEST(WheelTurns, FinishingATurnEarlyLandsWhereTheWholeTurnEnds) {
    WheelWorld world;
    world.handler->AnimateChangingSlot(0, ClockwiseMotion::Clockwise, {}, 4, 0.3f);
    // 24 frames are 0.4 s. A step takes 0.3 s, so the first is over and the second still runs
    // until 0.6 s.
    world.Frames(24); // in the second step
    EXPECT_TRUE(world.handler->AnimationHandler->AnimationIsPlaying());
    world.handler->ImmediatelyFinishSlotAnimation(0, true);
    ExpectAtRest(world, 4);
    // One more second shows that no step left over from the cut-off turn moves the wheel on.
    world.Frames(60);
    ExpectAtRest(world, 4);
    EXPECT_EQ(world.log.CountLevel(LogLevel::Warning), 0);

    // A turn of no steps ends at once.
    bool called = false;
    // No frame is stepped before the check, so the callback has to run inside the call.
    world.handler->AnimateChangingSlot(0, ClockwiseMotion::Clockwise, [&] { called = true; }, 0, 0.3f);
    EXPECT_TRUE(called);
    ExpectAtRest(world, 4);
}

TEST(WheelTurns, OpeningAgainDuringATurnShowsTheWheelAtRest) {
    WheelWorld world;
    world.handler->AnimateChangingSlot(0, ClockwiseMotion::Clockwise, {}, 3, 0.3f);
    world.Frames(10);
    // The new manager replaces one whose turn is a sixth of a second old. The frames after it
    // would show if anything of that turn still moved the items.
    world.Open();
    world.Frames(60);
    ExpectAtRest(world, 0);
}

TEST(WheelTurns, APartialSlideStopsAtTheNextPileAndLeavesTheLeavingEdge) {
    WheelWorld world;
    // An amount of 1.5 counts as 1, one whole pile. Items stay children of their own pile during a
    // partial slide, so ItemIn(offset) still finds them, now standing at offset - 1 with that
    // pile's alpha.
    world.handler->AnimationHandler->PartialSlide(0, ClockwiseMotion::Clockwise, 1.5f);
    for (int offset = -1; offset <= 2; ++offset) {
        SandwichMakerIngredient* item = world.ItemIn(offset);
        EXPECT_NEAR(item->GetTransform()->Position().x, PileX(offset - 1), 0.5f);
        EXPECT_NEAR(item->CurrentAlpha(), world.piles[static_cast<std::size_t>(offset + 1)].Alpha, 1e-4f);
    }
    // The item at -2 has no pile further left to go to, so it stays.
    EXPECT_NEAR(world.ItemIn(-2)->GetTransform()->Position().x, PileX(-2), 0.5f);
    // A negative amount counts as 0 and brings the items back to rest.
    world.handler->AnimationHandler->PartialSlide(0, ClockwiseMotion::Clockwise, -0.2f);
    ExpectAtRest(world, 0);
}

TEST(WheelTurns, AWheelWithoutEntriesShowsNothingAndDoesNotTurn) {
    WheelWorld world(0);
    for (int offset = -2; offset <= 2; ++offset) EXPECT_EQ(world.ActiveItemsIn(offset), 0);
    EXPECT_EQ(world.handler->GetData(0, 1), nullptr);
    bool called = false;
    // The callback runs although nothing turns, so a caller waiting for the end of the turn is not
    // left hanging.
    world.handler->AnimateChangingSlot(0, ClockwiseMotion::Clockwise, [&] { called = true; }, 3, 0.3f);
    EXPECT_TRUE(called);
    world.handler->DraggingChangeSlot(0, ClockwiseMotion::CounterClockwise, 0.8f);
    world.Drag({PileX(0), kRowY}, {-60});
    world.Frames(60);
    EXPECT_EQ(world.CurrentIndex(), 0);
    for (int offset = -2; offset <= 2; ++offset) EXPECT_EQ(world.ActiveItemsIn(offset), 0);
}

TEST(WheelTurns, PilesAtOneXMeasureNoWayAndStillTurn) {
    // With the piles at one x the distance from pile to pile is zero and no share of the way can
    // be measured. Progress is then defined as 0 towards the next slot and 1 towards zero, and a
    // reset timed by the latter takes no time.
    WheelWorld world(5, {200, 200, 200, 200, 200});
    IWheeledUIAnimationHandler& animation = *world.handler->AnimationHandler;
    EXPECT_EQ(animation.ProgressTowardsSlot(0, ClockwiseMotion::Clockwise), 0.0f);
    EXPECT_EQ(animation.ProgressTowardsZero(0), 1.0f);
    world.handler->DraggingChangeSlot(0, ClockwiseMotion::Clockwise, 0.8f);
    world.Frames(60);
    EXPECT_EQ(world.CurrentIndex(), 1);
    EXPECT_EQ(world.ItemIn(0)->RepresentedData(), world.entries[1]);
}

TEST(WheelPiles, TwoPilesWithOneOffsetAreRefused) {
    Runtime runtime;
    LogCapture log;
    // Both piles are default-made and so share the offset 0. The first one is kept, and GetPile
    // returns the address of the caller's own element, so the vector has to stay in place as long
    // as the handler uses it.
    std::vector<WheeledUIPile> piles(2);
    SandwichMakerUIHandler handler(nullptr, piles);
    EXPECT_EQ(handler.OffsetFromZeroToPile.size(), 1u);
    EXPECT_EQ(handler.GetPile(0), &piles[0]);
    EXPECT_TRUE(log.Contains("[WheeledUIManager] two piles share the offset 0"));
}

} // namespace
