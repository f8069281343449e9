#include "abilities/props/background_move_for_ratio.h"
#include "abilities/props/particles_attached_to_renderer.h"
#include "abilities/props/platform_sensitive_dispatcher.h"
#include "abilities/props/ratio_scaler.h"
#include "abilities/props/seconds_elapsed_counter.h"
#include "abilities/props/turn_on_next_item_in_list.h"

#include "engine/assets/addressables.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra::Abilities;

class ScenePropsTest : public ::testing::Test {
protected:
    Runtime runtime;
    LogCapture log;
};

// Each call switches on the first object not active in the hierarchy; one under an inactive
// parent is switched on again at every call and the rest wait behind it.
TEST_F(ScenePropsTest, TurnOnNextSwitchesOnTheFirstInactiveObject) {
    GameObject* shut = GameObject::Create("Shut");
    shut->SetActive(false);
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* hidden = GameObject::Create("hidden", shut->GetTransform());
    GameObject* c = GameObject::Create("c");
    for (GameObject* object : {a, b, hidden, c}) object->SetActive(false);
    auto* list = GameObject::Create("List")->AddComponent<TurnOnNextItemInList>();
    list->objectsToTurnOn = {a, b, hidden, c};

    list->TurnOnNext();
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    list->TurnOnNext();
    list->TurnOnNext();
    list->TurnOnNext();
    EXPECT_TRUE(b->ActiveSelf() && hidden->ActiveSelf());
    EXPECT_FALSE(c->ActiveSelf()) << "the object under the shut parent stays next";
    shut->SetActive(true);
    list->TurnOnNext();
    list->TurnOnNext();
    EXPECT_TRUE(c->ActiveSelf());
}

// Scaled a frame after it is enabled, from each object's own scale: about 0.958 on a 16:9
// screen, 0.875 on 4:3, 1 at the start ratio 2.
TEST_F(ScenePropsTest, RatioScalerScalesForTheScreensAspect) {
    struct Case {
        int width, height;
        float scale;
    };
    for (const Case c : {Case{1280, 720, 0.9583f}, Case{1024, 768, 0.875f}, Case{1000, 500, 1}}) {
        Screen::SetResolution(c.width, c.height);
        GameObject* hills = GameObject::Create("Hills");
        hills->GetTransform()->SetLocalScale({2, 2, 2});
        RatioScaler* scaler = nullptr;
        {
            BuildScope build;
            scaler = GameObject::Create("Scaler")->AddComponent<RatioScaler>();
            scaler->ObjectsToScale = {hills->GetTransform()};
        }
        EXPECT_FLOAT_EQ(hills->GetTransform()->LocalScale().x, 2) << "waits a frame";
        runtime.Step();
        EXPECT_NEAR(hills->GetTransform()->LocalScale().x, 2 * c.scale, 1e-3f) << c.width << "x" << c.height;
        EXPECT_NEAR(hills->GetTransform()->LocalScale().z, 2 * c.scale, 1e-3f);
        // Enabled again it scales from the recorded scale, not from the scaled one.
        scaler->SetEnabled(false);
        scaler->SetEnabled(true);
        runtime.Step();
        EXPECT_NEAR(hills->GetTransform()->LocalScale().x, 2 * c.scale, 1e-3f);
    }
}

