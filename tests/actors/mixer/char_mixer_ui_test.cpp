// The twin mixer of authored screens: dressed without a saved choice first, it builds its base
// look itself; its confirm keeps nothing in the save, and its cancel returns to the last confirm.

#include "actors/mixer/char_mixer_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/skeleton/skeleton_data_asset.h"
#include "engine/skeleton/skeleton_graphic.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Engine;
using namespace Veltra;

// Attachments are looked up by slot index in the order listed here: face is 0, hat 1 and body 2,
// so reordering the slots breaks the checks below. Coat and shirt fill the same body attachment,
// so only their skin names can tell them apart.
constexpr const char* kSkeletonText = R"(
skeleton dressable
bone root
slot face bone=root attachment=face
slot hat bone=root attachment=hat
slot body bone=root attachment=body
skin base/face
attachment face face width=1 height=1
skin accessories/cap
attachment hat hat width=1 height=1
skin clothes/coat
attachment body body width=1 height=1
skin clothes/shirt
attachment body body width=1 height=1
)";

TEST(CharMixerUITest, BuildsItsBaseLookItselfSavesNothingOnConfirmAndCancelsToTheLastConfirm) {
    LogCapture log;
    Runtime runtime;
    CharMixerUI* mixer = nullptr;
    {
        BuildScope scope;
        auto* asset = Assets::Create<SkeletonDataAsset>("dressable");
        asset->SetText(kSkeletonText);
        GameObject* preview = GameObject::Create("Preview");
        preview->AddComponent<SkeletonGraphic>()->SetSkeletonDataAsset(asset);
        mixer = preview->AddComponent<CharMixerUI>();
        mixer->baseSkin = "base/face";
        // The skeleton above has no skins for these parts, so their fields are emptied and only
        // the base face is left to build from.
        mixer->eyelidsSkin.clear();
        mixer->hairSkins.clear();
        mixer->eyesSkins.clear();
        mixer->noseSkins.clear();
        mixer->hatSkin.clear();
        mixer->pantsSkin.clear();
    }
    runtime.Step();
    // The entries stand for hat, clothes and a third piece that stays empty throughout, and they
    // are blank until the first confirm.
    EXPECT_EQ(mixer->activeSkins, (std::vector<std::string>{"", "", ""}));

    mixer->Equip("clothes/coat", CharMixer::ItemType::clothes);
    EXPECT_TRUE(mixer->characterSkin.GetAttachment(0, "face")) << "the base look, built for the combined one";
    EXPECT_TRUE(mixer->characterSkin.GetAttachment(2, "body"));

    mixer->Equip("accessories/cap", CharMixer::ItemType::accessories);
    // This is the confirm: it records the worn pieces, so both have to be equipped before it for
    // the later cancel to bring them back.
    mixer->OptimizeSkin();
    EXPECT_EQ(mixer->activeSkins, (std::vector<std::string>{"accessories/cap", "clothes/coat", ""}));
    EXPECT_EQ(log.Count("[CharMixer] the costume was not saved"), 0) << "it never tries to save";

    mixer->Equip("clothes/shirt", CharMixer::ItemType::clothes);
    // The shirt was put on after the confirm, so cancelling drops it and returns to the coat, with
    // the cap unchanged.
    mixer->LoadCharecter();
    EXPECT_EQ(mixer->clothesSkin, "clothes/coat");
    EXPECT_EQ(mixer->hatSkin, "accessories/cap");
}

} // namespace
