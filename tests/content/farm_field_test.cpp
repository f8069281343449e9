// The farm's carrot field: the plant ripens into two carrots on its spots, a hand takes them, the
// last one taken empties the field, and a session's slot brings the field, the carrot left on the
// plant and the one carried off back in the next run.

#include "tests/content/farm_world.h"

#include "actors/actor_template.h"
#include "actors/draggable_2d_object.h"
#include "actors/draggable_2d_object_spawner.h"
#include "actors/states/actor_state_machine.h"
#include "core/state_machines/state.h"
#include "engine/render/camera.h"
#include "flow/save/save_on_quit.h"
#include "flow/save/slot_file.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "items/farming/field.h"
#include "items/farming/planted_2d_object.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::FarmWorld;

// The camera's x once the view was dragged 400 pixels left: the field in sight.
constexpr float kFieldViewX = 400.0f / 72;
// The growing test steps the game this long plus half a second before it expects ripe carrots.
constexpr float kGrowSeconds = 5;
// Where a carrot taken off the plant is let go, on the ground left of the field.
constexpr Vector2 kDropAt{9, -2.6f};

// Gives an empty string for a null actor, one without a state machine or one with no current
// state, so a comparison with a state name fails instead of crashing.
std::string StateOf(const Actor* actor) {
    const ActorStateMachine* machine = actor ? actor->StateMachine() : nullptr;
    const StateMachines::State* current = machine ? machine->CurrentState() : nullptr;
    return current ? current->ID() : std::string();
}

class FarmFieldTest : public FarmWorld {
protected:
    // Moves the camera straight to the field instead of dragging the view, changing x only. The
    // check is an EXPECT because a constructor can't use gtest's ASSERT macros.
    FarmFieldTest() {
        EXPECT_TRUE(InFarm());
        Transform* camera = Camera::Main()->GetTransform();
        const Vector3 at = camera->Position();
        camera->SetPosition({kFieldViewX, at.y, at.z});
    }
    // Converts through the live camera, so it stays right after the constructor has moved the
    // view.
    static Vector2 OnScreen(Vector2 world) {
        const Vector3 at = Camera::Main()->WorldToScreenPoint({world.x, world.y, 0});
        return {at.x, at.y};
    }
    // The mouse carries `actor` by its centre to `to` over half a second, with the camera where it is.
    void CarryInView(Base2DActor* actor, Vector2 to) {
        // The centre is read once, before the press: the path must start from where the thing lay,
        // not from where it has been carried to.
        const Vector2 from = actor->Center();
        InputInjector::MouseMove(OnScreen(from));
        runtime.Step();
        InputInjector::MouseDown(0, OnScreen(from));
        runtime.Step();
        // Thirty moves with one step each; the last has i / 30 = 1, so the pointer is exactly at
        // `to` before the button is released.
        for (int i = 1; i <= 30; ++i) {
            InputInjector::MouseMove(OnScreen(Vector2::Lerp(from, to, i / 30.0f)));
            runtime.Step();
        }
        InputInjector::MouseUp(0, OnScreen(to));
        // Leaves time for the thing to drop and settle before the caller looks at it.
        runtime.StepSeconds(1.5);
    }
};

