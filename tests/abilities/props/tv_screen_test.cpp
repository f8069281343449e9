#include "abilities/props/tv_screen.h"

#include "engine/assets/asset.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/material_property_block.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "flow/camera/main_camera.h"
#include "flow/sound/sound_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Veltra::Abilities::TVScreen;

// A set whose screen is off, with three picture channels, a sound set per channel and the
// on, off and static sounds, each of one long clip named after it.
class TVScreenTest : public ::testing::Test {
protected:
    TVScreenTest() {
        GameObject* object = GameObject::Create("TV");
        screen = object->AddComponent<SpriteRenderer>();
        screen->SetSprite(Sprite::Create(nullptr, {0, 0, 100, 60}));
        screen->SetEnabled(false);
        BuildScope build;
        tv = object->AddComponent<TVScreen>();
        for (const char* name : {"news", "cartoon", "weather"}) {
            tv->allChannels.emplace_back(Assets::Create<Texture2D>(name, 2, 2));
            tv->channelSounds.emplace_back(Set(std::string(name) + " sound"));
        }
        tv->staticAudioSet = Set("static");
        tv->turnOnSoundSet = Set("on");
        tv->turnOffSoundSet = Set("off");
    }

    SoundSet* Set(const std::string& name) {
        auto* set = Assets::Create<SoundSet>(name);
        set->clips.emplace_back(AudioClip::Create(name, std::vector<float>(3000, 0.5f), 1, 100)); // 30 s
        return set;
    }

    // The clips playing now, in the pool's order.
    static std::vector<std::string> Playing() {
        std::vector<std::string> names;
        for (AudioSource* source : FindObjectsOfType<AudioSource>())
            if (source->IsPlaying() && source->GetClip()) names.push_back(source->GetClip()->GetName());
        std::sort(names.begin(), names.end());
        return names;
    }

    Texture* Shown() const {
        MaterialPropertyBlock block;
        screen->GetPropertyBlock(block);
        return block.GetFloat("_Static") > 0.5f ? nullptr : block.GetTexture("_MainTex");
    }

    Runtime runtime;
    LogCapture log;
    SpriteRenderer* screen = nullptr;
    TVScreen* tv = nullptr;
};

// Four taps go channel 0, 1, 2 and off; each channel shows static first and then its picture
// with its own sound, and only the first tap plays the turn-on sound, the fourth the turn-off.
TEST_F(TVScreenTest, ZapsThroughItsChannelsAndOff) {
    runtime.Step();
    struct Step {
        int channel;
        const char* picture;
        std::vector<std::string> soundsDuringStatic;
        std::vector<std::string> soundsAfter;
    };
    const Step steps[] = {
        {0, "news", {"on", "static"}, {"news sound", "on"}},
        {1, "cartoon", {"on", "static"}, {"cartoon sound", "on"}},
        {2, "weather", {"on", "static"}, {"on", "weather sound"}},
    };
    for (const Step& step : steps) {
        tv->ChangeToNewChannel();
        EXPECT_EQ(tv->currentChannel, step.channel);
        EXPECT_TRUE(screen->IsEnabled());
        EXPECT_TRUE(tv->IsChangingChannel());
        EXPECT_EQ(Shown(), nullptr) << "static on channel " << step.channel;
        EXPECT_EQ(Playing(), step.soundsDuringStatic) << "channel " << step.channel;
        runtime.StepSeconds(1.05);
        ASSERT_NE(Shown(), nullptr);
        EXPECT_EQ(Shown()->GetName(), step.picture);
        EXPECT_EQ(Playing(), step.soundsAfter) << "channel " << step.channel;
        ASSERT_TRUE(tv->ChannelSource());
        EXPECT_FLOAT_EQ(tv->ChannelSource().Source()->Volume(), 0.66f);
    }
    tv->ChangeToNewChannel();
    EXPECT_EQ(tv->currentChannel, -1);
    EXPECT_FALSE(screen->IsEnabled());
    EXPECT_FALSE(tv->IsChangingChannel());
    EXPECT_EQ(Playing(), (std::vector<std::string>{"off", "on"}));
    EXPECT_FALSE(tv->ChannelSource());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// A tap during the static skips to the next channel at once, with a new static; the first
// static's sound goes back to the pool and only one channel change runs.
TEST_F(TVScreenTest, ATapDuringStaticSkipsOn) {
    runtime.Step();
    tv->ChangeToNewChannel();
    const SoundHandle firstStatic = tv->StaticSource();
    ASSERT_TRUE(firstStatic);
    runtime.StepSeconds(0.2);
    tv->ChangeToNewChannel();
    EXPECT_EQ(tv->currentChannel, 1);
    EXPECT_FALSE(firstStatic) << "returned";
    EXPECT_TRUE(tv->StaticSource());
    runtime.StepSeconds(1.05);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->GetName(), "cartoon");
    EXPECT_EQ(Playing(), (std::vector<std::string>{"cartoon sound", "on"}));
}

// A channel without a picture shows what the main camera's screen texture holds; destroying the
// set mid-channel returns its sounds.
TEST_F(TVScreenTest, AMissingChannelIsTheLiveCameraPicture) {
    GameObject* eye = GameObject::Create("MainCamera");
    eye->AddComponent<Camera>();
    eye->AddComponent<MainCamera>();
    RenderTexture* live = MainCamera::ScreenTexture();
    ASSERT_NE(live, nullptr);
    tv->allChannels[1] = nullptr;
    runtime.Step();

    tv->ChangeToNewChannel();
    tv->ChangeToNewChannel();
    runtime.StepSeconds(1.05);
    EXPECT_EQ(Shown(), live);
    ASSERT_TRUE(tv->ChannelSource());

    Object::DestroyImmediate(tv->GetGameObject());
    EXPECT_EQ(Playing(), (std::vector<std::string>{"on"}));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace
