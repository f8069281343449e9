// The small effects that draw a child's eye, over whole frames of the test clock: the scale
// pulse, the one-time hints, the sparkle, the button that grows while pressed and the breathing
// picture.

#include "ui/effects/button_grow_while_pressed.h"
#include "ui/effects/fade_target_picture.h"
#include "ui/effects/image_pulse_on_sprite_change.h"
#include "ui/effects/one_time_hints.h"
#include "ui/effects/pulse_scale.h"
#include "ui/effects/skeleton_button_animations.h"
#include "ui/effects/sparkle_ui.h"

#include "actors/drag/event_data.h"
#include "actors/drag/hoistel.h"
#include "engine/app/preferences.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_data_asset.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/button.h"
#include "engine/ui/event_data.h"
#include "tests/engine/skeleton/farmer_skeleton.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Engine;
using namespace Veltra::UI;
using Studio::Brackwell::Hoistel::Components::Hoistel;
using Studio::Brackwell::Hoistel::Data::HoistelConfig;

// Base of the fixtures below. Its members are built before a derived constructor's body runs, so
// those bodies can already create objects and step the runtime.
class EffectsTest : public ::testing::Test {
protected:
    // An element at scale one with a pulse that waits to be started.
    PulseScale* Pulse(const char* name = "Element") {
        // Growth takes 1 s from scale 1 to 2, then comes a pause of 0.5 s. With PulseOnStart off,
        // nothing moves until a test asks for it, so the times in the tests count from that call.
        auto* pulse = GameObject::Create(name)->AddComponent<PulseScale>();
        pulse->PulseOnStart = false;
        pulse->targetScale = {2, 2, 2};
        pulse->duration = 1;
        pulse->pauseDuration = 0.5f;
        return pulse;
    }
    static float ScaleOf(const Component* component) { return component->GetTransform()->LocalScale().x; }

    Runtime runtime;
    LogCapture log;
};

// The touch controller stops the inventory button's pulse every frame, from the first frame on.
TEST_F(EffectsTest, StoppingAPulseBeforeItsStartLeavesTheScaleAsItIs) {
    PulseScale* pulse = Pulse();
    // No frame has run yet, so the pulse may not have noted a starting scale; stopping must not
    // write one back.
    pulse->StopPulsing();
    EXPECT_FLOAT_EQ(ScaleOf(pulse), 1) << "not shrunk to nothing";
    runtime.Step();
    pulse->StartPulsing();
    runtime.StepSeconds(0.5);
    EXPECT_GT(ScaleOf(pulse), 1.2f);
    pulse->StopPulsing();
    EXPECT_FLOAT_EQ(ScaleOf(pulse), 1) << "back to the scale it started with";
    EXPECT_FALSE(pulse->IsPulsing());
}

// Follows one pulse through its phases by elapsed time: growing until 1 s, holding until 1.5 s,
// shrinking until 2.5 s. The checks fall at about 1.1, 1.4 and 2.6 s, a little inside each phase
// to allow for frame rounding.
TEST_F(EffectsTest, APulseGrowsPausesAndShrinksAndTriggeringEveryFrameNeverRestartsIt) {
    PulseScale* pulse = Pulse();
    runtime.Step();
    // Each frame's trigger leaves the running pulse alone: the grow goes on to the top.
    for (int frame = 0; frame < 66; ++frame) {
        // Were each trigger to restart the pulse, the element would stay near scale 1 and not
        // reach 2 within the 66 frames, about 1.1 s.
        pulse->TriggerStartPulse();
        runtime.Step();
    }
    EXPECT_FLOAT_EQ(ScaleOf(pulse), 2) << "grown over a second, now pausing";
    runtime.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(ScaleOf(pulse), 2) << "still in the pause";
    runtime.StepSeconds(1.2);
    EXPECT_FLOAT_EQ(ScaleOf(pulse), 1) << "shrunk back";

    // Starting again restarts from the scale it has.
    runtime.StepSeconds(1);
    // The scale is read rather than assumed, so the check holds wherever the pulse stands by now;
    // 0.05 leaves room for one frame of growth.
    const float now = ScaleOf(pulse);
    pulse->StartPulsing();
    runtime.Step();
    EXPECT_NEAR(ScaleOf(pulse), now, 0.05f);
}

