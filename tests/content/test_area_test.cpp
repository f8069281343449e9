#include "content/test_area.h"

#include "tests/content/farm_world.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Veltra::Base2DActor;

class TestAreaTest : public Farmyard::Testing::FarmWorld {};

// With the mouse alone, as in the window: the apple dropped over the crate falls into it, and
// the crate carried onto the table takes the apple along and stays there.
TEST_F(TestAreaTest, TheMouseStacksAppleCrateAndTable) {
    ASSERT_TRUE(InFarm());
    Base2DActor* apple = Find("Apple");
    Base2DActor* crate = Find("Crate");
    Base2DActor* table = Find("Table");
    ASSERT_EQ(Find("Pear")->HoldingObject(), table);

    Carry(apple, {3, 0});
    EXPECT_EQ(apple->HoldingObject(), crate);
    EXPECT_NEAR(apple->GetTransform()->Position().y, -2, 1e-3f);

    Carry(crate, {-5.8f, 0.5f});
    EXPECT_EQ(crate->HoldingObject(), table);
    EXPECT_EQ(apple->HoldingObject(), crate);
    // On the table top (y -1.65), 0.01 below each of the pear, the apple and the straw hat there
    // already.
    EXPECT_NEAR(crate->GetTransform()->Position().y, -1.68f, 1e-3f);
    EXPECT_NEAR(apple->GetTransform()->Position().y, -0.68f, 1e-3f);
}

} // namespace
