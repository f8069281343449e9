#include "engine/skeleton/skeleton_text.h"

#include "tests/engine/skeleton/farmer_skeleton.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace Engine;

namespace {

TEST(SkeletonTextTest, ReadsBonesSlotsSkinsAndAnimations) {
    std::string error;
    auto data = SkeletonText::Parse(SkeletonFixture::kFarmerText, error);
    ASSERT_NE(data, nullptr) << error;
    EXPECT_EQ(data->Name(), "farmer");
    ASSERT_EQ(data->Bones().size(), 2u);
    EXPECT_EQ(data->Bones()[1].parent, 0);
    EXPECT_FLOAT_EQ(data->Bones()[1].y, 1.0f);
    ASSERT_EQ(data->Slots().size(), 3u);
    EXPECT_EQ(data->Slots()[1].attachmentName, "hair");
    EXPECT_EQ(data->DefaultSkin(), data->FindSkin("default"));
    const Attachment* cap = data->FindSkin("hats")->GetAttachment(2, "cap");
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->size, Vector2(1, 0.5f));
    EXPECT_EQ(cap->offset, Vector2(0, 1.5f));
    EXPECT_EQ(cap->color, Color::Green());
    const Animation* wave = data->FindAnimation("wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_FLOAT_EQ(wave->duration, 0.5f);
    ASSERT_EQ(wave->events.size(), 2u);
    EXPECT_EQ(wave->events[1].stringValue, "right");
}

TEST(SkeletonTextTest, QuotedValuesAndCommentsAndOptionsInAnyOrder) {
    std::string error;
    auto data = SkeletonText::Parse("skeleton \"big cow\" # a comment\n"
                                    "bone root rotation=90 x=1\n"
                                    "slot \"left ear\" color=blue bone=root attachment=\"ear \\\"L\\\"\"\n"
                                    "animation moo duration=2\n"
                                    "event moo time=1 int=-3 float=0.5 string=\"a # not a comment\"\n",
                                    error);
    ASSERT_NE(data, nullptr) << error;
    EXPECT_EQ(data->Name(), "big cow");
    EXPECT_EQ(data->Slots()[0].name, "left ear");
    EXPECT_EQ(data->Slots()[0].attachmentName, "ear \"L\"");
    const EventData& moo = data->FindAnimation("moo")->events[0];
    EXPECT_EQ(moo.intValue, -3);
    EXPECT_EQ(moo.stringValue, "a # not a comment");
    EXPECT_EQ(data->DefaultSkin(), nullptr);
}

TEST(SkeletonTextTest, MalformedTextIsRefusedWithTheLineAndReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "no 'skeleton <name>' line"},
        {"bone root", "line 1: the text must begin with 'skeleton <name>'"},
        {"skeleton a\nskeleton b", "line 2: only one 'skeleton' line"},
        {"skeleton a\nbones root", "line 2: unknown statement 'bones'"},
        {"skeleton a\nbone root\nbone root", "line 3: bone 'root' is defined twice"},
        {"skeleton a\nbone arm parent=body", "line 2: bone 'arm' names parent 'body'"},
        {"skeleton a\nbone root x=left", "line 2: x=left is not a number"},
        {"skeleton a\nbone root x=1e99", "line 2: x=1e99 is not a number"},
        {"skeleton a\nbone root y=1 y=2", "line 2: option 'y' is given twice"},
        {"skeleton a\nbone root size=3", "line 2: 'bone' has no option 'size'"},
        {"skeleton a\nbone root\nslot s", "line 3: 'slot' needs bone="},
        {"skeleton a\nbone root\nslot s bone=root color=plaid", "line 3: color=plaid is not a colour"},
        {"skeleton a\nattachment s x", "line 2: an attachment belongs under a 'skin' line"},
        {"skeleton a\nskin default\nattachment s x", "line 3: attachment 'x' names slot 's'"},
        {"skeleton a\nbone r\nslot s bone=r\nskin k\nattachment s x width=-1", "line 5: an attachment's size"},
        {"skeleton a\nanimation run duration=1\nevent step time=2", "line 3: event 'step' at 2 s lies outside"},
        {"skeleton a\nevent step time=0", "line 2: an event belongs under an 'animation' line"},
        {"skeleton a\nanimation run", "line 2: 'animation' needs duration="},
        {"skeleton a\nbone \"unclosed", "line 2: a quote is not closed"},
        {"skeleton a\nbone r x=1 extra", "line 2: 'extra' comes after the options"},
        {"skeleton a b", "line 1: 'skeleton' takes 1 name, not 2"},
        {"skeleton a\nbone \"\"", "line 2: 'bone' has an empty name"},
        {"skeleton a\ndefault-skin hats", "the default skin 'hats' is not defined"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(SkeletonText::Parse(c.text, error), nullptr) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n  gave: " << error;
    }
}

// Every lookup by name was a walk of all earlier names, so a large text took minutes (this one
// 50 s; the 16 MB the parser accepts, hours). Each line is cheap again.
TEST(SkeletonTextTest, LargeTextsParseInTime) {
    constexpr int kCount = 50000;
    std::string text = "skeleton big\nbone root\n";
    for (int i = 0; i < kCount; ++i) text += "bone b" + std::to_string(i) + " parent=root\n";
    for (int i = 0; i < kCount; ++i) text += "slot s" + std::to_string(i) + " bone=b" + std::to_string(i) + "\n";
    for (int i = 0; i < kCount; ++i) text += "animation a" + std::to_string(i) + " duration=1\n";
    std::string options = "bone last";
    for (int i = 0; i < kCount; ++i) options += " o" + std::to_string(i) + "=1";

    const auto start = std::chrono::steady_clock::now();
    std::string error;
    const auto data = SkeletonText::Parse(text, error);
    ASSERT_NE(data, nullptr) << error;
    EXPECT_EQ(data->FindSlotIndex("s" + std::to_string(kCount - 1)), kCount - 1);
    EXPECT_EQ(SkeletonText::Parse(text + options, error), nullptr);
    EXPECT_NE(error.find("'bone' has no option 'o0'"), std::string::npos) << error;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

} // namespace
