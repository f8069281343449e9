/*
 * These tests put a draggable character into a simulated world and read back what its skeletons
 * show: the picture and transparency of each slot, the animation on a track, and the pitch of its
 * voice. SetActiveParts or UpdateSkeletonSkin builds the skin first; the animation tests then step
 * the runtime, since timers, falls and one-shots move on only with frames. Several tests sample
 * the playing animation on every frame and record it only when it changes, so their expected lists
 * give an order, not durations.
 */
#include "actors/characters/draggable_2d_character.h"

#include "actors/presentation/play_animation_on_character_placement.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/material.h"
#include "flow/sound/sound_manager.h"
#include "flow/sound/sound_set.h"
#include "tests/actors/characters/character_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::CharacterWorld;

// Adds nothing to the shared fixture except a suite name. GoogleTest builds a new fixture for each
// test, so characters, timers and logged lines do not carry over from one test to the next.
class CharacterAppearanceTest : public CharacterWorld {};

TEST_F(CharacterAppearanceTest, TheSkinIsComposedFromTheBaseSkinsThePartsAndTheDefaults) {
    struct Case {
        const char* name;
        const char* id;
        std::vector<const char*> parts;
        const char *head, *hair, *body, *legs;
        bool customized;
    };
    // A part claims slots even where it brings no picture. "curls" fills head and hair, so both
    // farmer pictures go while shirt and trousers stay; "costume" has nothing for head and hair,
    // yet the defaults do not come back there, hence the two empty strings. The last row wears the
    // same part as the second and differs only in the customized flag, which therefore depends on
    // the character as well as on its parts.
    const Case cases[] = {
        {"a custom character without parts wears the defaults", "maker", {},
         "farmer_head", "farmer_hair", "shirt", "trousers", false},
        {"one head part replaces only the default head", "maker", {"curls"},
         "curls_face", "curls", "shirt", "trousers", true},
        {"a full part replaces every default", "maker", {"costume"}, "", "",
         "costume", "costume_legs", true},
        {"a plain character with parts is not customized", "farmer", {"curls"},
         "curls_face", "curls", "shirt", "trousers", false},
    };
    for (const Case& c : cases) {
        Draggable2DCharacter* character = Character(c.id);
        std::vector<CharacterPartData*> parts;
        for (const char* name : c.parts) parts.push_back(library->FindPartData(name));
        character->SetActiveParts(parts);
        SkeletonAnimation* body = character->SkeletonAnimation();
        // No part and no default touches the hand, so it shows the base skin in every case.
        EXPECT_EQ(Picture(body, "hand_left"), "base_hand") << c.name;
        EXPECT_EQ(Picture(body, "head"), c.head) << c.name;
        EXPECT_EQ(Picture(body, "hair"), c.hair) << c.name;
        EXPECT_EQ(Picture(body, "body"), c.body) << c.name;
        EXPECT_EQ(Picture(body, "legs"), c.legs) << c.name;
        EXPECT_EQ(character->IsCustomized(), c.customized) << c.name;
        // The seated skeletons wear the same skin; each shows only its own slots.
        EXPECT_EQ(Picture(character->HeadSkeletonAnimation(), "body"), c.body) << c.name;
        // Slots are hidden by alpha, not by removing their picture: the head skeleton still holds
        // the body picture checked above, at alpha 0. Looking at the picture alone would not tell
        // what is visible.
        EXPECT_EQ(Alpha(character->HeadSkeletonAnimation(), "hair"), 1) << c.name;
        EXPECT_EQ(Alpha(character->HeadSkeletonAnimation(), "body"), 0) << c.name;
        EXPECT_EQ(Alpha(character->TorsoSkeletonAnimation(), "body"), 1) << c.name;
        EXPECT_EQ(Alpha(character->TorsoSkeletonAnimation(), "head"), 0) << c.name;
        // Three of the cases use the id "maker", so each character goes before the next one is
        // made.
        Object::DestroyImmediate(character->GetGameObject());
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(CharacterAppearanceTest, MissingSkinsAndAttachmentListsLeaveOnlyTheirOwnGaps) {
    Draggable2DCharacter* character = Character("maker");
    // The third argument lists skins and the fourth the attachments to take from them. This part
    // names a real skin but takes nothing from it, and still displaces the default head: the slot
    // ends up empty rather than showing "farmer_head".
    CharacterPartData* bare = Part("bare", CharacterPartType::Head, {"curls"}, {});
    // One missing skin in the list does not spoil the rest. The body still shows the shirt, and
    // the legs, which neither part covers, keep the default trousers.
    CharacterPartData* lost = Part("lost", CharacterPartType::Body, {"no_such_skin", "shirt"}, {"body"});
    character->SetActiveParts({bare, lost});
    SkeletonAnimation* body = character->SkeletonAnimation();
    EXPECT_EQ(Picture(body, "head"), "");   // an empty attachment list adds no attachment
    EXPECT_EQ(Picture(body, "body"), "shirt");
    EXPECT_EQ(Picture(body, "legs"), "trousers");
    // Exactly one line is expected although the head and torso skeletons wear the skin too; a
    // lookup repeated for each of them would break this count.
    EXPECT_EQ(log.Count("[Draggable2DCharacter] failed to find skin no_such_skin in skeleton character"), 1);

    // Data the library does not know leaves the skin as it was.
    Draggable2DCharacter* stranger = Character("stranger");
    stranger->UpdateSkeletonSkin();
    EXPECT_EQ(log.Count("[Draggable2DCharacter] failed to find character data for stranger"), 1);
    EXPECT_EQ(stranger->CharacterData(), nullptr);
    EXPECT_EQ(Picture(stranger->SkeletonAnimation(), "body"), "");
}

TEST_F(CharacterAppearanceTest, ASceneCharacterFindsItsDataWithoutThePrefixAndTheTorsoTakesItsMaterial) {
    auto* torsoMaterial = Assets::Create<Material>("Torso");
    Draggable2DCharacter* character = Character("so:farmer");
    // The override has to be in place before UpdateSkeletonSkin, the call that puts it on the
    // torso's slots. The hair slot is checked as well, to show that the material does not spread
    // over the whole skeleton.
    character->_torsoOverrideMaterial = torsoMaterial;
    EXPECT_EQ(character->CharacterID(), "farmer");
    character->UpdateSkeletonSkin();
    EXPECT_EQ(character->CharacterData(), farmer);
    Engine::Skeleton* torso = character->TorsoSkeletonAnimation()->GetSkeleton();
    EXPECT_EQ(torso->FindSlot("body")->GetCustomMaterial(), torsoMaterial);
    EXPECT_EQ(torso->FindSlot("hair")->GetCustomMaterial(), nullptr);
}

// Blinks every 5 s and idle variations every 10 s, each one-shot followed by the idle again;
// when both fall due together the variation waits for the blink to end.
TEST_F(CharacterAppearanceTest, AtRestItBlinksAndVariesItsIdleEachOnItsOwnClock) {
    Draggable2DCharacter* character = Character("farmer");
    // Equal minimum and maximum leave the timers no range to vary in, which makes the sequence
    // below repeatable.
    character->minBlinkAnimFrequency = character->maxBlinkAnimFrequency = 5;
    character->minIdleAnimFrequency = character->maxIdleAnimFrequency = 10;
    character->UpdateSkeletonSkin();
    runtime.Step();
    SkeletonAnimation* body = character->SkeletonAnimation();
    ASSERT_EQ(Playing(body), "idle");
    EXPECT_EQ(Playing(character->HeadSkeletonAnimation()), "idle");

    std::vector<std::string> seen;
    // At 60 steps a second this covers 21 s: blinks fall due at 5, 10, 15 and 20 s and variations
    // at 10 and 20 s. The last second leaves room for the blink and the wave of the 20 s mark to
    // finish and for idle to return.
    for (int frame = 0; frame < 60 * 21; ++frame) {
        runtime.Step();
        const std::string now = Playing(body);
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"idle", "blink", "idle", "blink", "idle", "wave", "idle", "blink", "idle",
                                              "blink", "idle", "wave", "idle"}));

    // Without variations the idle timer comes round and nothing plays.
    character->_idleVariationAnimations.clear();
    // A negative time makes the idle timer due on the next step. It is then set again from the 10
    // s interval, so a value above 9 proves it restarted even though there was nothing to play.
    character->curIdleAnimTime = -1;
    runtime.Step();
    EXPECT_EQ(Playing(body), "idle");
    EXPECT_GT(character->curIdleAnimTime, 9);
}

