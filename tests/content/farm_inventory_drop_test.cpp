// The farm's inventory button: a held storable thing lights it up and, let go over it, is
// counted into the game mode with the storable things on it, while what cannot be stored falls
// back into the area; a session's slot keeps the counts and no longer lists what was stored.

#include "tests/content/farm_world.h"

#include "actors/draggable_2d_object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "flow/areas/play_area.h"
#include "flow/game_modes/base_game_mode.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"
#include "ui/effects/pulse_scale.h"
#include "ui/selection/location_hud_ui.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::FarmWorld;

// The middle of the inventory button, in the screen's bottom right corner.
constexpr Vector2 kButton{1220, 52};

// Gives -1 when there is no current game mode or it is not a BaseGameMode. The same -1 goes in as
// the second argument of the lookup, so a test that expects 0 or 1 cannot pass merely because the
// mode is missing.
int Count(const char* id) {
    auto* mode = dynamic_cast<BaseGameMode*>(GameMode::CurrentGameMode());
    return mode ? mode->GetInventoryStat(id, -1) : -1;
}

// Adds the inventory button to the farm world: a drag is split into HoldOver and LetGo so that a
// test can look at the button while the thing is still held. The small readers below turn the
// HUD's parts into plain values for the expectations.
class FarmInventoryDropTest : public FarmWorld {
protected:
    FarmInventoryDropTest() {
        // The checks here do not stop a test, since a fatal gtest assertion cannot be used in a
        // constructor; each test therefore asserts hud before it touches it.
        EXPECT_TRUE(InFarm());
        hud = FindObjectOfType<UI::LocationHUDUI>(true);
    }

    // Picks `actor` up by its centre and moves it to the screen point `to` over half a second,
    // still held.
    void HoldOver(Base2DActor* actor, Vector2 to) {
        const Vector2 from = Screen(actor->Center());
        InputInjector::MouseMove(from);
        runtime.Step();
        InputInjector::MouseDown(0, from);
        runtime.Step();
        // Starting at 1 and ending at 30 puts the last move exactly on `to`; i = 15 is halfway.
        // The division is by a float, as whole numbers would give 0 until the last step.
        for (int i = 1; i <= 30; ++i) {
            InputInjector::MouseMove(Vector2::Lerp(from, to, i / 30.0f));
            runtime.Step();
        }
    }
    void LetGo(Vector2 at) {
        InputInjector::MouseUp(0, at);
        // The wait lets the drop play out, so the tests see where things come to rest and not the
        // frame of the release.
        runtime.StepSeconds(1.5);
    }
    // A missing part reads as false in these three, the same as one at rest, so a false result
    // means something only beside a case that expects true.
    bool Pulsing() const { return hud->InventoryPulseScale && hud->InventoryPulseScale->IsPulsing(); }
    bool Arrow() const { return hud->InventoryArrow && hud->InventoryArrow->ActiveSelf(); }
    bool Picture() const { return hud->_dragItemImage && hud->_dragItemImage->GetGameObject()->ActiveSelf(); }
    // Unlike the readers above this one has no null check: both the HUD and the button's parent
    // must be there.
    float ButtonScale() const { return hud->_inventoryButtonParent->LocalScale().x; }

    UI::LocationHUDUI* hud = nullptr;
};

TEST_F(FarmInventoryDropTest, APlateWithItsAppleIsCountedAndThePearOnItFallsBackIntoTheArea) {
    ASSERT_NE(hud, nullptr);
    // Weak references test false once their object is destroyed, which is how the checks after the
    // drop tell stored things from kept ones.
    Weak<Draggable2DObject> plate = Find<Draggable2DObject>("Plate");
    Weak<Draggable2DObject> apple = Find<Draggable2DObject>("PlateApple");
    Weak<Draggable2DObject> pear = Find<Draggable2DObject>("Pear");
    // The apple must already ride on the plate as the scene sets it up, because the test never
    // carries it there.
    ASSERT_TRUE(apple->GetTransform()->IsChildOf(plate->GetTransform()));
    // A pear without an inventory id may ride on the plate but never goes into the inventory.
    pear->Template()->inventoryID = std::string();
    Carry(pear.Get(), {1.7f, -2.7f});
    ASSERT_EQ(pear->GetTransform()->Parent(), plate->GetTransform()) << "the pear was put on the plate";

    // This is the point {920, 172}, up and to the left of the button but well clear of it.
    HoldOver(plate.Get(), {kButton.x - 300, kButton.y + 120});
    EXPECT_TRUE(Pulsing()) << "a held storable thing makes the button pulse";
    EXPECT_TRUE(Arrow());
    EXPECT_FALSE(Picture()) << "not over the button yet";
    EXPECT_FLOAT_EQ(ButtonScale(), 1);
    // Ten steps of 30 pixels right and 12 down end on the button's middle with the mouse still
    // pressed.
    for (int i = 1; i <= 10; ++i) {
        InputInjector::MouseMove(Vector2::Lerp({kButton.x - 300, kButton.y + 120}, kButton, i / 10.0f));
        runtime.Step();
    }
    EXPECT_FLOAT_EQ(ButtonScale(), 1.1f);
    EXPECT_TRUE(Picture()) << "the plate's picture follows the finger over the button";
    EXPECT_EQ(hud->_dragItemImage->GetSprite(), plate->InventoryItemSprite());
    for (const auto& renderer : plate->Renderers()) {
        if (renderer) {
            EXPECT_FALSE(renderer->IsEnabled()) << "the plate itself is hidden over the button";
        }
    }

    LetGo(kButton);
    EXPECT_FALSE(plate) << "stored things are gone";
    EXPECT_FALSE(apple);
    EXPECT_EQ(Count("plate"), 1);
    EXPECT_EQ(Count("apple"), 1);
    // Fatal, because the lines below read the pear's transform.
    ASSERT_TRUE(pear) << "what cannot be stored is not destroyed with the plate";
    EXPECT_TRUE(pear->GetTransform()->IsChildOf(FindObjectOfType<PlayArea>()->GetTransform()));
    // 1.7 is the x at which the pear was carried onto the plate, far from the button's place on
    // the screen.
    EXPECT_NEAR(pear->GetTransform()->Position().x, 1.7f, 0.3f) << "it went back where the plate was picked up";
    EXPECT_NEAR(pear->GetTransform()->Position().y, -3, 0.05f) << "it fell to the ground";
    EXPECT_FALSE(Pulsing()) << "the button is back at rest";
    EXPECT_FALSE(Picture());
    EXPECT_FLOAT_EQ(ButtonScale(), 1);
}

TEST_F(FarmInventoryDropTest, WhatCannotBeStoredLeavesTheButtonPlainAndStaysInTheArea) {
    ASSERT_NE(hud, nullptr);
    Weak<Draggable2DObject> chick = Find<Draggable2DObject>("Chick");
    HoldOver(chick.Get(), kButton);
    EXPECT_FALSE(Pulsing());
    EXPECT_FALSE(Arrow());
    EXPECT_FALSE(Picture());
    EXPECT_FLOAT_EQ(ButtonScale(), 1);
    LetGo(kButton);
    EXPECT_TRUE(chick) << "the chick is not stored";

    // A storable thing let go beside the button is not counted.
    Weak<Draggable2DObject> apple = Find<Draggable2DObject>("Apple");
    HoldOver(apple.Get(), {kButton.x - 250, kButton.y + 150});
    EXPECT_TRUE(Pulsing());
    LetGo({kButton.x - 250, kButton.y + 150});
    EXPECT_TRUE(apple);
    // 0 and not -1: the mode was there to count it and did not.
    EXPECT_EQ(Count("apple"), 0);
    EXPECT_FALSE(Pulsing());
}

TEST_F(FarmInventoryDropTest, WithoutAGameModeToCountItAPlateLetGoOverTheButtonStaysAndIsSeen) {
    ASSERT_NE(hud, nullptr);
    Weak<Draggable2DObject> plate = Find<Draggable2DObject>("Plate");
    HoldOver(plate.Get(), kButton);
    ASSERT_TRUE(Picture());
    // The mode has to go while the plate is held over the button with its picture showing, and at
    // once, so that the release already finds none.
    Object::DestroyImmediate(GameMode::CurrentGameMode()->GetGameObject());
    LetGo(kButton);
    ASSERT_TRUE(plate) << "released where it is";
    EXPECT_FALSE(Picture());
    for (const auto& renderer : plate->Renderers()) {
        if (renderer) {
            EXPECT_TRUE(renderer->IsEnabled()) << "shown again";
        }
    }
}

TEST(FarmInventoryDropSessionTest, TheSlotCountsThePlateAndItsAppleAndNoLongerListsThem) {
    Farmyard::Testing::TempFolder data("farm_inventory_drop");
    // Declared outside the block because the area's key in the slot is needed after the session
    // has ended.
    std::string area;
    {
        // The session lives in its own block, so it is over before the slot is read back from the
        // folder.
        Farmyard::Testing::SessionRun run(Farmyard::Testing::SeedSession("inventory_drop.txt"), data);
        run.runtime.StepFrames(950);
        area = FindObjectOfType<PlayArea>()->RootScene().AssetGUID();
        ASSERT_TRUE(run.QuitAndSave());
        EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0) << run.LogText();
    }
    auto slot = Farmyard::Testing::ReadSlot(data);
    std::shared_ptr<StorageChunk> mode = slot->GetChunk("__game_mode");
    EXPECT_EQ(mode->GetInt("plate"), 1);
    EXPECT_EQ(mode->GetInt("apple"), 1);
    std::shared_ptr<StorageChunk> list = slot->GetChunk("area:" + area);
    // With an empty list the loop below would check no id and the test would pass for nothing.
    ASSERT_GT(list->GetInt("scene_actor_count"), 0);
    for (const char* kind : {"scene_actor", "dynamic_actor"})
        for (int n = 0; n < list->GetInt(std::string(kind) + "_count"); ++n) {
            const std::string id = list->GetString(std::string(kind) + "_" + std::to_string(n));
            EXPECT_NE(id, "so:test_area.Plate");
            EXPECT_NE(id, "so:test_area.PlateApple");
        }
}

} // namespace
