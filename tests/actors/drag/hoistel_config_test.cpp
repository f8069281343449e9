/*
 * These tests cover the drag settings and the small helpers around them. They check the values a
 * new configuration starts with, which of them Create takes over from a registered one, and how
 * the camera is found. They then feed a touch's time and distance through the grab thresholds, and
 * finish with the event data and the message formatting. The tests that create assets or game
 * objects set up a Runtime first.
 */
#include "actors/drag/hoistel_config.h"

#include "actors/drag/event_data.h"
#include "actors/drag/hoistel_constants.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/layers.h"
#include "engine/render/camera.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using namespace Studio::Brackwell::Hoistel::Data;

TEST(HoistelConfigTest, ANewConfigurationHasTheDefaults) {
    Runtime runtime;
    auto* config = Assets::Create<HoistelConfig>("config");
    EXPECT_EQ(config->Camera(), nullptr);
    EXPECT_FALSE(config->FixedUpdate());
    EXPECT_TRUE(config->Enabled());
    EXPECT_TRUE(config->SelectionUpdatesEnabled());
    EXPECT_EQ(config->CollisionType(), CollisionType::Physics2D);
    EXPECT_EQ(config->DragType(), DragType::Hold);
    EXPECT_EQ(config->Orientation(), Orientation::Camera);
    // A new configuration has all three masks at 0, which matches no layer. Create opens the grab
    // and placement masks if they are still empty, as the next test shows.
    EXPECT_EQ(config->GrabMask(), 0);
    EXPECT_EQ(config->PlacementMask(), 0);
    EXPECT_EQ(config->GroundMask(), 0);
    EXPECT_EQ(config->MaxDistance(), 100);
    EXPECT_FLOAT_EQ(config->MaxUpwardsDropDistance(), 1.4f);
    EXPECT_EQ(config->DropSnapSpeed(), 20);
    EXPECT_EQ(config->Tightness(), 1);
    EXPECT_EQ(config->TriggerInteraction(), QueryTriggerInteraction::Collide);
    EXPECT_EQ(config->DragHistoryMaxLength(), 5);
    EXPECT_EQ(config->TransformHistoryMaxLength(), 5);
    // Both offsets are negative: in front and behind differ by their size (0.01 against 0.001),
    // not by their sign.
    EXPECT_FLOAT_EQ(config->ChildElementInFrontZDiff(), -0.01f);
    EXPECT_FLOAT_EQ(config->ChildElementInBackZDiff(), -0.001f);
    EXPECT_TRUE(config->GrabThresholdLevels().empty());
    EXPECT_FALSE(config->HideMouseOnDrag());
    EXPECT_FLOAT_EQ(config->DebounceTime(), 0.25f);
    EXPECT_EQ(config->DistanceThreshold(), 0);
    EXPECT_EQ(config->HoistelReleasedSlidingSpeed(), 20);
    EXPECT_EQ(config->HoistelDraggedSlidingSpeed(), 100);
    EXPECT_EQ(config->HoistelDraggedInvalidRecoverySpeed(), 600);
}

TEST(HoistelConfigTest, CreateCopiesThePointerSettingsAndOpensEmptyMasks) {
    Runtime runtime;
    GameObject* cameraObject = GameObject::Create("Main Camera");
    // Create finds the camera by this tag, so the object has to be tagged and have its camera
    // before Create is called.
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();

    auto* authored = Assets::Create<HoistelConfig>("authored");
    authored->_dragType = DragType::Toggle;
    authored->_orientation = Orientation::XY;
    authored->_maxDistance = 40;
    // A mask that is not empty is copied as it stands. The placement mask is deliberately not set
    // here, so the copy gets every layer for it.
    authored->_grabMask = 0b100;
    authored->_debounceTime = 0.5f;
    authored->_distanceThreshold = 0.05f;
    authored->_dragHistoryMaxLength = 3;
    authored->_hideMouseOnDrag = true;
    authored->_triggerInteraction = QueryTriggerInteraction::Ignore;
    authored->_enabled = false;                // not copied
    authored->_hoistelDraggedSlidingSpeed = 7; // not copied
    // Create takes a name and not a pointer, so the configuration has to be registered under that
    // name first.
    Resources::Register(Constants::Hold2dConfigName, authored);

    HoistelConfig* copy = HoistelConfig::Create(Constants::Hold2dConfigName);
    ASSERT_NE(copy, authored);
    EXPECT_EQ(copy->DragType(), DragType::Toggle);
    EXPECT_EQ(copy->Orientation(), Orientation::XY);
    EXPECT_EQ(copy->MaxDistance(), 40);
    EXPECT_EQ(copy->GrabMask(), 0b100);
    EXPECT_EQ(copy->PlacementMask(), LayerMask::Everything);
    EXPECT_FLOAT_EQ(copy->DebounceTime(), 0.5f);
    EXPECT_FLOAT_EQ(copy->DistanceThreshold(), 0.05f);
    EXPECT_EQ(copy->DragHistoryMaxLength(), 3);
    EXPECT_TRUE(copy->HideMouseOnDrag());
    EXPECT_EQ(copy->TriggerInteraction(), QueryTriggerInteraction::Ignore);
    EXPECT_TRUE(copy->Enabled());
    // Settings that are not copied have their defaults in the new object: 100 here and not the
    // authored 7, just as Enabled is true and not false.
    EXPECT_EQ(copy->HoistelDraggedSlidingSpeed(), 100);
    EXPECT_EQ(copy->Camera(), camera); // Init: the camera tagged "MainCamera"

    // An unknown name still gives a usable configuration with default settings, again with the
    // empty masks opened.
    HoistelConfig* fresh = HoistelConfig::Create("no such config");
    EXPECT_EQ(fresh->GrabMask(), LayerMask::Everything);
    EXPECT_EQ(fresh->PlacementMask(), LayerMask::Everything);
    EXPECT_EQ(fresh->DragType(), DragType::Hold);

    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    HoistelConfig::Init(fresh, other); // a camera is kept once there is one
    EXPECT_EQ(fresh->Camera(), camera);
}