TEST_F(CharacterAppearanceTest, TheFirstZoneEnteredPlaysUntilTheLastIsLeft) {
    Draggable2DCharacter* character = Character("farmer");
    character->UpdateSkeletonSkin();
    runtime.Step();
    GameObject* pond = GameObject::Create("pond");
    GameObject* stage = GameObject::Create("stage");
    SkeletonAnimation* body = character->SkeletonAnimation();
    // Both zones are entered before the next step, so the order of these two calls alone decides
    // that "dance" wins over "wave".
    character->AddSpecialZone(pond, "dance");
    character->AddSpecialZone(stage, "wave");
    runtime.Step();
    EXPECT_EQ(Playing(body), "dance");
    // The zone that supplied the animation is left first. The character neither stops nor changes
    // to the remaining zone's "wave"; it keeps dancing as long as some zone is left.
    character->RemoveSpecialZone(pond);
    runtime.StepFrames(3);
    EXPECT_EQ(Playing(body), "dance");
    character->RemoveSpecialZone(stage);
    // There is no step in between: RemoveSpecialZone itself returns to idle. It also leaves at
    // least a full minimum interval on the blink timer, so a blink does not cut in right after the
    // zone.
    EXPECT_EQ(Playing(body), "idle");
    EXPECT_GE(character->curBlinkTime, character->minBlinkAnimFrequency);
}