TEST_F(EffectsTest, APulseOnAnInactiveElementIgnoresStarts) {
    PulseScale* pulse = Pulse();
    runtime.Step();
    pulse->GetGameObject()->SetActive(false);
    pulse->StartPulsing();
    pulse->TriggerStartPulse();
    EXPECT_FALSE(pulse->IsPulsing());
    // The object is made active again before the component is disabled, so the second half depends
    // on the enabled flag alone.
    pulse->GetGameObject()->SetActive(true);
    pulse->SetEnabled(false);
    pulse->TriggerStartPulse();
    EXPECT_FALSE(pulse->IsPulsing());
}

// Adds draggable things and a hint that pulses them until one is grabbed. The things share one
// config, which has to exist before Draggable is called.
class HintTest : public EffectsTest {
protected:
    HintTest() {
        // The cast gives the null pointer a type, so that overload resolution picks the Create
        // that takes a HoistelConfig.
        config = HoistelConfig::Create(static_cast<const HoistelConfig*>(nullptr));
        config->_selectionUpdatesEnabled = false;
    }
    Hoistel* Draggable(const char* name, float scale) {
        // The scope lasts until the return, so the body, collider, scale and _config are all in
        // place before it closes.
        BuildScope build;
        GameObject* object = GameObject::Create(name);
        object->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        object->AddComponent<BoxCollider2D>()->SetSize({1, 1});
        object->GetTransform()->SetLocalScale({scale, scale, scale});
        auto* hoistel = object->AddComponent<Hoistel>();
        hoistel->_config = config;
        return hoistel;
    }
    PulseUntilGrabbed* Hint(std::vector<Hoistel*> things) {
        auto* hint = GameObject::Create("Hint")->AddComponent<PulseUntilGrabbed>();
        hint->UniquePrefKey = "hint.test";
        for (Hoistel* thing : things) hint->Hoistels.emplace_back(thing);
        return hint;
    }
    // Raises the grabbed event by hand, with no pointer or physics involved, so a listener reacts
    // within this call and the tests can check the outcome without stepping a frame.
    static void Grab(Hoistel* hoistel) {
        Studio::Brackwell::Hoistel::Data::Events::GrabbedEventData grab({0, 0, 0}, hoistel);
        hoistel->e_Grabbed().Invoke(grab);
    }
    // False both for a missing pulse and for one that is there but idle. Tests that must tell
    // these apart look for the PulseScale component itself.
    static bool Pulsing(const Hoistel* hoistel) {
        const PulseScale* pulse = hoistel->GetGameObject()->GetComponent<PulseScale>();
        return pulse && pulse->IsPulsing();
    }

    HoistelConfig* config = nullptr;
};

TEST_F(HintTest, TheFirstGrabOfAnyListedThingEndsTheHintForAllAndIsRemembered) {
    Hoistel* chick = Draggable("Chick", 1);
    // Half size on purpose: after the grab the scale is expected to be 1, not this 0.5, so ending
    // a hint sets a fixed scale and does not restore the old one.
    Hoistel* duck = Draggable("Duck", 0.5f);
    PulseUntilGrabbed* hint = Hint({chick, duck});
    runtime.StepFrames(30);
    EXPECT_TRUE(Pulsing(chick));
    EXPECT_TRUE(Pulsing(duck));
    EXPECT_GT(ScaleOf(chick), 1);

    // The second thing in the list is grabbed, and the chick, which nobody touched, must lose its
    // pulse too.
    Grab(duck);
    for (const Hoistel* thing : {chick, duck}) {
        EXPECT_EQ(thing->GetGameObject()->GetComponent<PulseScale>(), nullptr);
        EXPECT_FLOAT_EQ(ScaleOf(thing), 1) << "whatever its scale was before";
    }
    EXPECT_FALSE(hint->IsHinting());
    EXPECT_EQ(Preferences::GetInt("hint.test"), 1);
    Grab(chick);
    runtime.StepFrames(30);
    EXPECT_FALSE(Pulsing(chick)) << "a later grab starts nothing";
}