TEST_F(FarmFieldTest, CarrotsRipenOnTheirSpotsAndTheLastOneTakenEmptiesTheField) {
    auto* field = Find<Field>("Field");
    // Held weakly because the plant is destroyed during the test, and the handle turning false is
    // what shows it.
    Weak<Planted2DObject> plant = Find<Planted2DObject>("Carrots");
    ASSERT_EQ(field->PlantedActor(), plant.Get());
    EXPECT_EQ(plant->SpawnedCropCount(), 0);
    runtime.StepSeconds(kGrowSeconds + 0.5);
    EXPECT_EQ(StateOf(plant.Get()), "carrots.ripe");
    ASSERT_EQ(plant->SpawnedCropCount(), 2);
    // Both carrots are taken from the plant now, since its count drops as they are carried off and
    // the plant itself is gone at the end.
    Weak<Base2DActor> carrots[2] = {plant->GetSpawnedActor(0), plant->GetSpawnedActor(1)};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(carrots[i]->GetTransform()->Parent(), plant->CropSpawners()[static_cast<std::size_t>(i)]->GetTransform());
        // The cast gives the plant's pointer the interface type, so that both sides are compared
        // as the same kind of pointer.
        EXPECT_EQ(carrots[i]->HoldingObject(), static_cast<IHoldObject*>(plant.Get()));
        EXPECT_EQ(carrots[i]->Template()->InventoryID().Value(), "carrot");
    }

    CarryInView(carrots[0].Get(), kDropAt);
    EXPECT_EQ(plant->SpawnedCropCount(), 1);
    EXPECT_NEAR(carrots[0]->GetTransform()->Position().x, kDropAt.x, 0.05f);
    EXPECT_EQ(StateOf(field), "field.planted");
    // Let go 0.8 units left of the first carrot, at x 8.2, so the two don't share a spot.
    CarryInView(carrots[1].Get(), {kDropAt.x - 0.8f, kDropAt.y});
    EXPECT_EQ(field->PlantedActor(), nullptr);
    EXPECT_EQ(StateOf(field), "field.empty");
    EXPECT_FALSE(plant) << "the emptied plant goes";
    // The carrots were children of the plant's spawners, yet they must outlive it once carried
    // off.
    EXPECT_TRUE(carrots[0] && carrots[1]);
}

// Does the camera's conversion by hand, as the session text is written before a camera exists: 72
// pixels to a unit, with kFieldViewX at pixel 640. For example kDropAt (9, -2.6) becomes (888,
// 280.8).
Vector2 SessionScreen(Vector2 world) { return {640 + 72 * (world.x - kFieldViewX), 468 + 72 * world.y}; }

// To the farm, the carrots' growing, the view dragged to the field, the left carrot carried off.
std::string Session() {
    std::string text = std::string(Farmyard::Testing::kSessionToTheFarm) + "1050 touch 0 began 1000 600\n";
    // From x 993.3 at frame 1051 to 600 at frame 1110. These 400 pixels at 72 to a unit bring the
    // view to kFieldViewX, which SessionScreen counts on for the touches that follow.
    for (int i = 1; i <= 60; ++i) text += std::to_string(1050 + i) + " touch 0 moved " + std::to_string(1000 - 400.0f * i / 60) + " 600\n";
    text += "1120 touch 0 ended 600 600\n";
    const Vector2 from = SessionScreen({10.9f, -2.62f}), to = SessionScreen(kDropAt);
    // Appends one line to the session, so calls must come in rising frame order.
    const auto touch = [&text](int frame, const char* phase, Vector2 at) {
        text += std::to_string(frame) + " touch 0 " + phase + " " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
    };
    touch(1150, "began", from);
    for (int i = 1; i <= 30; ++i) touch(1150 + i, "moved", Vector2::Lerp(from, to, i / 30.0f));
    touch(1190, "ended", to);
    return text;
}

RuntimeSettings On(const Farmyard::Testing::TempFolder& data) {
    RuntimeSettings settings;
    settings.dataPath = data.Path().string();
    return settings;
}

// `kept` is the bare actor ID as the plant stores it, while `carried` is a chunk ID that begins
// with "actor:". A crop count of -1 means not read, as distinct from a saved 0.
struct SavedField {
    std::string plantedActor, kept, carried;
    int cropCount = -1;
    std::string keptParent, carriedParent;
    float carriedX = 0;
};