TEST_F(CharacterAppearanceTest, CarriedItPlaysItsDragAnimationAndLandsAfterItsFall) {
    Ground(-6, 6, -3);
    Draggable2DCharacter* character = Character("farmer");
    character->UpdateSkeletonSkin();
    runtime.Step();
    SkeletonAnimation* body = character->SkeletonAnimation();
    Grab(character);
    runtime.StepSeconds(0.3);
    // Dragging has a track of its own. The main track goes on with idle beneath it, which is why
    // the list after the release starts with "idle" and not "drag".
    EXPECT_EQ(Playing(body, Draggable2DCharacter::_dragAnimationTrackIndex), "drag");
    EXPECT_TRUE(body->GetAnimationState()->GetCurrent(Draggable2DCharacter::_dragAnimationTrackIndex)->GetLoop());

    DragTo(character, 2, 0);
    Release(character);
    std::vector<std::string> seen;
    for (int frame = 0; frame < 120; ++frame) {
        runtime.Step();
        const std::string now = Playing(body);
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"idle", "land", "idle"}));
    EXPECT_EQ(Playing(body, Draggable2DCharacter::_dragAnimationTrackIndex), "");
}

TEST_F(CharacterAppearanceTest, PlacedOnABenchItLandsSitsAndStaysSeatedThroughAZone) {
    Ground(-6, 6, -3);
    Draggable2DCharacter* character = Character("farmer", {-3, -3, 0});
    character->UpdateSkeletonSkin();
    auto* sitting = character->GetGameObject()->AddComponent<PlayAnimationOnCharacterPlacement>();
    // Two queries have to agree: this one tells the component which surfaces make the character
    // sit, and the bench's own query below lets the bench take the farmer at all.
    sitting->PlacementTargetQuery = Query("Benches", {"Thing.bench"});
    sitting->AnimationToPlay = "sit";
    auto* bench = Surface("bench", {2, -3, 0}, {2, 0.5f});
    bench->_tagQueryForObjectsToPlaceOnToThis = Query("Sitters", {"Thing.farmer"});
    runtime.Step();

    // The bench is 2 wide around x 2, so it spans x 1 to 3 and the character is let go above its
    // middle.
    Carry(character, 2, -1);
    SkeletonAnimation* body = character->SkeletonAnimation();
    std::vector<std::string> seen;
    for (int frame = 0; frame < 120; ++frame) {
        runtime.Step();
        const std::string now = Playing(body);
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    ASSERT_EQ(character->HoldingObject(), static_cast<IHoldObject*>(bench));
    // Unlike a landing on the ground, this one does not go back to idle: "land" gives way to
    // "<empty>" and then to "sit", which stays to the end of the 120 frames.
    EXPECT_EQ(seen, (std::vector<std::string>{"idle", "land", "<empty>", "sit"}));
    EXPECT_EQ(character->sittingAnimationName, "sit");
    EXPECT_FLOAT_EQ(character->shadowTransform->LocalPosition().y, character->sittingShadowHeight);

    GameObject* zone = GameObject::Create("zone");
    character->AddSpecialZone(zone, "dance");
    // Leaving the last zone resumes the seated animation here, where a standing character would
    // return to idle.
    character->RemoveSpecialZone(zone);
    EXPECT_EQ(Playing(body), "sit");
}

TEST_F(CharacterAppearanceTest, ATouchSpeaksInTheCharactersVoiceOnce) {
    auto* voice = Assets::Create<SoundSet>("voice");
    // 4410 samples in one channel at 44100 Hz last 0.1 s. The clip must still be playing when the
    // sources are collected, so no step comes between the touch and the check.
    voice->clips.emplace_back(AudioClip::Create("hello", std::vector<float>(4410, 0.1f), 1, 44100));
    struct Case {
        const char* id;
        float pitch;
    };
    // The stranger's data is never found: it speaks at the plain pitch.
    for (Case c : {Case{"farmer", 1.1f}, Case{"stranger", 1.0f}}) {
        Draggable2DCharacter* character = Character(c.id);
        character->touchSounds = voice;
        character->UpdateSkeletonSkin();
        character->Draggable()->onTouchedEvent.Invoke();
        std::vector<AudioSource*> sources;
        SoundManager::Instance()->GetGameObject()->GetComponentsInChildren(sources);
        // Sources that are not playing are dropped from the list, so a size of 1 means that one
        // touch started exactly one sound.
        std::erase_if(sources, [](AudioSource* source) { return !source->IsPlaying(); });
        ASSERT_EQ(sources.size(), 1u) << c.id;
        EXPECT_FLOAT_EQ(sources.front()->Pitch(), c.pitch) << c.id;
        // Without this stop the sound could still be playing in the next round and be counted
        // there as a second source.
        sources.front()->Stop();
        runtime.Step();
    }
}

TEST_F(CharacterAppearanceTest, AHatHidesTheHairOnBothSkeletonsWhileWorn) {
    Draggable2DCharacter* character = Character("farmer");
    character->UpdateSkeletonSkin();
    Draggable2DObject* hat = Held("hat", "hat-1", {0, 0, 0});
    // The second name matches no slot. It must not keep the hair from being hidden or from coming
    // back.
    hat->_hiddenCharacterSlots = {"hair", "no_such_slot"};
    runtime.Step();

    // Place and Drop change the slots within the call, so no step is needed before the alphas are
    // read.
    character->Place(hat, ObjectPlacement::Head, true);
    EXPECT_EQ(Alpha(character->SkeletonAnimation(), "hair"), 0);
    EXPECT_EQ(Alpha(character->HeadSkeletonAnimation(), "hair"), 0);
    EXPECT_EQ(Alpha(character->SkeletonAnimation(), "head"), 1);
    character->Drop(hat);
    EXPECT_EQ(Alpha(character->SkeletonAnimation(), "hair"), 1);
    EXPECT_EQ(Alpha(character->HeadSkeletonAnimation(), "hair"), 1);
}

} // namespace
