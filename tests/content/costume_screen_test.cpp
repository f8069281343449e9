// The costume screen, played as `--input` plays its session, from a slot whose costume memory
// the test writes (nothing in the game writes it yet).
#include "actors/characters/character_part_data.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/mixer/char_mixer.h"
#include "actors/mixer/mix_match_menu_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/texture_2d.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "flow/save/slot_file.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/support/content_run.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace Engine;
using Farmyard::Testing::ReadSlot;
using Farmyard::Testing::SeedSession;
using Farmyard::Testing::SessionRun;
using Farmyard::Testing::TempFolder;

// Writes slot0.dat as the program will find it, so this has to run before the SessionRun is made
// on the same folder. The shirt and trousers are fixed; the tests vary the character and the hat.
void SeedMemory(const TempFolder& data, const std::string& character, const std::string& hat) {
    auto slot = std::make_shared<Veltra::StorageContainer>();
    slot->GetChunk("__game_mode")->SetString("version", "1.0.0");
    const std::shared_ptr<Veltra::StorageChunk> memory = slot->GetChunk("character_maker_memory");
    // An empty name leaves the key out altogether, which is how a test gets a memory with no
    // character chosen.
    if (!character.empty()) memory->SetString("last_selected_character", character);
    memory->SetString("head_skin_Memory", hat);
    memory->SetString("body_skin_Memory", "clothes/checked");
    memory->SetString("pants_skin_Memory", "legs/dungarees");
    // A failed ASSERT here returns from this helper only; the calling test is marked failed but
    // carries on.
    ASSERT_TRUE(Veltra::SlotFile::Write(*slot, data.PathOf("slot0.dat")));
}

// The frame is counted from the program's start, not from the last call, so the numbers match
// those of the session. A frame already reached steps nothing.
void StepTo(SessionRun& program, int frame) {
    while (static_cast<int>(Time::FrameCount()) < frame) program.runtime.Step();
}

// The attachment the farmer's preview shows in a slot, by its picture.
std::string Shown(const Veltra::CharMixer& mixer, const char* slot) {
    const Skeleton* skeleton = mixer.Graphic()->GetSkeleton();
    const Slot* found = nullptr;
    for (const Slot& each : skeleton->Slots())
        if (each.Name() == slot) found = &each;
    // A slot that is not found and a slot with nothing attached both give "none". Otherwise the
    // result tells where the picture comes from: "hat@atlas" when the attachment holds a sprite of
    // its own, "body@villager/shirt_checked" when it still goes by a picture's name.
    const Attachment* attachment = found ? found->GetAttachment() : nullptr;
    return attachment ? attachment->name + "@" + (attachment->sprite ? "atlas" : attachment->spriteName) : "none";
}