// Placed by its share of the main camera's visible width (0.5 at x 0, 1 at the right edge),
// keeping its height and depth.
TEST_F(ScenePropsTest, BackgroundMovesToItsShareOfTheVisibleWidth) {
    Screen::SetResolution(1280, 720);
    GameObject* eye = GameObject::Create("Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>()->SetOrthographicSize(5);
    const float halfWidth = 5 * 1280.0f / 720;
    for (const auto& [ratio, x] : {std::pair{0.5f, 0.0f}, std::pair{1.0f, halfWidth}, std::pair{0.0f, -halfWidth}}) {
        GameObject* barn = nullptr;
        {
            BuildScope build;
            barn = GameObject::Create("Barn");
            barn->GetTransform()->SetPosition({7, -3, 10});
            barn->AddComponent<BackgroundMoveForRatio>()->screenRatio = ratio;
        }
        EXPECT_NEAR(barn->GetTransform()->Position().x, x, 1e-4f) << "ratio " << ratio;
        EXPECT_FLOAT_EQ(barn->GetTransform()->Position().y, -3);
        EXPECT_FLOAT_EQ(barn->GetTransform()->Position().z, 10);
    }
}

// Hidden from creation; shows 0 for the first second of real time after StartTimer, whole
// seconds after, also with the game paused; hidden again by StopTimer.
TEST_F(ScenePropsTest, SecondsCounterCountsRealSecondsOnceStarted) {
    GameObject* label = GameObject::Create("Timer");
    auto* text = label->AddComponent<Text>();
    SecondsElapsedCounter* counter = nullptr;
    {
        BuildScope build;
        counter = label->AddComponent<SecondsElapsedCounter>();
        counter->m_text = text;
    }
    EXPECT_FALSE(label->ActiveSelf());
    runtime.StepSeconds(3);
    counter->StartTimer();
    EXPECT_TRUE(label->ActiveSelf());
    Time::SetTimeScale(0);
    runtime.StepSeconds(0.9);
    EXPECT_EQ(text->GetText(), "0");
    runtime.StepSeconds(1.2);
    EXPECT_EQ(text->GetText(), "2");
    counter->StopTimer();
    EXPECT_FALSE(label->ActiveSelf());
}

// The particles' start colour is the sprite's colour at start with its alpha of the moment.
TEST_F(ScenePropsTest, ParticlesFadeWithTheirSprite) {
    GameObject* sparkle = GameObject::Create("Sparkle");
    auto* sprite = sparkle->AddComponent<SpriteRenderer>();
    sprite->SetColor({1, 0.5f, 0, 1});
    auto* particles = sparkle->AddComponent<ParticleSystem>();
    particles->Main().startColor = MinMaxGradient(Color(0, 0, 1, 1));
    auto* attached = sparkle->AddComponent<ParticlesAttachedToRenderer>();
    attached->ParticleSystem = particles;
    attached->SpriteRenderer = sprite;
    runtime.Step();
    sprite->SetColor({0.2f, 0.2f, 0.2f, 0.25f});
    runtime.Step();
    const Color start = particles->Main().startColor.min;
    EXPECT_FLOAT_EQ(start.r, 1);
    EXPECT_FLOAT_EQ(start.g, 0.5f);
    EXPECT_FLOAT_EQ(start.b, 0);
    EXPECT_FLOAT_EQ(start.a, 0.25f);
    EXPECT_EQ(particles->Main().startColor.max.a, 0.25f);
}

// Made at the scene root on a listed platform only.
TEST_F(ScenePropsTest, PlatformDispatcherMakesItsObjectOnListedPlatforms) {
    Addressables::RegisterAsset("templates/phone_hint", ObjectTemplate::Create("PhoneHint", [](GameObject&) {}));
    for (const auto& [platforms, made] :
         {std::pair{std::vector<RuntimePlatform>{RuntimePlatform::Android}, false},
          std::pair{std::vector<RuntimePlatform>{RuntimePlatform::Android, RuntimePlatform::LinuxPlayer}, true}}) {
        {
            BuildScope build;
            auto* dispatcher = GameObject::Create("Holder")->AddComponent<PlatformSensitiveDispatcher>();
            dispatcher->AssetToLoad = {"guid-phone-hint", "templates/phone_hint"};
            dispatcher->TargetPlatform = platforms;
        }
        runtime.StepFrames(5);
        GameObject* hint = GameObject::Find("PhoneHint(Clone)");
        EXPECT_EQ(hint != nullptr, made);
        if (hint) {
            EXPECT_EQ(hint->GetTransform()->Parent(), nullptr);
            Object::DestroyImmediate(hint);
        }
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace
