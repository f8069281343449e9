// Loading fields and planted objects as an area loads them, side by side with their crops.

#include "items/farming/field.h"
#include "items/farming/planted_2d_object.h"

#include "actors/draggable_2d_object.h"
#include "actors/draggable_2d_object_spawner.h"
#include "engine/core/log.h"
#include "flow/areas/area_collection.h"
#include "flow/save/storage_container.h"
#include "tests/support/actor_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::ActorWorld;

// Holds an area with its collection, one shared template and a storage container, so that a test
// can place actors under chosen ids and then load chunks that refer to those ids.
class PlantedLoadTest : public ::testing::Test {
protected:
    PlantedLoadTest() {
        world.area->_collection = areas;
        areas->Add(world.area); // set after the area was enabled
        runtime.Step();
    }
    // The id, the template and the areas are set while the BuildScope is open. It closes before
    // AddActor, so the area is handed an actor whose fields are complete.
    template <typename T> T* Make(const char* id, Transform* parent = nullptr) {
        T* actor = nullptr;
        {
            BuildScope building;
            GameObject* object = GameObject::Create(id, parent);
            object->AddComponent<ID::UniqueID>()->SetID(id);
            actor = object->AddComponent<T>();
            actor->_template = kind;
            actor->_areas = areas;
        }
        world.area->AddActor(actor);
        return actor;
    }
    // Each spawner sits on a child object of the plant, so what is parented to a spawner rests on
    // the plant. Their number limits how many crops a load can place.
    Planted2DObject* Plant(int spawners) {
        auto* plant = Make<Planted2DObject>("plant");
        for (int i = 0; i < spawners; ++i) {
            GameObject* spot = GameObject::Create("Spot", plant->GetTransform());
            plant->_cropSpawners.emplace_back(spot->AddComponent<Draggable2DObjectSpawner>());
        }
        return plant;
    }
    // Writes the list as a plant saves it: {"a", "b"} becomes a count of 2 with "a" under
    // spawned_crop_0 and "b" under spawned_crop_1.
    std::shared_ptr<StorageChunk> Crops(const std::vector<std::string>& ids) {
        std::shared_ptr<StorageChunk> chunk = storage.GetChunk("actor:plant");
        chunk->SetInt("spawned_crop_count", static_cast<int>(ids.size()));
        for (std::size_t i = 0; i < ids.size(); ++i) chunk->SetString("spawned_crop_" + std::to_string(i), ids[i]);
        return chunk;
    }

    // The runtime has to stay first: the members below create assets and objects while they are
    // initialised, and they are destroyed before it.
    Runtime runtime;
    LogCapture log;
    ActorWorld world = ActorWorld::Build();
    AreaCollection* areas = Assets::Create<AreaCollection>("Areas");
    ActorTemplate* kind = Assets::Create<ActorTemplate>("Kind");
    StorageContainer storage;
};

TEST_F(PlantedLoadTest, AFieldWithoutAStateMachineStillFindsItsPlantedObject) {
    auto* field = Make<Field>("field");
    Planted2DObject* plant = Plant(0);
    std::shared_ptr<StorageChunk> chunk = storage.GetChunk("actor:field");
    // The link is saved as an id, so the plant has to be in the area before the field is loaded.
    chunk->SetString("planted_actor", "plant");
    Promise<void> loaded = field->Load(chunk, world.area, {});
    // Load answers with a promise, and frames must run until it is settled.
    Farmyard::Testing::StepUntil(runtime, [&] { return !loaded.IsPending(); });
    EXPECT_TRUE(loaded.IsResolved());
    EXPECT_EQ(field->PlantedActor(), plant);
}

