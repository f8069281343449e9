/*
 * Checks the text form of skeleton data in both directions. Parse returns the data, or null with a
 * reason in the error string, and Write turns data back into text that Parse accepts. The tests go
 * from a well-formed farmer through quoting rules and a table of refused texts to a round trip
 * over timelines, constraints and mixes. The last one bounds the time a very large text may take.
 */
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
    // On failure the pointer is null and `error` holds the reason, so the assertion stops before
    // any dereference and prints why.
    ASSERT_NE(data, nullptr) << error;
    EXPECT_EQ(data->Name(), "farmer");
    ASSERT_EQ(data->Bones().size(), 2u);
    // A parent is stored as an index into the bone list, so 0 means the first bone. Parents come
    // before their children.
    EXPECT_EQ(data->Bones()[1].parent, 0);
    EXPECT_FLOAT_EQ(data->Bones()[1].y, 1.0f);
    ASSERT_EQ(data->Slots().size(), 3u);
    EXPECT_EQ(data->Slots()[1].attachmentName, "hair");
    // Compares pointers: the default skin is the same object that a search by name finds, not a
    // copy.
    EXPECT_EQ(data->DefaultSkin(), data->FindSkin("default"));
    // Attachments are keyed by slot index and name together. Index 2 is the third slot, the hat.
    const Attachment* cap = data->FindSkin("hats")->GetAttachment(2, "cap");
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->size, Vector2(1, 0.5f));
    EXPECT_EQ(cap->offset, Vector2(0, 1.5f));
    EXPECT_EQ(cap->color, Color::Green());
    const Animation* wave = data->FindAnimation("wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_FLOAT_EQ(wave->duration, 0.5f);
    ASSERT_EQ(wave->events.size(), 2u);
    // Events keep their own payload, and the second one is checked so that a parser storing only
    // the first would fail.
    EXPECT_EQ(wave->events[1].stringValue, "right");
}

TEST(SkeletonTextTest, QuotedValuesAndCommentsAndOptionsInAnyOrder) {
    std::string error;
    // A # starts a comment only outside quotes, and \" inside quotes stands for a quote character.
    // The slot gives its colour before its bone, as options may come in any order after the name.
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
    // The text has no skin line, so there is no default skin, and callers must be ready for null.
    EXPECT_EQ(data->DefaultSkin(), nullptr);
}

