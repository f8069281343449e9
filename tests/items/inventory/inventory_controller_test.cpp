// An actor's bag and equipment, the stacks that dropped items become, and the interactions
// that take items and stacks into a bag.

#include "items/inventory/inventory_controller.h"
#include "items/inventory/item.h"
#include "items/inventory/item_interactions.h"
#include "items/inventory/item_stack.h"

#include "core/tags/tag.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "items/inventory/equipment_slot_template.h"
#include "items/inventory/equipped_display_object.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using namespace Veltra;
using namespace Veltra::Inventories;

// Each test starts with one kind of egg that stacks up to five and a template for the stack object
// that dropped eggs become. Members are built in the order they are declared and before the
// constructor body runs, so `runtime` and `log` are up when the tag and the assets are created.
// Keep those two first.
class InventoryControllerTest : public ::testing::Test {
protected:
    InventoryControllerTest() {
        // The stack object is itself an inventory controller, with a single slot, next to the
        // `ItemStack` and the interaction that empties it.
        stackTemplate = ObjectTemplate::Create("EggStack", [](GameObject& root) {
            root.AddComponent<InventoryController>()->_defaultSlotCount = 1;
            root.AddComponent<ItemStack>();
            root.AddComponent<ItemStackGrabInteraction>();
        });
        egg = Assets::Create<ItemTemplate>("Egg");
        egg->maxStackCount = 5;
        egg->preferredSlotTag = hand;
    }
    Item* MakeEgg() {
        // The scope lives until the return, so both templates are set on the item before it
        // closes.
        BuildScope building;
        auto* item = GameObject::Create("Egg")->AddComponent<Item>();
        item->_template = egg;
        item->_stackTemplate = stackTemplate;
        return item;
    }
    // An actor with a bag of `slots` and, when given, an equipment slot for `tag`.
    Actor* Character(int slots, EquipmentSlotTemplate* equip = nullptr) {
        // As in `MakeEgg`, the slot count and the equipment slot are set while the scope is still
        // open. Without `equip` the controller gets no equipment slot at all, which the equipment
        // test relies on.
        BuildScope building;
        GameObject* object = GameObject::Create("Character");
        auto* actor = object->AddComponent<Actor>();
        auto* controller = object->AddComponent<InventoryController>();
        controller->_defaultSlotCount = slots;
        if (equip) controller->_equipSlots.emplace_back(equip);
        return actor;
    }
    static InventoryController* ControllerOf(Actor* actor) { return actor->GetComponent<InventoryController>(); }

    Runtime runtime;
    LogCapture log;
    Tags::Tag* hand = Tags::Tag::CreateTag("Slot.Hand");
    ObjectTemplate* stackTemplate = nullptr;
    ItemTemplate* egg = nullptr;
};

TEST_F(InventoryControllerTest, SeveralDroppedItemsBecomeOneStackAndOneDropsAlone) {
    Actor* farmer = Character(4);
    InventoryController* controller = ControllerOf(farmer);
    // All five fit slot 0 because the egg's maximum is 5, and the returned number is the slot's
    // index.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(controller->GetInventory()->PlaceInFirstOpenSlot(MakeEgg(), true), 0);
    InventorySlot* slot = controller->GetInventory()->GetSlot(0);
    // 5 - 3 leaves 2 in the slot, and the three that left are found again as one `ItemStack` in
    // the world.
    controller->DropFromSlot(slot, 3);
    EXPECT_EQ(slot->Count(), 2);
    ItemStack* stack = FindObjectOfType<ItemStack>();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->StackCount(), 3);

    controller->DropFromSlot(slot, 1);
    EXPECT_EQ(slot->Count(), 1);
    // Taken before the last drop, since the slot no longer lists the item afterwards.
    auto* single = dynamic_cast<Item*>(slot->Items().front());
    // Asking for three when one is left changes nothing: the request is not cut down to the one
    // egg that is there.
    controller->DropFromSlot(slot, 3);
    EXPECT_EQ(slot->Count(), 1) << "one item is never a stack";
    controller->DropFromSlot(slot, 1);
    EXPECT_FALSE(single->IsSlotted());
    EXPECT_TRUE(single->GetGameObject()->ActiveSelf()) << "a dropped item lies in the world again";
}

