/*
 * Plays the fishing game stage by stage: cast, hook, reel in, celebrate, restart. SetUp wires the
 * parts under an inactive root, switches it on and steps a frame, so the tests begin at casting.
 * Cast sends a click to the zone, PressWithHookInZone times a press on the moving hook slider, and
 * Press makes taps; in between, the tests look at which parts are shown. The bounds of the hook
 * and reel stages are read when the stage begins, so a test can still change them after SetUp.
 */
#include "minigames/fishing/fishing_mini_game.h"
#include "minigames/fishing/fishing_motions.h"
#include "minigames/fishing/fishing_stages.h"

#include "engine/ui/button.h"
#include "engine/ui/event_data.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_test_world.h"
#include "minigames/drawing/ui_line_renderer.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace FishingMinigame;
using Engine::UITestWorld::UITest;

namespace {

// The game with every part wired, each part on its own object, the bounds fixed so that each
// game plays the same: a hook zone of 10 and 4 taps in 2 seconds.
class FishingTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        events = MakeEventSystem();
        GameObject* root = GameObject::Create("Fishing", Root());
        root->SetActive(false);
        Place(root, {200, 150}, {400, 300});
        const auto part = [&](const char* name) {
            GameObject* made = GameObject::Create(name, root->GetTransform());
            // The parts lie on top of each other at (200, 150), covering x 175 to 225, so a press
            // at (10, 10) hits none of them.
            Place(made, {200, 150}, {50, 50});
            return made;
        };
        lure = RectTransform::Ensure(part("Lure"));
        GameObject* zone = part("CastZone");
        cast = zone->AddComponent<CastZone>();
        cast->lure = lure;
        castHint = part("CastHint");
        cast->tapIndicator = castHint;
        GameObject* sliderObject = part("HookSlider");
        hookBar = sliderObject->AddComponent<Slider>();
        hookBar->SetMaxValue(100);
        hook = sliderObject->AddComponent<BouncingSlider>();
        hook->slider = hookBar;
        // 60 units a second is one unit a frame, so the slider takes 100 frames from end to end.
        hook->minBounceSpeed = hook->maxBounceSpeed = 60;
        hook->minZoneHeight = hook->maxZoneHeight = 10;
        GameObject* reelObject = part("Reel");
        reelBar = reelObject->AddComponent<Slider>();
        reel = reelObject->AddComponent<ReelInFish>();
        reel->progressSlider = reelBar;
        reel->minReelTime = reel->maxReelTime = 2;
        reel->minTaps = reel->maxTaps = 4;
        GameObject* bonusObject = part("Bonus");
        bonusObject->AddComponent<Image>();
        bonus = bonusObject->AddComponent<Button>();
        reel->bonusButton = bonus;
        reel->bonusLocations.emplace_back(part("BonusSpot")->GetTransform());
        GameObject* fish = part("Fish");
        celebration = part("Celebration")->AddComponent<FishCelebration>();
        celebration->uiElement = RectTransform::Ensure(fish);
        restart = part("Restart");
        line = part("Line")->AddComponent<FishingMinigame::UILineRenderer>();
        // The line's rectangle covers the bonus button's, so it must not catch the press meant for
        // the button.
        line->SetRaycastTarget(false);
        game = root->AddComponent<FishingMiniGame>();
        game->lure = lure;
        game->castZone = cast;
        game->landHookSlider = hook;
        game->reelInFish = reel;
        game->fishCelebration = celebration;
        game->restartButton = restart;
        game->fishingLine = line;
        root->SetActive(true);
        Frame();
    }

    void Cast() {
        PointerEventData click(events);
        click.position = {120, 90};
        cast->OnPointerClick(click);
    }

    // A press anywhere, held for one frame.
    void Press(Vector2 at = {10, 10}) {
        InputInjector::TouchDown(0, at);
        Frame();
        InputInjector::TouchUp(0, at);
        Frame();
    }

    // Steps until the hook slider's value is inside (or outside) its zone, then presses.
    void PressWithHookInZone(bool inside) {
        // A sweep there and back takes 200 frames, so 600 is ample and just keeps a slider that
        // never gets there from hanging the test.
        for (int i = 0; i < 600 && hook->IsInSuccessZone() != inside; ++i) Frame();
        // The value moves 1 unit a frame; held for the press's frame, it must still be there.
        for (int i = 0; i < 600; ++i) {
            // With a zone of 40 to 50 and the value at 50 and rising, next is 51 and the wait goes
            // on; falling from 51, next is 50 and the press can be made.
            const float next = hookBar->Value() + (hook->isIncreasing ? 1.0f : -1.0f);
            const bool stays = hook->successZoneMin <= next && next <= hook->successZoneMax;
            if (stays == inside) break;
            Frame();
        }
        InputInjector::TouchDown(0, {10, 10});
        Frame();
        // No frame follows the release, so the caller sees the state just after the press. Tests
        // that count taps step a frame first, so that the next press is a new one.
        InputInjector::TouchUp(0, {10, 10});
    }

    bool Shown(const Component* c) const { return c->GetGameObject()->ActiveSelf(); }

    EventSystem* events = nullptr;
    RectTransform* lure = nullptr;
    CastZone* cast = nullptr;
    GameObject* castHint = nullptr;
    Slider* hookBar = nullptr;
    BouncingSlider* hook = nullptr;
    Slider* reelBar = nullptr;
    ReelInFish* reel = nullptr;
    Button* bonus = nullptr;
    FishCelebration* celebration = nullptr;
    GameObject* restart = nullptr;
    FishingMinigame::UILineRenderer* line = nullptr;
    FishingMiniGame* game = nullptr;
};