TEST(CostumeScreenTest, AConfirmedCostumeIsSavedAndACancelledChangeGoesBack) {
    TempFolder data("farmyard_costume");
    SeedMemory(data, "farmer", "accessories/straw");
    SessionRun program(SeedSession("costume.txt"), data);
    StepTo(program, 690);
    ASSERT_EQ(Scenes::GetActive().Name(), "Costume");
    auto* mixer = FindObjectOfType<Veltra::CharMixer>();
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->ID(), "farmer");
    EXPECT_EQ(mixer->hatSkin, "accessories/straw");
    auto* menu = FindObjectOfType<Veltra::MixMatchMenuManager>();
    // The menu has to be loaded before its buttons are counted.
    ASSERT_TRUE(menu && menu->IsLoaded());
    EXPECT_EQ(menu->activeButtons.size(), 3u);

    StepTo(program, 810);
    // The seeded straw hat, checked shirt and dungarees have all been replaced by what the session
    // picked.
    EXPECT_EQ(mixer->activeSkins, (std::vector<std::string>{"accessories/cap", "clothes/white_coat", "legs/wellies"}));
    // Confirmed: the preview draws from one packed picture.
    ASSERT_NE(mixer->runtimeAtlas.Get(), nullptr);
    EXPECT_EQ(Shown(*mixer, "hat"), "hat@atlas");

    StepTo(program, 850);
    // The change to be cancelled: the crown is on at frame 850, and by 880 the confirmed cap is
    // back, with the coat untouched.
    EXPECT_EQ(mixer->hatSkin, "accessories/crown");
    StepTo(program, 880);
    EXPECT_EQ(mixer->hatSkin, "accessories/cap");
    EXPECT_EQ(mixer->clothesSkin, "clothes/white_coat");
    // The skin behind the preview has to be restored as well as the hat's name, so its hat
    // attachment is looked up by slot index and compared by picture.
    EXPECT_EQ(mixer->characterSkin.GetAttachment(mixer->Graphic()->GetSkeleton()->FindSlotIndex("hat"), "hat")->spriteName,
              "villager/hat_cap");

    StepTo(program, 1100);
    EXPECT_EQ(Scenes::GetActive().Name(), "MainMenu");
    EXPECT_EQ(program.log.CountLevel(LogLevel::Error), 0) << program.LogText();
    // The slot is read from disk once the menu is back, so this checks what was written, not what
    // the mixer holds in memory.
    const auto slot = ReadSlot(data);
    ASSERT_TRUE(slot->HasChunk("actor:farmer"));
    const std::shared_ptr<Veltra::StorageChunk> farmer = slot->GetChunk("actor:farmer");
    EXPECT_TRUE(farmer->GetBool("isCostume"));
    EXPECT_EQ(farmer->GetString("head_skin_Memory"), "accessories/cap");
    EXPECT_EQ(farmer->GetString("body_skin_Memory"), "clothes/white_coat");
    EXPECT_EQ(farmer->GetString("pants_skin_Memory"), "legs/wellies");

    // On the farm the farmer wears it: the parts that draw the three pieces.
    ASSERT_TRUE(Farmyard::Testing::FromTheMenuToTheFarm(program.runtime));
    program.runtime.StepSeconds(1);
    auto* character = GameObject::Find("farmer")->GetComponent<Veltra::Draggable2DCharacter>();
    const auto part = [character](Veltra::CharacterPartType type) {
        // Null means no part of that type is active, reported as "none" so that a failure prints a
        // readable name.
        const Veltra::CharacterPartData* worn = character->GetActivePart(type);
        return worn ? worn->name : std::string("none");
    };
    EXPECT_EQ(part(Veltra::CharacterPartType::Head), "cap");
    // Skin names and part names differ: the skin "clothes/white_coat" is worn on the farm as the
    // part "vet_coat".
    EXPECT_EQ(part(Veltra::CharacterPartType::Body), "vet_coat");
    EXPECT_EQ(part(Veltra::CharacterPartType::Legs), "wellies");
    EXPECT_EQ(program.log.CountLevel(LogLevel::Error), 0) << program.LogText();
}

TEST(CostumeScreenTest, WithoutACharacterNothingIsSavedAndAMissingSkinIsLeftOut) {
    TempFolder data("farmyard_costume_nobody");
    SeedMemory(data, "", "accessories/lost");
    SessionRun program(SeedSession("costume.txt"), data);
    StepTo(program, 690);
    auto* mixer = FindObjectOfType<Veltra::CharMixer>();
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(Shown(*mixer, "hat"), "none");
    EXPECT_EQ(Shown(*mixer, "shirt"), "body@villager/shirt_checked");
    // The missing hat costs a warning and no more: the shirt above is still put on.
    EXPECT_TRUE(program.log.Contains("[CharMixer] no skin named 'accessories/lost' to add: left out", LogLevel::Warning));

    StepTo(program, 1100);
    EXPECT_TRUE(program.log.Contains("[MixMatchManager] the costume was not saved", LogLevel::Warning));
    const auto slot = ReadSlot(data);
    // The chunk's name is "actor:" followed by the character, so a save with an empty character
    // would show up as a bare "actor:".
    EXPECT_FALSE(slot->HasChunk("actor:"));
    EXPECT_EQ(program.log.CountLevel(LogLevel::Error), 0) << program.LogText();
}

} // namespace