TEST_F(HintTest, AHintAlreadyDoneAddsNoPulseAndListensToNothing) {
    // Written before the hint exists, because the hint decides from this key whether to add pulses
    // at all.
    Preferences::SetInt("hint.test", 1);
    Hoistel* chick = Draggable("Chick", 1);
    // A scale other than 1 makes both kinds of interference visible: a pulse would move it, and a
    // hint that still listened would set it to 1 on the grab.
    chick->GetTransform()->SetLocalScale({0.7f, 0.7f, 0.7f});
    PulseUntilGrabbed* hint = Hint({chick});
    runtime.StepFrames(30);
    EXPECT_EQ(chick->GetGameObject()->GetComponent<PulseScale>(), nullptr);
    EXPECT_FALSE(hint->IsHinting());
    Grab(chick);
    EXPECT_FLOAT_EQ(ScaleOf(chick), 0.7f);
}

// One breath takes two seconds, from 1 down to 0.9 and back. Disabling and StopPulse both end the
// breathing and reset the scale; the difference is that StopPulse also writes the preference,
// after which enabling no longer starts it.
TEST_F(HintTest, AStoppedHintBreathesUntilStopPulseAndOnlyThatIsRemembered) {
    GameObject* button = GameObject::Create("Button");
    auto* hint = button->AddComponent<PulseUntilStopped>();
    hint->UniquePrefKey = "hint.stopped";
    runtime.StepSeconds(1);
    EXPECT_NEAR(ScaleOf(hint), 0.9f, 0.02f) << "shrunk in a second";
    runtime.StepSeconds(1);
    EXPECT_NEAR(ScaleOf(hint), 1, 0.02f) << "grown back in the next";

    // Stops the clock in mid-breath, where the scale is below 1, so the reset to 1 on disabling
    // can be seen.
    runtime.StepSeconds(0.5);
    hint->SetEnabled(false);
    EXPECT_FALSE(hint->pulse);
    EXPECT_FLOAT_EQ(ScaleOf(hint), 1);
    EXPECT_FALSE(Preferences::HasKey("hint.stopped")) << "disabling is not the end of the hint";

    hint->SetEnabled(true);
    runtime.StepSeconds(0.5);
    // Confirms that enabling started a new breath; without one, the checks after StopPulse would
    // pass with nothing to stop.
    ASSERT_TRUE(hint->pulse);
    hint->StopPulse();
    EXPECT_FALSE(hint->pulse);
    EXPECT_FLOAT_EQ(ScaleOf(hint), 1);
    EXPECT_EQ(Preferences::GetInt("hint.stopped"), 1);
    hint->SetEnabled(false);
    hint->SetEnabled(true);
    EXPECT_FALSE(hint->pulse) << "done for good";
}

class SparkleTest : public EffectsTest {
protected:
    // Children are made before the component is added, and the one step lets it start with all of
    // them present. They begin at scale 0, their resting size.
    SparkleUI* Sparkle(int children) {
        GameObject* object = GameObject::Create("Sparkle");
        for (int i = 0; i < children; ++i) GameObject::Create("Star", object->GetTransform())->GetTransform()->SetLocalScale({0, 0, 0});
        auto* sparkle = object->AddComponent<SparkleUI>();
        runtime.Step();
        return sparkle;
    }
    // Counts by scale and not by the tweeningChildren flags, so the tests can compare what is
    // shown with what the component has recorded.
    static int Twinkling(const SparkleUI* sparkle) {
        int twinkling = 0;
        for (int i = 0; i < sparkle->GetTransform()->ChildCount(); ++i)
            if (sparkle->GetTransform()->GetChild(i)->LocalScale().x > 0) ++twinkling;
        return twinkling;
    }
};

