// The drive scene's area makes the vehicle the child chose last, else the last unlocked one,
// stationary under its spawn point; its layers scroll and wrap round; the drive animator bobs
// over the landscape as the ground's texture scrolls.

#include "actors/vehicles/drive_vehicle_area.h"

#include "actors/drag/hoistel.h"
#include "actors/factories/addressable_actor_factory.h"
#include "actors/vehicles/vehicle.h"
#include "actors/vehicles/vehicle_data_library.h"
#include "actors/vehicles/vehicle_drive_animator.h"
#include "core/id/unique_id.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_offset.h"
#include "flow/save/save_manager.h"
#include "flow/save/storage_container.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Studio::Brackwell::Hoistel::Components::Hoistel;

// The dot splits the key into a storage chunk and an entry in it: the cases below write string
// "last" into chunk "VehicleSelection". "Unlocks.v3" splits likewise into chunk "Unlocks" and
// entry "v3".
constexpr const char* kSelectionKey = "VehicleSelection.last";

// Five vehicles v0 .. v4, each locked behind "Unlocks.v<i>", made from templates of their names.
class DriveVehicleAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        library = Assets::Create<VehicleDataLibrary>("Vehicles");
        for (int i = 0; i < 5; ++i) {
            // One id names the data, the template and the end of its location, so the name of the
            // made object tells which library entry was chosen.
            const std::string id = "v" + std::to_string(i);
            auto* data = Assets::Create<VehicleData>(id);
            data->id = id;
            data->templateAssetsLocation = "vehicles/" + id;
            data->isLocked = true;
            data->unlockKey = TextReference::Fixed("Unlocks." + id);
            library->vehicles.emplace_back(data);
            AddressableActorFactory::RegisterTemplate(data->templateAssetsLocation,
                                                      ObjectTemplate::Create(id, [](GameObject& root) {
                                                          root.AddComponent<ID::UniqueID>()->randomizeOnAwake = true;
                                                          root.AddComponent<Hoistel>();
                                                          root.AddComponent<Vehicle>();
                                                      }));
        }
        // The scope stays open to the end of SetUp, so the area's fields, set after the component
        // is added, are all filled in while it is still open. Keep new wiring inside it.
        BuildScope building;
        saveManager = GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        // Storage() follows the active slot without a null check, so a slot has to be chosen
        // before a test touches the save data.
        saveManager->SetActiveSlot(0);
        factory = GameObject::Create("Factory")->AddComponent<AddressableActorFactory>();
        spawnPoint = GameObject::Create("SpawnPoint")->GetTransform();
        // Away from the origin, so that a vehicle left at the world's origin fails the position
        // check.
        spawnPoint->SetPosition({2, -3, 0});
        area = GameObject::Create("Drive")->AddComponent<DriveVehicleArea>();
        area->_vehicleSpawnPoint = spawnPoint;
        area->_lastSelectedVehicleKey = std::string(kSelectionKey);
        area->_vehicleLibrary = library;
        area->_addressableActorFactory = factory;
    }

    StorageContainer& Storage() const { return *saveManager->ActiveSlot()->Storage(); }

    // The load-finished step and the frames the factory takes.
    void LoadFinished() {
        area->OnAreaLoadFinished();
        // Cases that expect no vehicle wait the same three frames, so their null is not just a
        // result read too early.
        runtime.StepFrames(3);
    }

    // Declared first, so it is constructed before the members below and destroyed after them. The
    // raw pointers own nothing and stay null until SetUp fills them.
    Runtime runtime;
    LogCapture log;
    VehicleDataLibrary* library = nullptr;
    SaveManager* saveManager = nullptr;
    AddressableActorFactory* factory = nullptr;
    Transform* spawnPoint = nullptr;
    DriveVehicleArea* area = nullptr;
};