TEST(SkeletonTextTest, MalformedTextIsRefusedWithTheLineAndReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text breaks one rule, and the lines before the faulty one are valid, so the reported
    // line shows where parsing stopped. Lines count from 1. The missing skeleton line and the
    // undefined default skin concern the whole text and are matched without a line number. Numbers
    // must fit a finite float: 1e99 is refused like a word, as are nan and inf. Key times must lie
    // within the animation, so 1.5 and -0.1 both fail for a duration of 1.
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
        {"skeleton a\nbone r\nanimation run duration=1\nrotate r time=1.5 angle=3", "line 4: a key at 1.5 s lies outside"},
        {"skeleton a\nbone r\nanimation run duration=1\nrotate r time=-0.1 angle=3", "line 4: a key at -0.1 s lies outside"},
        {"skeleton a\nbone r\nanimation run duration=1\nrotate r time=0.5 angle=nan", "line 4: angle=nan is not a number"},
        {"skeleton a\nbone r\nanimation run duration=1\ntranslate r time=0 x=inf", "line 4: x=inf is not a number"},
        {"skeleton a\nbone r\nanimation run duration=1\nscale r time=0 x=1 curve=bezier c1x=0 c1y=0 c2x=1 c2y=-inf",
         "line 4: c2y=-inf is not a number"},
        {"skeleton a\nbone r\nanimation run duration=1\nrotate r time=0.5 angle=1\nrotate r time=0.2 angle=1",
         "line 5: a key at 0.2 s comes after one at 0.5 s"},
        {"skeleton a\nbone r\nanimation run duration=1\nrotate r time=0 angle=1 curve=wobbly", "line 4: curve=wobbly"},
        {"skeleton a\nbone r\nanimation run duration=1\nrotate r time=0 angle=1 curve=bezier", "line 4: 'rotate' needs c1x="},
        {"skeleton a\nbone r\nrotate r time=0 angle=1", "line 3: 'rotate' belongs under an 'animation' line"},
        {"skeleton a\nbone r\nanimation run duration=1\nrotate arm time=0 angle=1", "line 4: bone 'arm' is not defined"},
        {"skeleton a\nbone r\nanimation run duration=1\nslot-color s time=0 color=red", "line 4: slot 's' is not defined"},
        {"skeleton a\nanimation run duration=1\nanimation walk duration=1\nmix run walk duration=-0.2",
         "line 4: a mix lasts 0 s or more"},
        {"skeleton a\nanimation run duration=1\nmix run fly duration=0.2", "line 3: the mix from 'run' to 'fly'"},
        {"skeleton a\nbone r\nbone s\nik grab r s target=r", "line 4: the constraint was refused"},
        {"skeleton a\nbone r\nik grab r target=r skin=maybe", "line 3: skin=maybe is neither true nor false"},
        {"skeleton a\nbone r\nskin k\nskin-constraint grab", "line 4: constraint 'grab' is not defined"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by the one before cannot satisfy this
        // check.
        std::string error;
        EXPECT_EQ(SkeletonText::Parse(c.text, error), nullptr) << c.text;
        // Looks for a part of the message, which fixes the line and the reason but leaves the rest
        // of the wording free.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n  gave: " << error;
    }
}

TEST(SkeletonTextTest, TimelinesConstraintsAndMixesReadAndWriteBack) {
    // Uses names with spaces, a # inside a quoted picture path, a colour with alpha, all three
    // curve types and negative numbers, so that writing has to quote and format each of them
    // properly. Bones are numbered in text order: root 0, upper 1, lower 2, goal 3.
    constexpr const char* kText = R"(skeleton "rig one"
bone root
bone upper parent=root rotation=90 scale-x=1.5 length=1
bone lower parent=upper x=1 length=0.75
bone goal parent=root x=1 y=1 skin=true
slot hand bone=lower attachment="open hand" color=#FF000080
ik reach upper lower target=goal bend=negative mix=0.5 order=2 skin=true
transform copy root target=goal rotate=0.5 translate=0 scale=0.25 rotation=10 x=1 y=-1
skin default
skin-bone goal
skin-constraint reach
attachment hand "open hand" picture="hands/open #1" width=1 height=0.5 x=0.1 color=green
animation wave duration=1
event step time=0.5 int=2 float=0.25 string="left foot"
rotate upper time=0 angle=-5 curve=bezier c1x=0.25 c1y=0.1 c2x=0.75 c2y=0.9
rotate upper time=1 angle=5
translate lower time=0.5 x=0.1 y=-0.2 curve=stepped
scale lower time=0 x=1.1 y=0.9
slot-attachment hand time=0.2 name=fist
slot-attachment hand time=0.4
slot-color hand time=0 color=#00FF00FF curve=stepped
animation idle duration=2
mix wave idle duration=0.3
)";
    std::string error;
    const auto data = SkeletonText::Parse(kText, error);
    ASSERT_NE(data, nullptr) << error;
    const Animation& wave = *data->FindAnimation("wave");
    // Keys are grouped by bone and kind: the two rotate lines for upper share one timeline, and
    // translate and scale on lower make one each, three in all.
    ASSERT_EQ(wave.boneTimelines.size(), 3u);
    const BoneTimeline& rotate = wave.boneTimelines[0];
    EXPECT_EQ(rotate.kind, BoneTimelineKind::Rotate);
    ASSERT_EQ(rotate.keys.size(), 2u);
    EXPECT_EQ(rotate.keys[0].curve.type, CurveType::Bezier);
    // cy2 is the text's c2y, the last of the four control values, so a mix-up in their order would
    // show here.
    EXPECT_FLOAT_EQ(rotate.keys[0].curve.cy2, 0.9f);
    // The second slot-attachment line has no name=, which is stored as an empty name and is not an
    // error.
    EXPECT_EQ(wave.attachmentTimelines[0].keys[1].name, "");
    EXPECT_EQ(wave.colorTimelines[0].keys[0].curve.type, CurveType::Stepped);
    // The mix given in the text must win over the 0 passed as the third argument.
    EXPECT_FLOAT_EQ(data->GetMix("wave", "idle", 0), 0.3f);
    // Both kinds of constraint share one list. The ik constraint comes first in the text and is
    // found at index 0.
    ASSERT_EQ(data->Constraints().size(), 2u);
    EXPECT_FALSE(data->Constraints()[0].bendPositive);
    // Index 3 is goal, the one bone marked skin=true.
    EXPECT_TRUE(data->Bones()[3].skinRequired);

    // Written out and read back, the data writes the same text again.
    const std::string written = SkeletonText::Write(*data);
    const auto again = SkeletonText::Parse(written, error);
    ASSERT_NE(again, nullptr) << error << "\n" << written;
    // Compares the second writing with the first and not with kText, because the writer may lay
    // out the text in its own way. A value dropped by the first writing would be missing from
    // both, which is why single values are checked again below.
    EXPECT_EQ(SkeletonText::Write(*again), written);
    EXPECT_EQ(again->Name(), "rig one");
    // The skin refers to its bone by index, so goal must still be number 3 after the round trip.
    EXPECT_EQ(again->FindSkin("default")->Bones(), std::vector<int>{3});
    EXPECT_EQ(again->FindAnimation("wave")->events[0].stringValue, "left foot");
    EXPECT_EQ(again->Slots()[0].attachmentName, "open hand");
    EXPECT_FLOAT_EQ(again->Bones()[1].scaleX, 1.5f);
}