TEST_F(SparkleTest, EachTurnTwinklesAFreeChildAndBusyTurnsStillCountTheirTime) {
    SparkleUI* sparkle = Sparkle(2);
    int started = 0;
    sparkle->onSparkleStart.Add([&started] { ++started; });
    // Twinkles that outlast the sparkle: after two turns both children are busy.
    sparkle->tweenTime = 5;
    sparkle->StartSparkling(false);
    sparkle->StartSparkling(false);
    EXPECT_EQ(started, 1) << "one sparkle at a time";
    // Two turns have come by 0.6 s, each taking a free child, so both are busy from here on.
    runtime.StepSeconds(0.6);
    EXPECT_EQ(Twinkling(sparkle), 2);
    // Brings the total to 3.1 s. The five-second twinkles are still running, which is why both
    // flags stay true although the sparkle itself is over.
    runtime.StepSeconds(2.5);
    EXPECT_FALSE(sparkle->IsSparkling()) << "over after three seconds, the busy turns counted";
    EXPECT_EQ(sparkle->tweeningChildren, (std::vector<bool>{true, true}));

    // Must work after the sparkle has ended too: it cuts off the running twinkles, puts the
    // children back to scale 0 and frees them.
    sparkle->StopSparkling();
    EXPECT_EQ(Twinkling(sparkle), 0);
    EXPECT_EQ(sparkle->tweeningChildren, (std::vector<bool>{false, false}));
    runtime.StepSeconds(1);
    EXPECT_EQ(Twinkling(sparkle), 0) << "the stopped twinkles do not go on";
}

TEST_F(SparkleTest, ATwinkleGrowsAndShrinksBackAndFreesItsChild) {
    SparkleUI* sparkle = Sparkle(1);
    // This is the time for one direction: up until 0.7 s, down until 1.4 s. The checks at 0.7 and
    // 1.45 s meet the top and the end.
    sparkle->tweenTime = 0.7f;
    sparkle->StartSparkling(false);
    runtime.StepSeconds(0.7);
    EXPECT_NEAR(sparkle->GetTransform()->GetChild(0)->LocalScale().x, 1, 0.05f);
    runtime.StepSeconds(0.75);
    EXPECT_FLOAT_EQ(sparkle->GetTransform()->GetChild(0)->LocalScale().x, 0);
    EXPECT_FALSE(sparkle->tweeningChildren[0]);
    // Free again by the turn at 1.5 s, so a second twinkle is under way.
    runtime.StepSeconds(0.3);
    EXPECT_GT(sparkle->GetTransform()->GetChild(0)->LocalScale().x, 0);
    EXPECT_TRUE(sparkle->tweeningChildren[0]);
}

class GrowButtonTest : public EffectsTest {
protected:
    // The Button is in place before the growing component, which reports an error without one, and
    // one step is run so that tests begin with a started component.
    GrowButtonTest() {
        GameObject* object = GameObject::Create("Button");
        object->AddComponent<Button>();
        grow = object->AddComponent<ButtonGrowWhilePressed>();
        grow->onClick.Add([this] { ++clicks; });
        runtime.Step();
    }
    PointerEventData pointer;
    ButtonGrowWhilePressed* grow = nullptr;
    int clicks = 0;
};

