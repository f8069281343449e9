// The driver popup, opened from the drive screen's Driver button and played as `--input` plays
// its session, on a slot the test writes: which characters are created and what they wear.
#include "actors/characters/character_data.h"
#include "actors/characters/character_data_library.h"
#include "engine/assets/asset.h"
#include "engine/assets/value_reference.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/image.h"
#include "flow/save/slot_file.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"
#include "ui/layers/driver_popup_ui.h"
#include "ui/popups/popup_ui.h"
#include "ui/wheels/driver_menu_character_item.h"
#include "ui/wheels/wheeled_ui_pile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using Farmyard::Testing::SeedSession;
using Farmyard::Testing::SessionRun;
using Farmyard::Testing::TempFolder;
using Veltra::UI::DriverMenuCharacterItem;
using Veltra::UI::DriverPopupUI;

// custom_2 has been made in the character creator, custom_1 not; the farmer wears the cap and
// the vet a hat no collection knows.
void SeedSlot(const TempFolder& data) {
    // The slot holds just these four chunks. custom_1 gets none, so nothing in the slot says it
    // was made.
    auto slot = std::make_shared<Veltra::StorageContainer>();
    slot->GetChunk("__game_mode")->SetString("version", "1.0.0");
    slot->GetChunk("actor:custom_2")->SetBool("is_customized", true);
    slot->GetChunk("actor:farmer")->SetString("held_head", "accessory.cap");
    slot->GetChunk("actor:vet")->SetString("held_head", "accessory.lost_hat");
    // ASSERT_TRUE returns from this helper alone: a failed write marks the test as failed, but the
    // calling test still goes on to start its session.
    ASSERT_TRUE(Veltra::SlotFile::Write(*slot, data.PathOf("slot0.dat")));
}

// Frames of the session: the popup is up, then swiped on by one, then Go! is pressed.
constexpr int kPopupUp = 619;
// Frame numbers belong to the recording in driver_popup.txt and count from the start of the run:
// the swipe has 60 frames to finish after kPopupUp, and Go! is done 11 frames later. A change to
// the recording means changing these too.
constexpr int kSwiped = 679;
constexpr int kChosen = 690;

// Takes an absolute frame, not a number of steps: from 619, asking for 679 steps on until the
// global count reads 679. A frame already passed steps nothing, so calls must go in rising order.
void StepTo(SessionRun& program, int frame) {
    while (static_cast<int>(Time::FrameCount()) < frame) program.runtime.Step();
}

// Reads the wheel's whole data list rather than the items on screen, and keeps its order, so
// comparing the result checks the order as well.
std::vector<std::string> Offered(DriverPopupUI& popup) {
    std::vector<std::string> ids;
    for (const auto& character : popup.UIHandler()->Wheel(0)->allData) ids.push_back(character->id.Value());
    return ids;
}

// The offset counts from the pile now chosen, not from the start of the data: 0 is the farmer at
// first and the vet after one swipe. The slot may also hold inactive children, which are passed
// over; with no active child the result is null. The pile must have a transform for slot 0, since
// front() is taken unchecked.
DriverMenuCharacterItem* ItemAt(DriverPopupUI& popup, int offset) {
    Transform* slot = popup.UIHandler()->GetPile(offset)->GetTransformsForSlotId(0).front();
    for (int i = 0; i < slot->ChildCount(); ++i)
        if (slot->GetChild(i)->GetGameObject()->ActiveSelf())
            return slot->GetChild(i)->GetGameObject()->GetComponent<DriverMenuCharacterItem>();
    return nullptr;
}

bool HatShown(const DriverMenuCharacterItem& item) { return item._hatVisual->GetGameObject()->ActiveSelf(); }
// Hair is hidden by its slot's alpha, not by removing it, so it has to be checked apart from the
// hat: 0 under a shown hat, 1 without one.
float HairAlpha(const DriverMenuCharacterItem& item) {
    return item.Skeleton->GetSkeleton()->FindSlot("hair")->GetAlpha();
}

