/*
 * Checks skins as sets of attachments keyed by slot and name, and how a skeleton looks attachments
 * up in them. The first tests compose skins by copying chosen entries or whole skins. The later
 * ones use a skeleton to check the order of lookup, the setup pose and the version number that
 * tells others something visible has changed.
 */
#include "engine/skeleton/skin.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/material.h"
#include "engine/skeleton/skeleton.h"
#include "tests/engine/skeleton/farmer_skeleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Keeps the skin's own order, by slot first and then by name, so the expected lists below depend
// on it.
std::vector<std::string> Names(const Skin& skin) {
    std::vector<std::string> names;
    for (const auto& [key, attachment] : skin.Attachments()) names.push_back(attachment.name);
    return names;
}

TEST(SkinTest, AddAttachmentsCopiesOnlyTheNamedEntries) {
    const auto data = SkeletonFixture::FarmerData();
    ASSERT_NE(data, nullptr);
    const Skin& hats = *data->FindSkin("hats");
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{"cap"}, {"cap"}},
        {{"bald", "cap"}, {"bald", "cap"}}, // by slot: hair (1) before hat (2)
        {{"nothing"}, {}},
    };
    for (const Case& c : cases) {
        Skin skin("character-base");
        // Names that the source skin does not have are skipped, and an empty list copies nothing.
        skin.AddAttachments(hats, c.names);
        EXPECT_EQ(Names(skin), c.expected);
    }
}

TEST(SkinTest, ComposedSkinsReplaceSameNamedEntriesAndClearEmpties) {
    const auto data = SkeletonFixture::FarmerData();
    Skin skin("character-base");
    skin.AddSkin(*data->DefaultSkin());
    skin.AddSkin(*data->FindSkin("hats"));
    // Bald comes before hair although its skin was added second: within a slot the name decides,
    // not the order of adding.
    EXPECT_EQ(Names(skin), (std::vector<std::string>{"body", "bald", "hair", "cap", "straw"}));

    // Has the same slot and name as an existing entry, so it replaces that one and the count stays
    // at 5.
    Attachment blue{"body", "", {}, {3, 3}, {}, Color::Blue()};
    Skin overlay("overlay");
    overlay.SetAttachment(0, blue);
    skin.AddSkin(overlay);
    EXPECT_EQ(skin.GetAttachment(0, "body")->color, Color::Blue());
    EXPECT_EQ(skin.AttachmentCount(), 5);

    skin.Clear();
    EXPECT_EQ(skin.AttachmentCount(), 0);
    EXPECT_EQ(skin.Name(), "character-base");
}

// The members are constructed in this order, so the log and the runtime are there before the
// skeleton and outlive it.
class SkeletonTest : public ::testing::Test {
protected:
    LogCapture log;
    Runtime runtime;
    Skeleton skeleton{SkeletonFixture::FarmerData()};
};

TEST_F(SkeletonTest, SetupPoseShowsTheDefaultSkinsAttachmentsAndColours) {
    Slot* hair = skeleton.FindSlot("hair");
    ASSERT_NE(hair, nullptr);
    ASSERT_NE(hair->GetAttachment(), nullptr);
    EXPECT_EQ(hair->GetAttachment()->name, "hair");
    EXPECT_NEAR(hair->GetAlpha(), 0.5f, 0.01f);
    // A slot without a setup attachment is still found but shows nothing, whereas an unknown slot
    // gives null.
    EXPECT_EQ(skeleton.FindSlot("hat")->GetAttachment(), nullptr);
    EXPECT_EQ(skeleton.FindSlot("missing"), nullptr);
    EXPECT_FLOAT_EQ(hair->GetBone().worldY, 1.0f);
}

TEST_F(SkeletonTest, AComposedSkinIsLookedUpBeforeTheDefaultSkin) {
    Skin skin("character-base");
    const std::vector<std::string> names{"bald", "cap"};
    skin.AddAttachments(*skeleton.Data().FindSkin("hats"), names);
    skeleton.SetSkin(skin);
    skin.Clear(); // the skeleton keeps its own copy
    skeleton.SetToSetupPose();
    // The composed skin has no body, so this one comes from the default skin.
    EXPECT_EQ(skeleton.FindSlot("body")->GetAttachment()->name, "body");

    EXPECT_TRUE(skeleton.SetAttachment("hair", "bald"));
    EXPECT_TRUE(skeleton.SetAttachment("hat", "cap"));
    EXPECT_FALSE(skeleton.SetAttachment("hat", "straw")); // not in the composed skin
    // A refused change leaves the slot as it was, still showing the cap.
    EXPECT_EQ(skeleton.FindSlot("hat")->AttachmentName(), "cap");
    EXPECT_FALSE(skeleton.SetAttachment("tail", "cap"));
    // One warning for the straw and one for the unknown slot. The count is taken before the
    // failing SetSkin below.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);

    // An empty name is a valid request that clears the slot, so it returns true.
    EXPECT_TRUE(skeleton.SetAttachment("hat", ""));
    EXPECT_EQ(skeleton.FindSlot("hat")->GetAttachment(), nullptr);
    EXPECT_FALSE(skeleton.SetSkin("no such skin"));
}

TEST_F(SkeletonTest, ChangesMoveTheVersionAndCustomMaterialsOutliveTheSetupPose) {
    Slot& body = *skeleton.FindSlot("body");
    const auto before = skeleton.Version();
    // Writing back the same value must not move the version, or anything that compares versions
    // would redo its work for nothing.
    body.SetAlpha(body.GetAlpha()); // no change
    EXPECT_EQ(skeleton.Version(), before);
    body.SetColor({1, 1, 1, 0});
    EXPECT_GT(skeleton.Version(), before);

    Material outline("Outline");
    body.SetCustomMaterial(&outline);
    skeleton.SetToSetupPose();
    // The setup pose resets the colour to white but leaves the custom material, which is not part
    // of the pose.
    EXPECT_EQ(body.GetCustomMaterial(), &outline);
    EXPECT_EQ(body.GetColor(), Color::White());
}

} // namespace