TEST_F(PlantedLoadTest, ACropThatHeldItselfAgainFirstIsKept) {
    Planted2DObject* plant = Plant(2);
    // The crop is a child of the first spawner and already held, just as it is when its own load
    // finishes before the plant's.
    auto* crop = Make<Draggable2DObject>("carrot", plant->CropSpawners()[0]->GetTransform());
    plant->BeginHold(crop, true, false, false); // its own load came first
    // A weak reference turns empty when the crop is destroyed, so the check below never touches a
    // dead object.
    Weak<Draggable2DObject> kept = crop;
    Promise<void> loaded = plant->Load(Crops({"carrot"}), world.area, {});
    Farmyard::Testing::StepUntil(runtime, [&] { return !loaded.IsPending(); });
    ASSERT_TRUE(kept) << "destroyed as a stranger on its spawner";
    // The count stays at 1: naming the held crop in the chunk must not add it a second time.
    EXPECT_EQ(plant->SpawnedCropCount(), 1);
    EXPECT_EQ(plant->GetSpawnedActor(0), crop);
}

// Three crops meet one spawner, so two are left over and each is reported once. None may be
// destroyed, and the load still resolves.
TEST_F(PlantedLoadTest, CropsBeyondTheSpawnersStayWhereTheirOwnLoadPutsThem) {
    Planted2DObject* plant = Plant(1);
    Weak<Base2DActor> a = Make<Draggable2DObject>("a"), b = Make<Draggable2DObject>("b"), c = Make<Draggable2DObject>("c");
    // A position away from the origin shows whether the load moved a crop it had no place for.
    c->GetTransform()->SetPosition({4, 0, 0});
    Promise<void> loaded = plant->Load(Crops({"a", "b", "c"}), world.area, {});
    Farmyard::Testing::StepUntil(runtime, [&] { return !loaded.IsPending(); });
    EXPECT_TRUE(loaded.IsResolved());
    EXPECT_TRUE(a && b && c);
    EXPECT_EQ(c->GetTransform()->Position().x, 4);
    EXPECT_EQ(log.Count("has no spawner for crop"), 2);
}

// A damaged slot that names the plant itself, or a crop resting on it, as the plant's parent:
// the plant stays where it is.
TEST_F(PlantedLoadTest, AParentThatIsThePlantOrRestsOnItIsRefused) {
    Planted2DObject* plant = Plant(1);
    Make<Draggable2DObject>("carrot", plant->CropSpawners()[0]->GetTransform());
    Transform* before = plant->GetTransform()->Parent();
    // Either parent would close a loop in the transform tree: the plant under itself, or under a
    // carrot that hangs below the plant's own spawner. The list of crops is left empty so that the
    // parent is all the load has to deal with.
    for (const char* parent : {"plant", "carrot"}) {
        std::shared_ptr<StorageChunk> chunk = Crops({});
        chunk->SetString("parent_draggable", parent);
        Promise<void> loaded = plant->Load(chunk, world.area, {});
        Farmyard::Testing::StepUntil(runtime, [&] { return !loaded.IsPending(); });
        EXPECT_TRUE(loaded.IsResolved()) << parent;
        EXPECT_EQ(plant->GetTransform()->Parent(), before) << parent;
    }
    // One refusal for each of the two names.
    EXPECT_EQ(log.Count("it is the object itself or rests on it"), 2);
}

TEST_F(PlantedLoadTest, TheLastCropTakenEmptiesTheField) {
    auto* field = Make<Field>("field");
    Planted2DObject* plant = nullptr;
    {
        BuildScope building;
        // Built by hand instead of through Make, which would also add it to the area; here it is a
        // child of the field and is linked by SetPlantedActor.
        GameObject* object = GameObject::Create("plant", field->GetTransform());
        object->AddComponent<ID::UniqueID>()->SetID("plant");
        plant = object->AddComponent<Planted2DObject>();
        plant->_template = kind;
        plant->_areas = areas;
    }
    field->SetPlantedActor(plant);
    auto* first = Make<Draggable2DObject>("first");
    auto* second = Make<Draggable2DObject>("second");
    plant->BeginHold(first, true, false, false);
    plant->BeginHold(second, true, false, false);
    Weak<Planted2DObject> alive = plant;
    plant->EndHold(first);
    // One crop is still held, so the field keeps its plant.
    EXPECT_EQ(field->PlantedActor(), plant);
    plant->EndHold(second);
    // The field lets go within EndHold itself, while the plant object is checked for only after
    // the next frame.
    EXPECT_EQ(field->PlantedActor(), nullptr);
    runtime.Step();
    EXPECT_FALSE(alive);
}

} // namespace