// Every lookup by name was a walk of all earlier names, so a large text took minutes (this one
// 50 s; the 16 MB the parser accepts, hours). Each line is cheap again.
TEST(SkeletonTextTest, LargeTextsParseInTime) {
    // Large enough that a search through all earlier names for each new one would need over a
    // billion comparisons for the bones alone (50,000 x 50,000 / 2).
    constexpr int kCount = 50000;
    std::string text = "skeleton big\nbone root\n";
    for (int i = 0; i < kCount; ++i) text += "bone b" + std::to_string(i) + " parent=root\n";
    for (int i = 0; i < kCount; ++i) text += "slot s" + std::to_string(i) + " bone=b" + std::to_string(i) + "\n";
    for (int i = 0; i < kCount; ++i) text += "animation a" + std::to_string(i) + " duration=1\n";
    // One bone line with 50,000 different options, none of them known, to load the check for
    // repeated options in the same way.
    std::string options = "bone last";
    for (int i = 0; i < kCount; ++i) options += " o" + std::to_string(i) + "=1";

    const auto start = std::chrono::steady_clock::now();
    std::string error;
    const auto data = SkeletonText::Parse(text, error);
    ASSERT_NE(data, nullptr) << error;
    // The last slot has the highest index, 49,999, so the lookup must work at the far end and no
    // slot may have been lost.
    EXPECT_EQ(data->FindSlotIndex("s" + std::to_string(kCount - 1)), kCount - 1);
    // The text ends in a line break, so the options form a line of their own. The parser reads the
    // whole text again before it refuses that line, naming the first unknown option, o0.
    EXPECT_EQ(SkeletonText::Parse(text + options, error), nullptr);
    EXPECT_NE(error.find("'bone' has no option 'o0'"), std::string::npos) << error;
    // The limit covers both parses and is loose on purpose for slow machines: it is there to catch
    // quadratic growth, not small slowdowns.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

} // namespace
