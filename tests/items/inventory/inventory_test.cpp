// Items in the numbered slots of an inventory: where PlaceInFirstOpenSlot puts them, which
// stack, what each change posts, and that an item is never left naming a slot that is gone.

#include "items/inventory/inventory.h"
#include "items/inventory/item.h"

#include "core/notifications/notification_center.h"
#include "core/tags/tag.h"
#include "core/tags/tag_container.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using namespace Veltra::Inventories;

// Hears every slot and inventory notification, in order.
class Listener : public Component {
public:
    // Filled by the three handlers in the order the posts arrive, and emptied by
    // `InventoryTest::Heard`.
    std::vector<std::string> heard;
    void OnItemChanged(Object*, const NotificationArgument&) { heard.emplace_back(InventorySlot::ItemChangedEvent); }
    void OnCountChanged(Object*, const NotificationArgument&) { heard.emplace_back(InventorySlot::CountChangedEvent); }
    void OnOwnerChanged(Object*, const NotificationArgument&) { heard.emplace_back(Inventory::OwnerChangedEvent); }
};

// The constructor registers one listener for the three events, and `Heard` hands over what has
// arrived since it was last called. A test therefore makes its changes, compares `Heard()` with
// the exact list it expects, and starts the next group from nothing.
class InventoryTest : public ::testing::Test {
protected:
    InventoryTest() {
        listener = GameObject::Create("Listener")->AddComponent<Listener>();
        NotificationCenter& center = NotificationCenter::Instance();
        // The handlers are registered by event name with no particular sender, so a test that
        // compares exact lists should change one inventory between two calls of `Heard`.
        center.AddObserver(NotificationHandler::Bind<&Listener::OnItemChanged>(listener), InventorySlot::ItemChangedEvent);
        center.AddObserver(NotificationHandler::Bind<&Listener::OnCountChanged>(listener), InventorySlot::CountChangedEvent);
        center.AddObserver(NotificationHandler::Bind<&Listener::OnOwnerChanged>(listener), Inventory::OwnerChangedEvent);
    }
    // Each call creates a new template with a container of its own holding the single tag, even
    // when the tag's name was used before.
    ItemTemplate* Kind(const char* name, int maxStack, const char* tag) {
        auto* kind = Assets::Create<ItemTemplate>(name);
        kind->maxStackCount = maxStack;
        kind->tags = Assets::Create<Tags::TagContainer>(std::string(name) + "Tags",
                                                        std::vector<Tags::Tag*>{Tags::Tag::CreateTag(tag)});
        return kind;
    }
    // `kind` may be null, which gives an item without a template. Such items do not stack.
    Item* MakeItem(ItemTemplate* kind, const std::string& name = "Item") {
        BuildScope building;
        auto* item = GameObject::Create(name)->AddComponent<Item>();
        item->_template = kind;
        return item;
    }
    std::vector<std::string> Heard() {
        // A moved-from vector may hold anything, so the clear is what guarantees that the next
        // call starts empty.
        std::vector<std::string> heard = std::move(listener->heard);
        listener->heard.clear();
        return heard;
    }

    Runtime runtime;
    LogCapture log;
    Listener* listener = nullptr;
};