TEST_F(GrowButtonTest, ItGrowsWhilePressedAndClicksOnlyForAReleaseOverIt) {
    grow->OnPointerDown(pointer);
    // Long enough for the whole growth, and later for the whole shrink, so the scale rests exactly
    // on 1.2 or 1.
    runtime.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(ScaleOf(grow), 1.2f);
    grow->OnPointerExit(pointer);
    grow->OnPointerUp(pointer);
    runtime.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(ScaleOf(grow), 1);
    EXPECT_EQ(clicks, 0) << "let go outside";

    // Off and on again before the release: the click waits for the end of the shrink.
    grow->OnPointerDown(pointer);
    // One frame of growth is all the press gets, so a scale still above 1.1 after the release
    // shows that the shrink began from 1.2 and not from the size reached.
    runtime.Step();
    grow->OnPointerExit(pointer);
    grow->OnPointerEnter(pointer);
    grow->OnPointerUp(pointer);
    runtime.Step();
    EXPECT_GT(ScaleOf(grow), 1.1f) << "the shrink starts from the full size";
    EXPECT_EQ(clicks, 0);
    runtime.StepSeconds(0.2);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(ScaleOf(grow), 1);
}

// The missing Button is reported in the first frame, and the component then stays inert: a press
// held for 0.2 s, enough to grow fully in the test above, changes nothing.
TEST_F(EffectsTest, AGrowingButtonWithoutAButtonSaysSoAndIgnoresPresses) {
    auto* grow = GameObject::Create("NoButton")->AddComponent<ButtonGrowWhilePressed>();
    runtime.Step();
    EXPECT_TRUE(log.Contains("GrowButtonOnPress requires a Button component.", LogLevel::Error));
    PointerEventData pointer;
    grow->OnPointerDown(pointer);
    runtime.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(ScaleOf(grow), 1);
}

TEST_F(EffectsTest, ANewSpriteMakesTheElementPulseOnceAMomentLater) {
    auto* renderer = GameObject::Create("Icon")->AddComponent<SpriteRenderer>();
    // Set before the pulse component is added, so this sprite is the one later changes are
    // compared with.
    renderer->SetSprite(Sprite::Create(nullptr, Rect(0, 0, 10, 10)));
    auto* pulse = renderer->GetGameObject()->AddComponent<ImagePulseOnSpriteChange>();
    runtime.StepFrames(10);
    EXPECT_FLOAT_EQ(ScaleOf(pulse), 1) << "the first sprite is no change";

    // The new sprite has the same null texture and the same rectangle, so it is another object,
    // not another look, that counts as a change.
    renderer->SetSprite(Sprite::Create(nullptr, Rect(0, 0, 10, 10)));
    runtime.StepSeconds(0.08);
    EXPECT_FLOAT_EQ(ScaleOf(pulse), 1) << "a tenth of a second passes first";
    // Now 0.38 s after the change: 0.1 s of waiting plus 0.25 s of growth put the top at 0.35 s.
    // By 0.68 s the way back down is over as well.
    runtime.StepSeconds(0.3);
    EXPECT_NEAR(ScaleOf(pulse), 1.2f, 0.01f) << "up in a quarter of a second";
    runtime.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(ScaleOf(pulse), 1);
}

TEST_F(EffectsTest, ASkeletonButtonIdlesAndPlaysEachAnimationOnceAtItsInterval) {
    SkeletonGraphic* graphic = nullptr;
    SkeletonButtonAnimations* button = nullptr;
    {
        // The inner block closes this scope once the asset, the graphic and the button's settings
        // are all assigned, and only then does the first frame run.
        BuildScope build;
        auto* asset = Assets::Create<SkeletonDataAsset>("button");
        asset->SetText(SkeletonFixture::kFarmerText);
        graphic = GameObject::Create("Button")->AddComponent<SkeletonGraphic>();
        graphic->SetSkeletonDataAsset(asset);
        button = graphic->GetGameObject()->AddComponent<SkeletonButtonAnimations>();
        button->skeletonGraphic = graphic;
        button->idleAnimation = "idle";
        button->animations.push_back({"wave", 1, 1, 0});
    }
    runtime.Step();
    // Idle loops on track 0, while the timed animation plays once on track 1, so the two are
    // looked up separately.
    AnimationState* state = graphic->GetAnimationState();
    ASSERT_NE(state->GetCurrent(0), nullptr);
    EXPECT_EQ(state->GetCurrent(0)->AnimationName(), "idle");
    EXPECT_TRUE(state->GetCurrent(0)->GetLoop());
    EXPECT_EQ(state->GetCurrent(1), nullptr);

    // The wave is due after 1 s; the extra 0.05 s covers the frame in which it starts.
    runtime.StepSeconds(1.05);
    ASSERT_NE(state->GetCurrent(1), nullptr);
    EXPECT_EQ(state->GetCurrent(1)->AnimationName(), "wave");
    EXPECT_FALSE(state->GetCurrent(1)->GetLoop());
    EXPECT_NEAR(button->animations[0].currentInterval, 1, 0.1f) << "drawn again";
    // The wave over, the idle starts again from its beginning.
    runtime.StepSeconds(0.5);
    EXPECT_EQ(state->GetCurrent(0)->AnimationName(), "idle");
    // The first idle began over 1.5 s ago, so a small track time is what tells a restart from an
    // idle that kept running.
    EXPECT_LT(state->GetCurrent(0)->TrackTime(), 0.2f);
}

