#include "tests/ui/selection/tray_world.h"

#include "actors/vehicles/vehicle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using Farmyard::Testing::TrayWorld;
using Veltra::Draggable2DCharacter;
using Veltra::UI::CharacterSelection;

class CharacterSelectionTest : public TrayWorld<CharacterSelection> {
protected:
    CharacterSelectionTest() {
        tray->_characterLibrary = library;
        tray->_addressableActorFactory = factory;
        tray->_characterAssetsLocation = kBody;
        tray->_isCharacterCustomizedKey = std::string("is_customized");
    }

    // A character's chunk as the tray finds it.
    void Saved(const std::string& id, bool inSelection, int index, bool customized = false) {
        Veltra::StorageChunk& chunk = Chunk("actor:" + id);
        chunk.SetBool("in_selection", inSelection);
        chunk.SetInt("selection_index", index);
        chunk.SetBool("is_customized", customized);
    }

    void Empty() {
        while (!tray->TrayItems().empty()) {
            GameObject* item = tray->TrayItems().front()->GetGameObject();
            tray->RemoveActorFromTray(0);
            Object::DestroyImmediate(item);
        }
    }
};

// The tray holds the presets marked as in it and the made custom characters, in the order of
// their saved tray positions; equal positions keep the library's order.
TEST_F(CharacterSelectionTest, TheFillOrdersTheChildsCharactersByTheirSavedPositions) {
    struct Case {
        const char* name;
        int a, b, c;
        std::vector<std::string> order;
    };
    for (const Case& c : {Case{"2, 0, 1", 2, 0, 1, {"b", "c", "made", "a"}}, Case{"equal ones", 1, 1, 0, {"c", "a", "b", "made"}}}) {
        SCOPED_TRACE(c.name);
        Saved("a", true, c.a);
        Saved("b", true, c.b);
        Saved("c", true, c.c);
        Saved("made", true, 1, true);
        Saved("unmade", true, 0, false); // custom, never made in the creator
        Saved("away", false, 0);         // out in the world last time
        Fill();
        EXPECT_EQ(Ids(), c.order);
        for (const auto& item : tray->TrayItems()) {
            EXPECT_EQ(item->GetGameObject()->GetName(), "character_" + item->ID());
            EXPECT_TRUE(item->Draggable()->IsInSelection());
            EXPECT_EQ(item->GetTransform()->Parent(), tray->_contentParent.Get());
        }
        EXPECT_TRUE(area->Actors().empty());
        Empty();
    }
}

// The save writes each tray character's place in the row and its in-tray flag into its own
// chunk, which the next fill reads back.
TEST_F(CharacterSelectionTest, TheSaveKeepsTheRowForTheNextFill) {
    Saved("a", true, 2);
    Saved("b", true, 0);
    Saved("c", true, 1);
    Fill();
    ASSERT_EQ(Ids(), (std::vector<std::string>{"b", "c", "a"}));
    // The child puts a at the front.
    Draggable2DCharacter* a = tray->GetHeldCharacter(2);
    tray->RemoveActorFromTray(2);
    tray->InsertActorIntoTray(0, a);
    Save();
    for (auto [id, index] : {std::pair{"a", 0}, std::pair{"b", 1}, std::pair{"c", 2}}) {
        EXPECT_EQ(Chunk(std::string("actor:") + id).GetInt("selection_index"), index) << id;
        EXPECT_TRUE(Chunk(std::string("actor:") + id).GetBool("in_selection")) << id;
    }
    Empty();
    Fill();
    EXPECT_EQ(Ids(), (std::vector<std::string>{"a", "b", "c"}));
}

// A body whose load is refused is no one's: it is destroyed, not left under the tray, and the
// fill goes on.
TEST_F(CharacterSelectionTest, ABodyWhoseLoadFailedIsDestroyed) {
    tray->_characterAssetsLocation = kRefusingBody;
    Saved("a", true, 0);
    Fill();
    EXPECT_TRUE(tray->TrayItems().empty());
    EXPECT_EQ(GameObject::Find("character_a"), nullptr);
    EXPECT_EQ(tray->GetTransform()->ChildCount(), 1); // the content alone
    EXPECT_TRUE(log.Contains("[CharacterSelection] the body refused its data"));
}

// A tray character without character data has no chunk to go to: it is logged and skipped,
// and the others are saved.
TEST_F(CharacterSelectionTest, ACharacterWithoutDataIsSkippedBySave) {
    Saved("a", true, 0);
    Fill();
    auto* stranger = Dress<Draggable2DCharacter>(*GameObject::Create("stranger"), Kind("stranger"), {0.8f, 1.6f});
    stranger->UniqueID()->SetID("stranger");
    tray->InsertActorIntoTray(0, stranger);
    Chunk("actor:a").SetInt("selection_index", 7);
    Save();
    EXPECT_TRUE(log.Contains("has no character data; it is not saved"));
    EXPECT_FALSE(Storage().HasChunk("actor:stranger"));
    EXPECT_EQ(Chunk("actor:a").GetInt("selection_index"), 0);
}

// The character tray takes characters only; another actor let go over it stays in the world.
TEST_F(CharacterSelectionTest, OnlyCharactersAreTakenIn) {
    auto* apple = Actor("apple", {5, -3, 0});
    apple->GetGameObject()->AddComponent<Veltra::ID::UniqueID>()->SetID("apple");
    area->AddActor(apple);
    auto* guest = Dress<Draggable2DCharacter>(*GameObject::Create("guest"), Kind("guest"), {0.8f, 1.6f});
    guest->UniqueID()->SetID("guest");
    area->AddActor(guest);
    for (Veltra::Base2DActor* actor : {static_cast<Veltra::Base2DActor*>(apple), static_cast<Veltra::Base2DActor*>(guest)}) {
        actor->Draggable()->ImmediatelyUpdatePosition({0, 3});
        tray->OnReleased(actor->Draggable());
    }
    EXPECT_EQ(Ids(), std::vector<std::string>{"guest"});
    EXPECT_FALSE(apple->Draggable()->IsInSelection());
}

// A tray character seated in a vehicle straight from the tray leaves it, and the release of
// that grab is swallowed; a seat in anything but a vehicle changes nothing.
TEST_F(CharacterSelectionTest, ACharacterSeatedFromTheTrayLeavesIt) {
    Saved("a", true, 0);
    Saved("b", true, 1);
    Fill();
    Draggable2DCharacter* a = tray->GetHeldCharacter(0);
    auto* tractor = GameObject::Create("Tractor")->AddComponent<Veltra::Vehicle>();
    auto* bench = GameObject::Create("Bench");

    tray->CheckForPlacedCharacter(bench, a);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(tray->skipOnReleased);

    tray->CheckForPlacedCharacter(tractor, a);
    EXPECT_EQ(Ids(), std::vector<std::string>{"b"});
    EXPECT_FALSE(a->Draggable()->IsInSelection());
    EXPECT_EQ(area->FindActor("a", true), a);
    // The seat's release, over the tray, is not a drop onto it.
    a->Draggable()->ImmediatelyUpdatePosition({2, 3});
    tray->OnReleased(a->Draggable());
    EXPECT_EQ(Ids(), std::vector<std::string>{"b"});
    EXPECT_FALSE(tray->skipOnReleased);
    EXPECT_EQ(tray->GetHeldCharacter(1), nullptr);
    EXPECT_EQ(tray->GetHeldItemsAsCharacters().size(), 1u);
}

} // namespace
