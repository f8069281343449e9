// The character-selection scene, reached by C on the map: every unlocked accessory hangs on a
// stand of its own, the stands in rows; a second visit finds them again instead of making more.
#include "actors/accessories/accessory.h"
#include "actors/accessories/accessory_holder.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Engine;
using namespace Veltra;

// Play, then C on the map; Escape back to the map and C again.
constexpr const char* kSession = "370 touch 0 began 640 400\n372 touch 0 ended 640 400\n"
                                 "480 key C down\n482 key C up\n"
                                 "700 key Escape down\n702 key Escape up\n"
                                 "900 key C down\n902 key C up\n";

// Each accessory's stand, named after it, holding it; the stands where the rows put them.
void ExpectHungInRows(const char* visit) {
    SCOPED_TRACE(visit);
    struct Hung {
        const char* stand;
        const char* accessory;
        float x, y;
    };
    int stands = 0;
    for (AccessoryHolder* holder : FindObjectsOfType<AccessoryHolder>()) {
        ++stands;
        ASSERT_NE(holder->GetHeldAccessory(), nullptr) << holder->ID();
    }
    EXPECT_EQ(stands, 3);
    for (const Hung& hung : {Hung{"SpawnedAccessoryHolders.StrawHat", "accessory.straw_hat", -4.75f, -1.4f},
                             Hung{"SpawnedAccessoryHolders.Cap", "accessory.cap", 4.75f, -1.4f},
                             Hung{"SpawnedAccessoryHolders.Crown", "accessory.crown", -4.75f, 3.1f}}) {
        AccessoryHolder* found = nullptr;
        for (AccessoryHolder* holder : FindObjectsOfType<AccessoryHolder>())
            if (holder->ID() == hung.stand) found = holder;
        ASSERT_NE(found, nullptr) << hung.stand;
        EXPECT_EQ(found->GetHeldAccessory()->ID(), hung.accessory);
        EXPECT_NEAR(found->GetTransform()->Position().x, hung.x, 1e-3f) << hung.stand;
        EXPECT_NEAR(found->GetTransform()->Position().y, hung.y, 1e-3f) << hung.stand;
    }
    for (Accessory* accessory : FindObjectsOfType<Accessory>())
        EXPECT_NE(accessory->ID(), "accessory.red_cap") << "it is locked";
}

TEST(CharacterSelectTest, UnlockedAccessoriesHangInRowsAndASecondVisitFindsThem) {
    Farmyard::Testing::TempFolder data("character_select");
    Farmyard::Testing::SessionRun run(kSession, data);
    run.runtime.StepFrames(680);
    ASSERT_TRUE(GameObject::Find("CharacterSelect")) << run.LogText();
    ExpectHungInRows("first visit");
    EXPECT_EQ(run.log.Count("[AccessorySpawner] Done loading actor"), 3);

    run.runtime.StepFrames(420);
    ASSERT_TRUE(GameObject::Find("CharacterSelect")) << run.LogText();
    ExpectHungInRows("second visit");
    EXPECT_EQ(run.log.Count("[AccessorySpawner] Done loading actor"), 3) << "nothing made again";
    EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0) << run.LogText();
    EXPECT_EQ(run.log.Count("without a DropSnapCollider"), 0);
}

} // namespace