TEST(DriverPopupTest, ASwipeAndGoChooseTheNextCreatedCharacter) {
    TempFolder data("farmyard_driver_popup");
    SeedSlot(data);
    // Seeded before this line, so that the session starts on the written slot.
    SessionRun program(SeedSession("driver_popup.txt"), data);
    StepTo(program, kPopupUp);
    ASSERT_EQ(Scenes::GetActive().Name(), "DriveScene");
    auto* popup = FindObjectOfType<DriverPopupUI>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Veltra::UI::PopupUI::IsShown(popup));
    // The custom character not yet made is not offered; the one made is, in library order.
    EXPECT_EQ(Offered(*popup), (std::vector<std::string>{"farmer", "vet", "baker", "gardener", "fisher", "miller",
                                                         "shepherd", "custom_2"}));
    EXPECT_EQ(ItemAt(*popup, 0)->RepresentedData()->id.Value(), "farmer");

    StepTo(program, kSwiped);
    // One swipe moves the index from 0 to 1, the vet's place in the list above. Turning the wheel
    // alone chooses nothing, hence the null choice below.
    EXPECT_EQ(popup->UIHandler()->Wheel(0)->currentIndex, 1);
    EXPECT_EQ(ItemAt(*popup, 0)->RepresentedData()->id.Value(), "vet");
    EXPECT_EQ(popup->SelectedCharacter(), nullptr);

    StepTo(program, kChosen);
    // The pointer found earlier is still read after the popup closes: closing hides it, and the
    // choice is kept on it.
    EXPECT_FALSE(Veltra::UI::PopupUI::IsShown(popup));
    ASSERT_NE(popup->SelectedCharacter(), nullptr);
    EXPECT_EQ(popup->SelectedCharacter()->id.Value(), "vet");
}

TEST(DriverPopupTest, AnItemShowsOnlyAKnownHatAndReusedForAnotherCharacterDropsTheLastOne) {
    TempFolder data("farmyard_driver_hats");
    SeedSlot(data);
    SessionRun program(SeedSession("driver_popup.txt"), data);
    StepTo(program, kPopupUp);
    auto* popup = FindObjectOfType<DriverPopupUI>();
    ASSERT_TRUE(popup && popup->UIHandler());
    DriverMenuCharacterItem* farmer = ItemAt(*popup, 0);
    DriverMenuCharacterItem* vet = ItemAt(*popup, 1);
    ASSERT_TRUE(farmer && vet);
    // The two items differ in whether their saved hat is known. An unknown one must leave the hair
    // visible too, or the vet would be bald with no hat.
    EXPECT_TRUE(HatShown(*farmer));
    EXPECT_EQ(HairAlpha(*farmer), 0);
    EXPECT_FALSE(HatShown(*vet));
    EXPECT_EQ(HairAlpha(*vet), 1);

    // As the pool does: the farmer's item, hat and all, dressed as the vet.
    farmer->SetFromCharacterData(vet->RepresentedData());
    // Both parts have to be reset: left from the farmer, the hat would still be active and the
    // hair still at alpha 0.
    EXPECT_FALSE(HatShown(*farmer));
    EXPECT_EQ(HairAlpha(*farmer), 1);
}

TEST(DriverPopupTest, GoOnAnEmptyWheelClosesWithoutAChoice) {
    TempFolder data("farmyard_driver_empty");
    SeedSlot(data);
    SessionRun program(SeedSession("driver_popup.txt"), data);
    auto* library = Assets::Find<Veltra::CharacterDataLibrary>("CharacterLibrary");
    ASSERT_NE(library, nullptr);
    // Done before the first step of the session, so the characters are already locked when the
    // popup fills its wheel. The key is one the seeded slot says nothing about.
    for (const auto& character : library->characters) {
        character->isLocked = true;
        character->unlockKey = TextReference::Fixed("unlocks.never");
    }
    StepTo(program, kSwiped);
    auto* popup = FindObjectOfType<DriverPopupUI>();
    ASSERT_TRUE(popup && popup->UIHandler());
    // The recorded swipe has been played by now, so this also covers swiping a wheel with no
    // entries.
    EXPECT_EQ(popup->UIHandler()->Wheel(0)->Count(), 0);
    StepTo(program, kChosen);
    EXPECT_FALSE(Veltra::UI::PopupUI::IsShown(popup));
    EXPECT_EQ(popup->SelectedCharacter(), nullptr);
}

} // namespace