TEST_F(FishingTest, CastHookAndReelInLandsTheFishAndShowsRestart) {
    EXPECT_TRUE(Shown(cast));
    EXPECT_TRUE(castHint->ActiveSelf());
    EXPECT_FALSE(Shown(lure));
    Cast();
    EXPECT_FALSE(Shown(cast));
    EXPECT_TRUE(Shown(lure));
    EXPECT_TRUE(Shown(hook));
    EXPECT_TRUE(Shown(line));
    EXPECT_FLOAT_EQ(hook->successZoneMax - hook->successZoneMin, 10);
    PressWithHookInZone(true);
    EXPECT_TRUE(log.Contains("Success!"));
    EXPECT_FALSE(Shown(hook));
    ASSERT_TRUE(Shown(reel));
    EXPECT_EQ(reel->tapsNeeded, 4);
    EXPECT_FLOAT_EQ(reel->startReelTime, 2);
    std::vector<float> progress;
    reel->onUpdateProgress.Add([&](float fraction) { progress.push_back(fraction); });
    Frame();
    for (int i = 0; i < 4; ++i) Press();
    // Quarters have exact float values, so the fractions can be compared for equality.
    EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_FALSE(Shown(reel));
    EXPECT_FALSE(Shown(lure));
    EXPECT_TRUE(celebration->IsMoving());
    // 70 frames are about 1.17 s, by which time the celebration must have given way to the restart
    // button.
    for (int i = 0; i < 70; ++i) Frame();
    EXPECT_TRUE(restart->ActiveSelf());
    game->Initialize();
    EXPECT_TRUE(Shown(cast));
    EXPECT_FALSE(restart->ActiveSelf());
}

TEST_F(FishingTest, RunningOutOfTimeGoesBackToCastingWithTheLineStillShown) {
    Cast();
    PressWithHookInZone(true);
    ASSERT_TRUE(Shown(reel));
    Press();
    // 130 frames are 2.17 s, more than the 2 s the reel allows; one tap of four cannot land the
    // fish before that.
    for (int i = 0; i < 130 && Shown(reel); ++i) Frame();
    EXPECT_FALSE(Shown(reel));
    EXPECT_TRUE(Shown(cast));
    EXPECT_TRUE(cast->acceptingCasts);
    EXPECT_TRUE(Shown(line));
    EXPECT_FALSE(restart->ActiveSelf());
}

TEST_F(FishingTest, MissingTheZoneGoesBackToCasting) {
    Cast();
    PressWithHookInZone(false);
    EXPECT_TRUE(log.Contains("Failed!"));
    EXPECT_FALSE(Shown(hook));
    EXPECT_FALSE(Shown(reel));
    EXPECT_TRUE(Shown(cast));
    EXPECT_FALSE(Shown(lure));
}

TEST_F(FishingTest, BonusButtonPressIsWorthSixTaps) {
    // With the fixture's four taps a bonus of six would end the stage; ten keeps it open so that
    // the count can be read.
    reel->minTaps = reel->maxTaps = 10;
    Cast();
    PressWithHookInZone(true);
    ASSERT_TRUE(Shown(reel));
    Frame();
    const Vector3 at = bonus->GetTransform()->Position();
    Press({at.x, at.y});
    // Six and not seven: the press on the button is not also counted as an ordinary tap.
    EXPECT_EQ(reel->currentTaps, 6);
}

TEST_F(FishingTest, ClosingAndOpeningStartsAFreshGame) {
    Cast();
    EXPECT_FALSE(Shown(cast));
    game->GetGameObject()->SetActive(false);
    Frame();
    game->GetGameObject()->SetActive(true);
    Frame();
    EXPECT_TRUE(Shown(cast));
    EXPECT_FALSE(Shown(hook));
    EXPECT_FALSE(Shown(line));
}

TEST_F(FishingTest, BadAuthoredBoundsAreClampedAndLogged) {
    reel->minTaps = reel->maxTaps = 0;
    // The bar ends at 100, so a zone of 150 is cut to 100 and starts at 0, which puts every value
    // of the bar inside it.
    hook->minZoneHeight = hook->maxZoneHeight = 150;
    Cast();
    EXPECT_TRUE(log.Contains("[BouncingSlider]", LogLevel::Warning));
    EXPECT_EQ(hook->successZoneHeight, 100);
    EXPECT_FLOAT_EQ(hook->successZoneMin, 0);
    PressWithHookInZone(true);
    ASSERT_TRUE(Shown(reel));
    EXPECT_TRUE(log.Contains("[ReelInFish]", LogLevel::Warning));
    // A goal of 0 is raised to 1, so the single press below lands the fish.
    EXPECT_EQ(reel->tapsNeeded, 1);
    Frame();
    Press();
    EXPECT_TRUE(celebration->IsMoving());
}

} // namespace