TEST_F(InventoryControllerTest, ItemsInABagGoWithTheirOwnerAndItsWorld) {
    Actor* farmer = Character(4);
    Weak<GameObject> world = GameObject::Create("World");
    // With the farmer below the world object, destroying the world takes him and his bag along.
    farmer->GetTransform()->SetParent(world->GetTransform(), true);
    Weak<Item> egg = MakeEgg();
    ASSERT_EQ(ControllerOf(farmer)->GetInventory()->PlaceInFirstOpenSlot(egg.Get(), true), 0);
    ASSERT_TRUE(egg->GetTransform()->IsChildOf(farmer->GetTransform()));
    // Only what the teardown itself logs is counted below.
    log.Clear();

    Object::DestroyImmediate(world.Get());
    EXPECT_FALSE(egg) << "destroyed with its owner, not dropped into a world that is going";
    std::string logged;
    for (const LogEntry& entry : log.Entries()) logged += entry.message + "\n";
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0) << logged;
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0) << logged;
}

TEST_F(InventoryControllerTest, AStackIsEmptiedOnlyIntoABag) {
    GameObject* made = Instantiate(stackTemplate);
    Weak<ItemStack> stack = made->GetComponent<ItemStack>();
    ASSERT_TRUE(stack->Push(MakeEgg()));
    ASSERT_TRUE(stack->Push(MakeEgg()));
    auto* grab = made->GetComponent<ItemStackGrabInteraction>();

    GameObject* bagless = GameObject::Create("Bagless");
    auto* passer = bagless->AddComponent<Actor>();
    grab->RunInteraction(passer);
    // The interaction gets a few frames before the check, so an unchanged stack means it was
    // refused, not that it had yet to run.
    runtime.StepFrames(3);
    ASSERT_TRUE(stack) << "a stack grabbed without a bag is left as it is";
    EXPECT_EQ(stack->StackCount(), 2);

    Actor* farmer = Character(4);
    grab->RunInteraction(farmer);
    // After the same three frames both eggs are in slot 0 and the emptied stack object is
    // destroyed.
    runtime.StepFrames(3);
    EXPECT_FALSE(stack);
    EXPECT_EQ(ControllerOf(farmer)->GetInventory()->GetSlot(0)->Count(), 2);
}

TEST_F(InventoryControllerTest, EquipmentNeedsASlotForTheTag) {
    Actor* plain = Character(2);
    Item* first = MakeEgg();
    EXPECT_FALSE(ControllerOf(plain)->CanEquip(hand, first));
    // `Equip` is called even though `CanEquip` said no, to show that it refuses by itself and
    // leaves the egg alone.
    ControllerOf(plain)->Equip(hand, first);
    EXPECT_FALSE(first->IsSlotted()) << "no equipped inventory: nothing changes";

    auto* single = Assets::Create<EquipmentSlotTemplate>("Hand");
    single->slotTag = hand;
    // The egg's own maximum is 5, so the refusal of a second egg below comes from this flag.
    single->allowStacks = false;
    egg->equippedDisplayObject = ObjectTemplate::Create("EggInHand", [](GameObject&) {});
    Actor* farmer = Character(2, single);
    InventoryController* controller = ControllerOf(farmer);
    auto* display = farmer->GetGameObject()->AddComponent<EquippedDisplayObject>();
    display->slotTag = hand;
    // The egg goes into the bag first, so that the empty slot afterwards proves that equipping
    // moves it.
    controller->GetInventory()->PlaceInFirstOpenSlot(first, true);
    EXPECT_TRUE(controller->CanEquip(hand, first));
    controller->Equip(hand, first);
    EXPECT_TRUE(controller->IsEquipped(first));
    EXPECT_EQ(controller->GetInventory()->GetSlot(0)->Count(), 0) << "it left the bag";
    EXPECT_FALSE(controller->CanEquip(hand, MakeEgg())) << "a slot without stacks holds one";
    Weak<GameObject> shown = display->DisplayObject();
    EXPECT_TRUE(shown) << "the equipped egg is shown on the farmer";
    controller->Unequip(hand);
    // The display object is given one step to go after the egg is unequipped.
    runtime.Step();
    EXPECT_FALSE(shown) << "and no longer once it is unequipped";
    EXPECT_FALSE(first->IsSlotted()) << "unequipped items drop into the world, not into the bag";
}

} // namespace