TEST_F(EffectsTest, APictureBreathesBetweenItsAlphasAndAFadeOfNoLengthJumps) {
    auto* renderer = GameObject::Create("Picture")->AddComponent<SpriteRenderer>();
    auto* fade = renderer->GetGameObject()->AddComponent<FadeTargetPicture>();
    fade->FadeDurationSeconds = 1;
    fade->HoldAtMaxDurationSeconds = 0.5f;
    fade->HoldAtMinDurationSeconds = 0.5f;
    fade->MinimumAlpha = 0.2f;
    fade->MaximumAlpha = 0.8f;
    // Called by hand to do what saving does. The alpha of 0 lies below MinimumAlpha, and the fade
    // must not start from it.
    fade->OnSerialize();
    EXPECT_FLOAT_EQ(renderer->GetColor().a, 0) << "saved fully transparent";
    // Halfway from 0.2 to 0.8 is 0.5; a fade starting at the saved 0 would be at 0.4 by now.
    runtime.StepSeconds(0.5);
    EXPECT_NEAR(renderer->GetColor().a, 0.5f, 0.02f) << "half way up";
    // At 1.3 s the picture is in its upper hold, which lasts from 1 to 1.5 s. The next check, at
    // 2.8 s, falls in the lower hold from 2.5 to 3 s.
    runtime.StepSeconds(0.8);
    EXPECT_EQ(fade->_curImageState(), FadeTargetPicture::ImageState::MaximumHold);
    EXPECT_FLOAT_EQ(renderer->GetColor().a, 0.8f);
    runtime.StepSeconds(1.5);
    EXPECT_EQ(fade->_curImageState(), FadeTargetPicture::ImageState::MinimumHold);
    EXPECT_FLOAT_EQ(renderer->GetColor().a, 0.2f);

    // Without a fade each fading state lasts one frame, showing where that fade starts.
    fade->FadeDurationSeconds = 0;
    // Holds of about three frames let the 16 frames below pass through the fading states.
    fade->HoldAtMaxDurationSeconds = 0.05f;
    fade->HoldAtMinDurationSeconds = 0.05f;
    std::vector<float> alphas;
    for (int frame = 0; frame < 16; ++frame) {
        runtime.Step();
        if (fade->_curImageState() == FadeTargetPicture::ImageState::LoseAlpha ||
            fade->_curImageState() == FadeTargetPicture::ImageState::GainAlpha)
            alphas.push_back(renderer->GetColor().a);
    }
    // Without this, the loop below would pass even if no fading state had been seen.
    ASSERT_FALSE(alphas.empty());
    // Exact comparison is intended: a value in between would mean a step of a fade was shown, and
    // a NaN from dividing by the zero duration equals neither number.
    for (float alpha : alphas) EXPECT_TRUE(alpha == 0.2f || alpha == 0.8f) << alpha;
}

} // namespace