SavedField ReadField(const Farmyard::Testing::TempFolder& data) {
    StorageContainer slot;
    SavedField saved;
    EXPECT_EQ(SlotFile::Read(slot, data.PathOf("slot0.dat")), SlotFile::ReadResult::Loaded);
    saved.plantedActor = slot.GetChunk("actor:so:farm.field")->GetString("planted_actor");
    std::shared_ptr<StorageChunk> plant = slot.GetChunk("actor:so:farm.carrots");
    saved.cropCount = plant->GetInt("spawned_crop_count");
    saved.kept = plant->GetString("spawned_crop_0");
    saved.keptParent = slot.GetChunk("actor:" + saved.kept)->GetString("parent_draggable");
    // The plant no longer refers to the carrot carried off, so it is looked for among all chunks
    // by its factory key. The kept carrot has the same key and is skipped by ID.
    for (int i = 0; i < slot.ChunkCount(); ++i) {
        std::shared_ptr<StorageChunk> chunk = slot.GetChunk(i);
        if (!chunk->HasKey("factory_key") || chunk->GetString("factory_key") != "actors/farm.carrot") continue;
        if (chunk->ID() == "actor:" + saved.kept) continue;
        saved.carried = chunk->ID();
        saved.carriedParent = chunk->GetString("parent_draggable");
        // Positions are saved per area, and "last_area" names the chunk that holds the current
        // one.
        saved.carriedX = chunk->GetChunk(chunk->GetString("last_area"))->GetChunk("position")->GetFloat("x");
    }
    return saved;
}

TEST(FarmFieldSessionTest, TheNextRunFindsTheFieldPlantedTheCropOnItsPlantAndTheOneCarriedOff) {
    Farmyard::Testing::TempFolder data("farm_field");
    {
        Farmyard::Testing::SessionRun run(Session(), data);
        // The carrot is let go at frame 1190, which leaves 160 frames for it to come to rest
        // before the save.
        run.runtime.StepFrames(1350);
        run.QuitAndSave();
        EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0);
    }
    SavedField saved = ReadField(data);
    EXPECT_EQ(saved.plantedActor, "so:farm.carrots");
    EXPECT_EQ(saved.cropCount, 1);
    EXPECT_EQ(saved.keptParent, "so:farm.carrots");
    ASSERT_FALSE(saved.carried.empty()) << "the carrot carried off is saved";
    EXPECT_EQ(saved.carriedParent, "");
    EXPECT_NEAR(saved.carriedX, kDropAt.x, 0.05f);

    {
        // The first run's scope has closed, so this runtime starts from the slot file alone.
        Runtime next(On(data));
        LogCapture log;
        Farmyard::Content::RegisterAll();
        Scenes::Load(0);
        ASSERT_TRUE(Farmyard::Testing::StartAndGoToTheFarm(next));
        next.StepSeconds(1.5);
        auto* field = GameObject::Find("Field")->GetComponent<Field>();
        Planted2DObject* plant = field->PlantedActor();
        ASSERT_NE(plant, nullptr);
        EXPECT_EQ(StateOf(field), "field.planted");
        EXPECT_EQ(StateOf(plant), "carrots.ripe");
        ASSERT_EQ(plant->SpawnedCropCount(), 1) << "nothing grew again";
        EXPECT_EQ(plant->GetSpawnedActor(0)->ID(), saved.kept);
        // Counting shows both a carrot lost in loading and one made twice; exactly the kept and
        // the carried one may be there.
        int carrots = 0;
        for (Base2DActor* actor : FindObjectsOfType<Base2DActor>())
            // The carrot by the truck is not the field's.
            if (actor->Template() && actor->Template()->displayName == "Carrot" && actor->GetGameObject()->GetName() != "TruckCarrot") {
                ++carrots;
                // The prefix is added because `carried` is a chunk ID.
                if ("actor:" + actor->ID() == saved.carried) {
                    EXPECT_NEAR(actor->GetTransform()->Position().x, kDropAt.x, 0.05f);
                }
            }
        EXPECT_EQ(carrots, 2);
        // Saves again from the loaded farm, so the comparison below shows that loading and saving
        // keep the same plant and the same carrot IDs.
        SaveOnQuit::QuitAndFinishSaving(next);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    }
    const SavedField again = ReadField(data);
    EXPECT_EQ(again.plantedActor, saved.plantedActor);
    EXPECT_EQ(again.kept, saved.kept);
    EXPECT_EQ(again.carried, saved.carried);
}

} // namespace