TEST_F(DriveVehicleAreaTest, MakesTheRememberedOrTheLastUnlockedVehicle) {
    struct Case {
        const char* name;
        // No value writes no entry at all, while an empty string writes an empty entry; both are
        // expected to fall back to the unlock flags and to log the warning.
        std::optional<std::string> remembered;
        std::set<int> unlocked;
        bool emptyLibrary;
        const char* made; // the template's name, none for no vehicle
    };
    // "Last unlocked" goes by library order: flags 0 and 3 give v3 despite the gap between them,
    // and with no flag set the first entry, v0, is made. A remembered id skips the lock check,
    // must match in case, and has no fallback when it matches nothing.
    const std::vector<Case> cases = {
        {"nothing remembered, two of five unlocked", std::nullopt, {0, 1}, false, "v1"},
        {"nothing remembered, none unlocked", std::nullopt, {}, false, "v0"},
        {"an empty id remembered counts as none", std::string(), {0, 3}, false, "v3"},
        {"the remembered one, though locked", std::string("v4"), {0}, false, "v4"},
        {"an id known only in other letters", std::string("V4"), {0}, false, nullptr},
        {"an empty library", std::nullopt, {}, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one container. Without this the flags for v0 and v1 from the first case
        // would make the second one produce v1 instead of v0.
        Storage().ClearChunks();
        // The third case logs the warning and the fourth expects none, so old lines must go.
        log.Clear();
        if (c.remembered) Storage().GetChunk("VehicleSelection")->SetString("last", *c.remembered);
        for (const int i : c.unlocked) Storage().GetChunk("Unlocks")->SetBool("v" + std::to_string(i), true);
        // A copy of the list, taken before it may be cleared and put back only after the load and
        // its frames, so that the list is empty throughout the load and the next case has five
        // entries again.
        const std::vector<Weak<VehicleData>> all = library->vehicles;
        if (c.emptyLibrary) library->vehicles.clear();

        LoadFinished();
        library->vehicles = all;

        Veltra::Vehicle* vehicle = area->Vehicle();
        // The warning is about the save data, not about the outcome: "V4" makes no vehicle, yet an
        // id was found, so no warning is expected there.
        EXPECT_EQ(!c.remembered || c.remembered->empty(),
                  log.Contains("[DriveVehicleArea] failed to find selected vehicle in game save data.", LogLevel::Warning));
        if (!c.made) {
            EXPECT_EQ(vehicle, nullptr);
            // This count relies on the successful cases destroying their vehicle at the end of the
            // loop body.
            EXPECT_EQ(spawnPoint->ChildCount(), 0);
            continue;
        }
        ASSERT_NE(vehicle, nullptr);
        EXPECT_EQ(vehicle->GetGameObject()->GetName(), std::string(c.made) + "(Clone)");
        EXPECT_EQ(vehicle->GetTransform()->Parent(), spawnPoint);
        EXPECT_EQ(vehicle->GetTransform()->Position(), spawnPoint->Position());
        EXPECT_TRUE(vehicle->Draggable()->isStationery);
        EXPECT_FALSE(vehicle->Draggable()->IsInSelection());
        Object::DestroyImmediate(vehicle->GetGameObject());
    }
}

TEST_F(DriveVehicleAreaTest, LayersScrollAndWrapRoundBeforeTheStep) {
    const auto layer = [](float x, float limit, float multiplier) {
        Transform* transform = GameObject::Create("Layer")->GetTransform();
        // Height 1 and depth 5 are not zero, so a scroll that resets either of them is caught
        // below.
        transform->SetLocalPosition({x, 1, 5});
        ParallaxingBackground background;
        background.BackgroundTransform = transform;
        background.LocalXValueLimit = limit;
        background.ScrollSpeedMultiplier = multiplier;
        return background;
    };
    // With a scroll of -0.25 the first layer, at 10.5 and past its limit of 10, wraps to -10 and
    // then moves by -0.25 * 2 to -10.5. The second wraps from -10.5 to 10 and ends at 9.5. The
    // third is within its limit and goes from 3 to 2. Stepping before wrapping would leave the
    // first at 10.
    area->_parallaxBackgrounds = {layer(10.5f, 10, 2), layer(-10.5f, 10, 2), layer(3, 10, 4), layer(0, 10, 1)};
    // The fourth entry stays in the list with its transform destroyed; scrolling has to get past
    // it, and the loop below stops at three so as not to read it.
    Object::DestroyImmediate(area->_parallaxBackgrounds[3].BackgroundTransform->GetGameObject());

    area->ScrollParallaxingBackgrounds(-0.25f);
    const std::vector<float> expected = {-10.5f, 9.5f, 2};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(area->_parallaxBackgrounds[i].BackgroundTransform->LocalPosition().x, expected[i]);
        EXPECT_EQ(area->_parallaxBackgrounds[i].BackgroundTransform->LocalPosition().y, 1);
        EXPECT_EQ(area->_parallaxBackgrounds[i].BackgroundTransform->LocalPosition().z, 5);
    }
}

TEST(VehicleDriveAnimatorTest, RisesAlongTheCurveAtTheFractionOfTheScrolledTexture) {
    Runtime runtime;
    auto* ground = GameObject::Create("Ground")->AddComponent<SpriteRenderer>();
    GameObject* tractor = GameObject::Create("Tractor");
    tractor->GetTransform()->SetPosition({1, -3, 2});
    auto* animator = tractor->AddComponent<VehicleDriveAnimator>();
    // A straight line from (0, 0) to (1, 2), so the rise is twice the fraction of the offset.
    animator->_landscapeAnimationCurve = AnimationCurve::Linear(0, 0, 1, 2);
    runtime.Step();
    EXPECT_EQ(tractor->GetTransform()->Position(), Vector3(1, -3, 2)) << "no surface: it stays";

    animator->_driveSurface = ground;
    // Sign and whole part are dropped: -3.25 gives 0.25, a rise of 0.5 and a height of -2.5.
    // Rounding down instead would give 0.75 and a height of -1.5. The y offset of 0.7 must have no
    // effect.
    SetTextureOffset(*ground->GetMaterial(), "_MainTex", {-3.25f, 0.7f});
    runtime.Step();
    EXPECT_EQ(tractor->GetTransform()->Position(), Vector3(1, -2.5f, 2)) << "the curve at 0.25";
    // 2.75 gives 0.75 and a rise of 1.5, from -3 to -1.5; added to the last height of -2.5 it
    // would come to -1.
    SetTextureOffset(*ground->GetMaterial(), "_MainTex", {2.75f, 0});
    runtime.Step();
    EXPECT_EQ(tractor->GetTransform()->Position(), Vector3(1, -1.5f, 2)) << "from where it started, not from the last";
}

} // namespace
