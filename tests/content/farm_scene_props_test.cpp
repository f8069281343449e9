// The TV and the flower box at the farm's east end, played by taps (the signpost shows that
// end first), and the clouds over the farm. The TV's last channel is the farm as its camera
// sees it: only drawn frames fill it, so drawing changes neither the log nor the slot.

#include "abilities/props/cloud_move.h"
#include "abilities/props/tv_screen.h"
#include "abilities/props/turn_on_next_item_in_list.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/material_property_block.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_renderer.h"
#include "flow/camera/main_camera.h"
#include "tests/support/content_run.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace Engine;
using namespace Veltra;
using Veltra::Abilities::CloudMove;
using Veltra::Abilities::TurnOnNextItemInList;
using Veltra::Abilities::TVScreen;

// The log with the data folder's path named alike for every run.
std::string WithoutFolder(std::string log, const std::string& folder) {
    for (std::size_t at = log.find(folder); at != std::string::npos; at = log.find(folder, at))
        log.replace(at, folder.size(), "DATA");
    return log;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TVScreen* TheTV() {
    auto sets = FindObjectsOfType<TVScreen>();
    return sets.size() == 1 ? sets[0] : nullptr;
}

// What the TV's screen shows now: none during static or while off.
Texture* Shown(const TVScreen& tv) {
    MaterialPropertyBlock block;
    tv.GetComponent<SpriteRenderer>()->GetPropertyBlock(block);
    return block.GetFloat("_Static") > 0.5f ? nullptr : block.GetTexture("_MainTex");
}

int ActiveFlowers() {
    int active = 0;
    for (const auto& flower : GameObject::Find("FlowerBox")->GetComponent<TurnOnNextItemInList>()->objectsToTurnOn)
        active += flower && flower->ActiveSelf();
    return active;
}

// Each tap of the session shows the next channel once its static is over: the cartoon, the
// weather, then the live picture; the flower box's tap brings up its first flower, and the
// clouds have drifted on meanwhile.
TEST(FarmScenePropsSessionTest, TapsZapTheTVToTheLiveFarm) {
    Farmyard::Testing::TempFolder data("farm_tv");
    Farmyard::Testing::SessionRun run(Farmyard::Testing::SeedSession("tv_and_clouds.txt"), data);
    run.runtime.StepFrames(900);
    TVScreen* tv = TheTV();
    ASSERT_NE(tv, nullptr);
    EXPECT_EQ(tv->currentChannel, -1);
    EXPECT_FALSE(tv->GetComponent<SpriteRenderer>()->IsEnabled());
    const auto clouds = FindObjectsOfType<CloudMove>();
    ASSERT_EQ(clouds.size(), 6u);
    const float cloudX = clouds[0]->GetTransform()->Position().x;

    run.runtime.StepFrames(190); // 1090: the first tap's static is over
    EXPECT_EQ(tv->currentChannel, 0) << run.LogText();
    ASSERT_NE(Shown(*tv), nullptr);
    EXPECT_EQ(Shown(*tv)->GetName(), "farm/tv_channel_cartoon");
    run.runtime.StepFrames(100);
    EXPECT_EQ(tv->currentChannel, 1);
    ASSERT_NE(Shown(*tv), nullptr);
    EXPECT_EQ(Shown(*tv)->GetName(), "farm/tv_channel_weather");
    run.runtime.StepFrames(100); // 1290
    EXPECT_EQ(tv->currentChannel, 2);
    ASSERT_NE(MainCamera::ScreenTexture(), nullptr);
    EXPECT_EQ(Shown(*tv), MainCamera::ScreenTexture());
    EXPECT_TRUE(tv->GetComponent<SpriteRenderer>()->IsEnabled());
    EXPECT_EQ(ActiveFlowers(), 1);
    EXPECT_GT(clouds[0]->GetTransform()->Position().x, cloudX + 1) << "about 0.2 units a second";

    ASSERT_TRUE(run.QuitAndSave());
    EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0) << run.LogText();
}

// The same session drawn as a window draws it (a frame every few from the farm on) writes the
// same log and slot as undrawn; drawn, the live channel shows the farm's picture: sample points
// of the TV's screen have the colours of the camera's copy (the world without the UI) at the
// same share of it.
TEST(FarmScenePropsSessionTest, TheLiveChannelShowsTheFarmAndDrawingChangesNothing) {
    const std::string session = Farmyard::Testing::SeedSession("tv_and_clouds.txt");
    constexpr int kFrames = 1320;
    Farmyard::Testing::TempFolder undrawn("farm_tv_undrawn");
    std::string undrawnLog;
    {
        Farmyard::Testing::SessionRun run(session, undrawn);
        run.runtime.StepFrames(kFrames);
        ASSERT_TRUE(run.QuitAndSave());
        undrawnLog = WithoutFolder(run.LogText(), undrawn.Path().string());
    }
    Farmyard::Testing::TempFolder drawn("farm_tv_drawn");
    std::string drawnLog;
    {
        Farmyard::Testing::SessionRun run(session, drawn);
        FrameDrawer drawer(1280, 720);
        ASSERT_TRUE(drawer.IsValid());
        for (int frame = 0; frame < kFrames; ++frame) {
            run.runtime.Step();
            if (frame >= 1200 && frame % 10 == 0) drawer.Draw();
        }
        drawer.Draw();
        // The TV's screen on the screen, and where the frame's sample points land on it.
        const Bounds screen = TheTV()->GetComponent<SpriteRenderer>()->GetBounds();
        const Vector3 low = Camera::Main()->WorldToScreenPoint(screen.Min());
        const Vector3 high = Camera::Main()->WorldToScreenPoint(screen.Max());
        ASSERT_GT(high.x - low.x, 60);
        const RenderTexture* live = MainCamera::ScreenTexture();
        ASSERT_EQ(live->Pixels().size(), std::size_t{1280} * 720);
        // A screen pixel spans about 14 of the copy's: it matches a copy pixel near its place.
        const auto near = [live](Color32 color, float u, float v) {
            const int x = static_cast<int>(u * 1280), y = static_cast<int>(v * 720);
            for (int dy = -14; dy <= 14; ++dy) {
                for (int dx = -14; dx <= 14; ++dx) {
                    const int cx = std::clamp(x + dx, 0, 1279), cy = std::clamp(y + dy, 0, 719);
                    const Color32 there = live->Pixels()[static_cast<std::size_t>(cy) * 1280 + static_cast<std::size_t>(cx)];
                    if (std::abs(color.r - there.r) <= 8 && std::abs(color.g - there.g) <= 8 && std::abs(color.b - there.b) <= 8)
                        return true;
                }
            }
            return false;
        };
        int alike = 0, samples = 0;
        for (const float u : {0.1f, 0.3f, 0.5f, 0.62f}) {
            for (const float v : {0.15f, 0.5f, 0.85f}) {
                const Color32 onTV = drawer.GetPixel(static_cast<int>(low.x + u * (high.x - low.x)),
                                                     static_cast<int>(low.y + v * (high.y - low.y)));
                ++samples;
                alike += near(onTV, u, v);
            }
        }
        EXPECT_GE(alike, samples - 2) << "of " << samples << " sample points";
        ASSERT_TRUE(run.QuitAndSave());
        drawnLog = WithoutFolder(run.LogText(), drawn.Path().string());
    }
    EXPECT_EQ(drawnLog, undrawnLog);
    const std::string bytes = ReadFile(undrawn.PathOf("slot0.dat"));
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == ReadFile(drawn.PathOf("slot0.dat"))) << "the slot files differ";
}

} // namespace