TEST_F(InventoryTest, StackingRules) {
    ItemTemplate* egg = Kind("Egg", 3, "Item.Food.Egg");
    // It has the egg's tag but a maximum of 2, so that two items are enough to fill a stack.
    ItemTemplate* pair = Kind("Pair", 2, "Item.Food.Egg");
    // The same in all but a tag: another kind.
    ItemTemplate* brownEgg = Kind("BrownEgg", 3, "Item.Food.BrownEgg");
    struct Case {
        const char* name;
        ItemTemplate* kept; // already in slot 0, `keptCount` of them
        int keptCount;
        ItemTemplate* added;
        int expectedSlot;
        int expectedMax; // slot 0's MaxStackCount afterwards
    };
    // In "full stack" two pairs fill slot 0 and the third goes to slot 1. Without a template the
    // maximum is 1, so the second item also needs slot 1. The brown egg moves on although slot 0
    // holds just one of three.
    const Case cases[] = {
        {"same template", egg, 1, egg, 0, 3},
        {"full stack", pair, 2, pair, 1, 2},
        {"no template", nullptr, 1, nullptr, 1, 1},
        {"a differing tag", egg, 1, brownEgg, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Inventory bag(3);
        // The kept items must all land in slot 0, or the expectations for the added one would mean
        // nothing.
        for (int i = 0; i < c.keptCount; ++i) ASSERT_EQ(bag.PlaceInFirstOpenSlot(MakeItem(c.kept), true), 0);
        Item* added = MakeItem(c.added);
        EXPECT_EQ(bag.PlaceInFirstOpenSlot(added, true), c.expectedSlot);
        // The link has to agree from both sides: the item names the slot that the returned index
        // leads to.
        EXPECT_EQ(added->GetSlot(), bag.GetSlot(c.expectedSlot));
        EXPECT_EQ(bag.GetSlot(0)->MaxStackCount(), c.expectedMax);
        // The slot's own test refuses what does not stack, leaving the item where it is (the
        // count is for the callers that fill slots to keep).
        if (c.expectedSlot != 0 && c.keptCount < c.expectedMax) {
            // Only "a differing tag" gets here, with 1 kept of 3. In the other two cases that use
            // slot 1 the count has already reached the maximum (2 of 2 and 1 of 1).
            Item* stray = MakeItem(c.added);
            const int before = bag.GetSlot(0)->Count();
            // Throws away the posts of the placements above, so that the refused `Add` can be
            // shown to post nothing.
            Heard();
            bag.GetSlot(0)->Add(stray);
            EXPECT_EQ(bag.GetSlot(0)->Count(), before);
            EXPECT_FALSE(stray->IsSlotted());
            EXPECT_TRUE(Heard().empty());
        }
    }
}

TEST_F(InventoryTest, AnOpenStackAnywhereWinsOverAnEarlierEmptySlot) {
    ItemTemplate* egg = Kind("Egg", 3, "Item.Food.Egg");
    Inventory bag(6);
    // `Add` on the slot itself picks the place, which leaves slots 0 to 4 empty in front of the
    // stack.
    bag.GetSlot(5)->Add(MakeItem(egg));
    EXPECT_EQ(bag.PlaceInFirstOpenSlot(MakeItem(egg), true), 5);
    // With false the open stack is passed over: slot 5 holds 2 of 3 and still has room, but the
    // egg goes to the first empty slot.
    EXPECT_EQ(bag.PlaceInFirstOpenSlot(MakeItem(egg), false), 0);
    // An index just outside either end gives null, so callers can test the result instead of the
    // range.
    EXPECT_EQ(bag.GetSlot(-1), nullptr);
    EXPECT_EQ(bag.GetSlot(bag.SlotCount()), nullptr);

    // Two single items and one empty slot: each alone fits; placed together the second does not.
    Inventory small(1);
    std::vector<ISlottable*> two{MakeItem(nullptr), MakeItem(nullptr)};
    // The question is asked for each item against the bag as it is now, so true does not promise
    // that all of them fit together.
    EXPECT_TRUE(small.HasOpenSlots(two));
    // A false result does not undo what was done: the first item stays in its slot and the second
    // is left out.
    EXPECT_FALSE(small.PlaceInFirstOpenSlots(two));
    EXPECT_TRUE(two[0]->IsSlotted());
    EXPECT_FALSE(two[1]->IsSlotted());
    // -1 means that no slot would take the item.
    EXPECT_EQ(small.PlaceInFirstOpenSlot(two[1], true), -1);
}

TEST_F(InventoryTest, EachChangePostsOnceAndIgnoredOnesNothing) {
    ItemTemplate* egg = Kind("Egg", 5, "Item.Food.Egg");
    Inventory bag(2);
    GameObject* owner = GameObject::Create("Owner");
    bag.Owner(owner);
    bag.Owner(owner);
    EXPECT_EQ(Heard(), std::vector<std::string>{Inventory::OwnerChangedEvent}) << "the same owner again posts nothing";

    InventorySlot* slot = bag.GetSlot(0);
    slot->Clear();
    EXPECT_EQ(Heard(), std::vector<std::string>{InventorySlot::ItemChangedEvent}) << "also an empty slot's clear";
    // The first egg changes what the slot holds and the second only how many, hence one post of
    // each kind, in that order.
    slot->Add(MakeItem(egg));
    slot->Add(MakeItem(egg));
    EXPECT_EQ(Heard(), (std::vector<std::string>{InventorySlot::ItemChangedEvent, InventorySlot::CountChangedEvent}));
    // Removing none reports false and posts nothing, so the list read below belongs to the next
    // removal alone.
    EXPECT_FALSE(slot->Remove(0));
    // Asking for three of two takes both and still reports true.
    EXPECT_TRUE(slot->Remove(3));
    EXPECT_EQ(slot->Count(), 0);
    EXPECT_EQ(Heard(), std::vector<std::string>{InventorySlot::ItemChangedEvent}) << "one post for the whole removal";
    EXPECT_EQ((*slot)[0], nullptr) << "a position outside the items gives none";
    EXPECT_GT(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(InventoryTest, ItemsNeverNameASlotThatIsGone) {
    ItemTemplate* egg = Kind("Egg", 5, "Item.Food.Egg");
    Inventory bag(3);
    Item* kept = MakeItem(egg, "Kept");
    Item* dropped = MakeItem(egg, "Dropped");
    bag.GetSlot(0)->Add(kept);
    bag.GetSlot(2)->Add(dropped);
    EXPECT_FALSE(dropped->GetGameObject()->ActiveSelf()) << "a slotted item is hidden";

    // Going from 3 to 1 cuts slots off the end, so slot 0 keeps its egg and slot 2 has to release
    // its own.
    bag.ResizeSlots(1);
    EXPECT_EQ(bag.SlotCount(), 1);
    EXPECT_TRUE(kept->IsSlotted());
    EXPECT_FALSE(dropped->IsSlotted()) << "the items of a dropped slot leave it";
    // Growing again gives slot 2 back with the right index but without its former item.
    bag.ResizeSlots(3);
    EXPECT_EQ(bag.GetSlot(2)->Count(), 0);
    EXPECT_EQ(bag.GetSlot(2)->Index(), 2);

    // A destroyed item is no longer listed.
    Object::DestroyImmediate(kept->GetGameObject());
    EXPECT_EQ(bag.GetSlot(0)->Count(), 0);
    // With the destroyed egg gone from the list, slot 0 is the first open slot again.
    EXPECT_EQ(bag.PlaceInFirstOpenSlot(MakeItem(egg), true), 0);
}

} // namespace