// Levels (0.2 s, 30 px) then (0.5 s, 80 px), evaluated along one touch.
TEST(HoistelConfigTest, GrabThresholdLevelsAcceptOrBreakATouch) {
    // Time and distance are both totals since the touch began, not steps since the previous check.
    struct Check {
        float seconds, pixels;
        GrabThresholdVerdict verdict;
        int levelsLeft;
    };
    struct Touch {
        const char* story;
        std::vector<Check> checks;
    };
    // Up to and including a level's time, reaching its distance breaks the touch and anything less
    // leaves it undecided. After that time the level is used up: a distance below its limit
    // accepts, otherwise the next level judges the same values. At 0.3 s and 40 px the first level
    // has expired and 40 is over 30, so the second decides; 40 is under 80 and 0.3 s within 0.5 s,
    // so the answer is undecided with one level left.
    const Touch touches[] = {
        {"a quick long swipe breaks", {{0.1f, 35, GrabThresholdVerdict::Broken, 2}}},
        {"a still finger waits, then is accepted",
         {{0.1f, 5, GrabThresholdVerdict::Undecided, 2}, {0.3f, 20, GrabThresholdVerdict::Accepted, 1}}},
        {"at the level's distance it breaks", {{0.2f, 30, GrabThresholdVerdict::Broken, 2}}},
        {"past the first level too far: the second decides",
         {{0.3f, 40, GrabThresholdVerdict::Undecided, 1},
          {0.4f, 79, GrabThresholdVerdict::Undecided, 1},
          {0.45f, 80, GrabThresholdVerdict::Broken, 1}}},
        {"both expired far away: nothing left accepts",
         {{0.3f, 40, GrabThresholdVerdict::Undecided, 1}, {0.6f, 90, GrabThresholdVerdict::Accepted, 0}}},
    };
    const std::vector<HoistelConfig::GrabThreshold> levels = {{0.2f, 30}, {0.5f, 80}};
    for (const Touch& touch : touches) {
        // Evaluate uses levels up as time passes, so every touch needs a fresh walk over the full
        // list.
        GrabThresholdLevels walk(levels);
        for (const Check& check : touch.checks) {
            EXPECT_EQ(walk.Evaluate(check.seconds, check.pixels), check.verdict)
                << touch.story << " at " << check.seconds << " s, " << check.pixels << " px";
            EXPECT_EQ(walk.Remaining(), check.levelsLeft) << touch.story;
        }
    }
    // With no levels there is nothing to wait for, so a touch is accepted at once, however far it
    // has moved.
    GrabThresholdLevels none({});
    EXPECT_EQ(none.Evaluate(0, 1000), GrabThresholdVerdict::Accepted);
}

TEST(HoistelConfigTest, EventDataAndFormatting) {
    const Vector3 pointer(12, 34, 0);
    // The first event of a drag has no earlier position, so the same point is passed twice and the
    // movement comes out as zero.
    Events::DraggedEventData first(pointer, pointer, nullptr);
    EXPECT_EQ(first.PreviousMousePosition(), first.CurrentMousePosition());
    // The two flags are neighbouring bools that the compiler cannot tell apart. Giving them
    // different values makes a swap show up.
    Events::PlacedEventData placed(pointer, nullptr, nullptr, true, false);
    EXPECT_TRUE(placed.ImmediatePlacement());
    EXPECT_FALSE(placed.MuteSound());
    EXPECT_EQ(placed.MousePosition(), pointer);

    using Studio::Brackwell::Hoistel::Extensions::StringExtensions;
    EXPECT_EQ(StringExtensions::Fmt(Errors::IsNull, {"_config"}), "ERROR: _config has not been assigned.");
    // Placeholders are filled by number, in whatever order they appear. {2} has no argument and
    // {x} is not a number, so both stay in the text as written.
    EXPECT_EQ(StringExtensions::Fmt("{1}-{0}-{2}-{x}", {"a", "b"}), "b-a-{2}-{x}");
}

} // namespace
