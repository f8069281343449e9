// A vehicle saves its driver, its attachment, the turn of its movable parts and what lies in its
// cargo bin, and brings them back after its own load: found in the area, or made again from
// their own chunks.

#include "actors/vehicles/vehicle.h"
#include "actors/vehicles/vehicle_attachment.h"
#include "actors/vehicles/vehicle_with_holder.h"
#include "core/id/unique_id.h"
#include "engine/assets/object_template.h"
#include "engine/core/object.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "tests/actors/characters/character_world.h"
#include "tests/support/actor_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::CharacterWorld;
using Farmyard::Testing::StepUntil;
using Studio::Brackwell::Hoistel::Components::Hoistel;

// The storage container belongs to the fixture and not to a truck, so a test can save one truck,
// destroy it, build another with the same id through Truck() and load the old chunks into it. The
// tests detach whatever should outlive the old truck first. The loader, the bin template and the
// event are shared by the trucks of a test.
class VehicleStorageTest : public CharacterWorld {
protected:
    // The truck comes last because Truck() reads the loader, the bin template and the event, which
    // therefore have to exist by then.
    VehicleStorageTest() {
        Ground(-20, 20, -3);
        GiveAreaAFactory();
        // The bin the truck makes for itself at its first frame; it takes apples.
        Weak<AreaCollection> areaList = areas;
        // Local copies of the fixture's members, so that the lambda captures the values
        // themselves; naming the members inside it would capture this instead.
        Weak<Base2DActorCollection> draggingList = dragging;
        Weak<Tags::TagQuery> takes = Query("BinTakes", {"Thing.apple"});
        Weak<ActorTemplate> kind = Kind("bin");
        Weak<Studio::Brackwell::Hoistel::Data::HoistelConfig> shared = config;
        bin = ObjectTemplate::Create("Bin", [=](GameObject& root) {
            root.SetLayer(kPlacementLayer);
            root.AddComponent<ID::UniqueID>()->SetID("bin");
            root.AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
            auto* box = root.AddComponent<BoxCollider2D>();
            box->SetSize({1.6f, 0.6f});
            // Half the height, which puts the box from 0 to 0.6 above the bin's origin. The apples
            // are laid at 0.6, on its top edge, and within its width of -0.8 to 0.8.
            box->SetOffset({0, 0.3f});
            // It takes what lands on it itself, not the truck under it.
            auto* draggable = root.AddComponent<Hoistel>();
            draggable->_config = shared;
            draggable->sendPlaceToParent = false;
            auto* actor = root.AddComponent<Draggable2DObject>();
            actor->_areas = areaList;
            actor->_draggingActors = draggingList;
            actor->_template = kind;
            actor->_dropSnapCollider = box;
            actor->_tagQueryForObjectsToPlaceOnToThis = takes;
            actor->WireDragEvents(actor->Draggable());
        });
        objectPlaced = Assets::Create<ObjectGameEvent>("objectPlaced");
        objectPlaced->AddListener([this](Object* const& value, Object*) {
            // Notes each placing by name, with "none" for null, so that a test can tell afterwards
            // that no cargo was ever mounted.
            placedObjects.push_back(value ? value->GetName() : "none");
        });
        farmerCharacter = Character("farmer", {-6, -3, 0});
        // Starts at x 6, away from the truck's front, so that finding it on the truck means the
        // movable part has mounted it.
        loader = Actor("loader", {6, -3, 0}, {0.8f, 0.5f});
        loader->GetGameObject()->AddComponent<ID::UniqueID>()->SetID("loader");
        area->AddActor(loader);
        truck = Truck(true);
        // Time for the truck to make its bin and for the part to mount the loader; the tests count
        // on both from their first line.
        runtime.StepSeconds(0.5);
    }

    // The truck, its loader mounted by its movable part; with or without a cargo bin.
    Vehicle* Truck(bool withBin) {
        Vehicle* made = nullptr;
        {
            // The truck's anchors, queries, bin and movable part are all set while this scope is
            // open. The area is told of the truck only after the scope has closed.
            BuildScope build;
            made = Actor<Vehicle>("truck", {0, -3, 0}, {3, 1.5f});
            made->GetGameObject()->AddComponent<ID::UniqueID>()->SetID("so:truck");
            Transform* root = made->GetTransform();
            // Seat and front hang below this point, while the bed and the arm hang from the root.
            // Turning the truck gives this point an x scale of -1, which moves the front from 1.8
            // to -1.8 and leaves the bin and the arm unmirrored.
            made->_flipPoint = Anchor(root, "Flip", {0, 0, 0});
            made->_driverRoot = Anchor(made->_flipPoint.Get(), "Seat", {-0.5f, 0.8f, 0});
            made->_frontAttachmentRoot = Anchor(made->_flipPoint.Get(), "Front", {1.8f, 0.2f, 0});
            made->_attachmentFrontTag = Tags::Tag::CreateTag("Thing.loader");
            made->_attachmentFilterQuery = Query("TruckTakes", {"Thing.loader"});
            // Without a bin both the place and the template stay unset, and CargoContainer() is
            // then expected to give null.
            if (withBin) {
                made->_cargoContainerRoot = Anchor(root, "Bed", {-0.6f, 1.5f, 0});
                made->_cargoContainerTemplate = bin;
            }
            GameObject* arm = GameObject::Create("Arm", root);
            auto* part = arm->AddComponent<VehicleAttachment>();
            part->_draggableObjectInScene = loader;
            part->_draggableObjectRoot = made->_frontAttachmentRoot;
            // The only part, so its turn is saved under index 0, as "vehicle_attachment_0".
            made->_vehicleAttachments = {part};
        }
        area->AddActor(made);
        // Drops what an earlier truck recorded. The event is connected only after this, so the
        // list holds just the placings of the newest truck.
        placedObjects.clear();
        made->_onObjectPlaced = objectPlaced;
        return made;
    }

    // The same id leads to the same chunk for the whole test, so what Save() writes is what Load()
    // reads, and a test may alter it in between.
    std::shared_ptr<StorageChunk> Chunk(const std::string& id) { return storage->GetChunk("actor:" + id); }

    void Save(std::initializer_list<Base2DActor*> actors) {
        std::vector<Promise<void>> saves;
        for (Base2DActor* actor : actors) saves.push_back(area->SaveActor(Chunk(actor->ID()), actor));
        // The saves are all started before a frame is stepped and then finish together. The wait
        // ends when none is pending; what was written is for the caller to check.
        ASSERT_TRUE(StepUntil(runtime, [&saves] {
            return std::none_of(saves.begin(), saves.end(), [](const Promise<void>& p) { return p.IsPending(); });
        }));
    }

    void Load(Vehicle* vehicle) {
        Promise<Base2DActor*> loaded = area->LoadActor(Chunk(vehicle->ID()), true);
        ASSERT_TRUE(StepUntil(runtime, [&loaded] { return !loaded.IsPending(); }));
        ASSERT_TRUE(loaded.IsResolved());
        // The load has to settle on the truck already in the area with that id, not on a second
        // one.
        EXPECT_EQ(loaded.Value(), vehicle);
        // One more frame for what the truck brings back after its own load.
        runtime.Step();
    }

    // Put in the bin at `local` from the bin's origin.
    void IntoTheBin(Vehicle* vehicle, Base2DActor* apple, Vector3 local) {
        // Used without a null check: the truck needs a bin and must have had the frame in which it
        // makes it.
        Base2DActor* container = vehicle->CargoContainer();
        const Vector3 at = container->GetTransform()->TransformPoint(local);
        apple->GetTransform()->SetPosition(at);
        container->BeginHold(apple, true, true, true);
        runtime.Step();
        ASSERT_EQ(apple->GetTransform()->Parent(), container->GetTransform());
        // Set again after the hold and the frame, so that the place saved is exactly the one asked
        // for, whatever those two did to it.
        apple->GetTransform()->SetLocalPosition(local);
    }

    std::shared_ptr<StorageContainer> storage = std::make_shared<StorageContainer>();
    ObjectTemplate* bin = nullptr;
    Draggable2DCharacter* farmerCharacter = nullptr;
    Draggable2DObject* loader = nullptr;
    Vehicle* truck = nullptr;
    ObjectGameEvent* objectPlaced = nullptr;
    // Emptied in Truck(), so it covers one truck at a time.
    std::vector<std::string> placedObjects;
};

TEST_F(VehicleStorageTest, ATruckComesBackWithItsDriverLoaderPartTurnAndCargoOneOfThemMadeFromItsChunk) {
    // Mounted by the movable part during the constructor's half second; nothing in the test has
    // placed it.
    ASSERT_EQ(truck->HeldAttachment(), loader);
    truck->Place(farmerCharacter);
    Draggable2DObject* first = Held("apple", "apple-1", {-10, -3, 0});
    Draggable2DObject* second = Held("apple", "apple-2", {-12, -3, 0});
    runtime.Step();
    // The order of these two calls matters: the first becomes cargo_child_0 and the second
    // cargo_child_1 in the checks below.
    IntoTheBin(truck, first, {-0.4f, 0.6f, 0});
    IntoTheBin(truck, second, {0.3f, 0.6f, 0});
    // Turns the truck the other way, saved as direction -1. A fresh truck faces the other way, so
    // the load has to bring this back.
    truck->Orientate(false);
    Transform* arm = truck->GetTransform()->Find("Arm");
    // The arm hangs from the root, not from the flip point, so its 30 degrees are not mirrored by
    // the turn above.
    arm->SetRotation(Quaternion::Euler(0, 0, 30));
    Save({truck, farmerCharacter, loader, first, second});

    std::shared_ptr<StorageChunk> saved = Chunk("so:truck");
    EXPECT_EQ(saved->GetInt("direction"), -1);
    EXPECT_EQ(saved->GetString("held_character"), "farmer");
    EXPECT_EQ(saved->GetString("held_attachment"), "loader");
    EXPECT_NEAR(saved->GetFloat("vehicle_attachment_0"), 30, 1e-3f);
    EXPECT_EQ(saved->GetInt("cargo_child_count"), 2);
    EXPECT_EQ(saved->GetString("cargo_child_0"), "apple-1");
    EXPECT_EQ(saved->GetString("cargo_child_1"), "apple-2");
    // The link is kept on the truck's side only, so loading the loader, the driver or an apple by
    // itself does not look for a parent.
    EXPECT_EQ(Chunk("loader")->GetString("parent_draggable"), "") << "the truck mounts it itself";
    EXPECT_EQ(Chunk("farmer")->GetString("parent_draggable"), "");
    EXPECT_EQ(Chunk("apple-1")->GetString("parent_draggable"), "") << "the bin has no id of its own";

    // The next scene: a fresh truck, the farmer and the loader about on the ground, the first
    // apple lying there too; the second one is nowhere and comes from its own chunk.
    truck->Drop(farmerCharacter);
    truck->DropAttachment(loader, true);
    first->Draggable()->SetParent(area->GetTransform());
    // Children go with their parent, which is why the driver, the loader and the first apple were
    // taken off beforehand. The second apple is left in the bin on purpose and destroyed with it,
    // and the next line makes sure of that.
    Object::DestroyImmediate(truck->GetGameObject());
    ASSERT_EQ(area->FindActor("apple-2", true), nullptr);
    runtime.StepSeconds(0.5);
    // Same id as the old truck, so the old chunk is its own. Its part is wired to the same loader,
    // which it may mount before the load names it as the held attachment.
    truck = Truck(true);
    runtime.Step();
    Load(truck);

    EXPECT_EQ(truck->HeldCharacter(), farmerCharacter);
    EXPECT_EQ(farmerCharacter->GetTransform()->Parent(), truck->DriverRoot());
    EXPECT_EQ(truck->HeldAttachment(), loader);
    EXPECT_EQ(loader->GetTransform()->Parent(), truck->FrontAttachmentRoot());
    // The truck faces left by now, so the front lies at about -1.8 and not at the 1.8 it was built
    // with.
    EXPECT_NEAR(At(loader).x, truck->FrontAttachmentRoot()->Position().x, 1e-3f);
    EXPECT_EQ(truck->Direction(), -1);
    EXPECT_EQ(truck->_flipPoint->LocalScale().x, -1);
    EXPECT_NEAR(truck->GetTransform()->Find("Arm")->Rotation().EulerAngles().z, 30, 1e-3f);

    Base2DActor* container = truck->CargoContainer();
    // Looked up by id, because the old pointer, second, went with the first truck.
    Base2DActor* madeAgain = area->FindActor("apple-2", true);
    ASSERT_NE(madeAgain, nullptr);
    // The first apple is compared through its old pointer, which shows that it was found and moved
    // rather than made again. Both are expected at the places they were saved with.
    for (auto [apple, local] : {std::pair{static_cast<Base2DActor*>(first), Vector3{-0.4f, 0.6f, 0}},
                                std::pair{madeAgain, Vector3{0.3f, 0.6f, 0}}}) {
        SCOPED_TRACE(apple->ID());
        EXPECT_EQ(apple->GetTransform()->Parent(), container->GetTransform());
        EXPECT_EQ(apple->HoldingVehicle(), nullptr) << "cargo, not an attachment";
        const Vector3 expected = container->GetTransform()->TransformPoint(local);
        EXPECT_NEAR(At(apple).x, expected.x, 1e-3f);
    }
    for (const std::string& placed : placedObjects) EXPECT_EQ(placed, "loader") << "only the loader is ever mounted";
    EXPECT_EQ(log.Count("failed to find held"), 0);
}

// Cargo is never mounted on the way into its bin, and the count is bounded by the keys saved
// and ignored by a truck without a bin.
TEST_F(VehicleStorageTest, TheCargoCountIsBoundedAndCargoIsNeverRecordedAsTheAttachment) {
    Draggable2DObject* apple = Held("apple", "apple-1", {-10, -3, 0});
    runtime.Step();
    IntoTheBin(truck, apple, {0, 0.6f, 0});
    // Without the loader the saved attachment must be empty; an apple taken for an attachment
    // would show up there.
    truck->DropAttachment(loader, true);
    Save({truck, apple});
    ASSERT_EQ(Chunk("so:truck")->GetString("held_attachment"), "");

    struct Case {
        const char* name;
        bool withBin;
        std::function<void(StorageChunk&)> write;
        bool inTheBin;
    };
    // Each case changes a chunk that counts one apple. A count of 2000000000 has to end after
    // cargo_child_0, the only key there is, and still bring that apple back; -3 brings back
    // nothing.
    const std::vector<Case> cases{
        {"as saved", true, [](StorageChunk&) {}, true},
        {"a huge count with one key", true, [](StorageChunk& c) { c.SetInt("cargo_child_count", 2000000000); }, true},
        {"a negative count", true, [](StorageChunk& c) { c.SetInt("cargo_child_count", -3); }, false},
        {"no bin to fill", false, [](StorageChunk&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<StorageChunk> saved = Chunk("so:truck");
        // The cases write to the same chunk, so the count is put back first. Otherwise the -3
        // would still be there for the truck without a bin, which is expected to leave a count of
        // 1.
        saved->SetInt("cargo_child_count", 1);
        c.write(*saved);
        // Apple and loader are taken off before the truck is destroyed, as they are needed again
        // in the next case.
        apple->Draggable()->SetParent(area->GetTransform());
        truck->DropAttachment(loader, true);
        Object::DestroyImmediate(truck->GetGameObject());
        truck = Truck(c.withBin);
        runtime.Step();
        // Cleared only once the new truck has had its first frame, so the count of messages below
        // covers the load alone.
        log.Clear();
        Load(truck);
        // The chunk names no attachment, so the loader is there because the new truck's part
        // mounted it, and the load must not take it off.
        EXPECT_EQ(truck->HeldAttachment(), loader) << "the movable part's loader, never the apple";
        EXPECT_EQ(apple->HoldingVehicle(), nullptr);
        for (const std::string& placed : placedObjects) EXPECT_NE(placed, apple->GetGameObject()->GetName());
        const Base2DActor* container = truck->CargoContainer();
        // The null check comes first for the truck without a bin, where the apple is expected to
        // stay out.
        EXPECT_EQ(container && apple->GetTransform()->Parent() == container->GetTransform(), c.inTheBin);
        EXPECT_EQ(log.Count("held actor"), 0) << "nothing is looked for past the keys";
        if (!c.withBin) {
            // Saved again without a bin: an earlier count stays as it was.
            Save({truck});
            EXPECT_EQ(Chunk("so:truck")->GetInt("cargo_child_count"), 1);
        }
    }
}

// What lies on a truck's holder names the truck and goes back on the holder at load; a holder
// taken meanwhile leaves it off the truck.
TEST_F(VehicleStorageTest, WhatLayOnTheHolderComesBackOnItUnlessTheHolderIsTaken) {
    VehicleWithHolder* carrier = nullptr;
    {
        BuildScope build;
        // Stands at x 10, apart from the fixture's truck at 0, which stays in the area with an id
        // of its own.
        carrier = Actor<VehicleWithHolder>("carrier", {10, -3, 0}, {3, 1.5f});
        carrier->GetGameObject()->AddComponent<ID::UniqueID>()->SetID("so:carrier");
        carrier->_holderTransform = Anchor(carrier->GetTransform(), "Holder", {-0.5f, 1.2f, 0});
    }
    area->AddActor(carrier);
    Draggable2DObject* trunk = Held("trunk", "trunk-1", {14, -3, 0});
    Draggable2DObject* other = Held("trunk", "trunk-2", {16, -3, 0});
    runtime.Step();
    carrier->BeginHold(trunk, true, true, true);
    runtime.Step();
    ASSERT_EQ(trunk->GetTransform()->Parent(), carrier->HolderTransform());
    Save({carrier, trunk});
    // The other way round from cargo: here the thing held names the truck, so loading the trunk's
    // chunk is enough to put it back.
    EXPECT_EQ(Chunk("trunk-1")->GetString("parent_draggable"), "so:carrier");

    // Lets the trunk go, sets it down at x 14 and loads its chunk alone. Nothing is saved again in
    // here, so the chunk names the carrier in both rounds. A failed ASSERT leaves only this
    // lambda, not the test.
    const auto letGoAndLoad = [&] {
        carrier->EndHold(trunk);
        trunk->Draggable()->SetParent(area->GetTransform());
        trunk->Draggable()->ImmediatelyUpdatePosition({14, -3});
        runtime.Step();
        Promise<Base2DActor*> loaded = area->LoadActor(Chunk("trunk-1"), true);
        ASSERT_TRUE(StepUntil(runtime, [&loaded] { return !loaded.IsPending(); }));
        runtime.Step();
    };
    letGoAndLoad();
    EXPECT_EQ(trunk->GetTransform()->Parent(), carrier->HolderTransform());
    EXPECT_EQ(trunk->HoldingObject(), carrier);

    // The holder is given to the other trunk before the second round, so the load finds it taken
    // although the chunk still names this truck.
    carrier->BeginHold(other, true, true, true);
    letGoAndLoad();
    EXPECT_NE(trunk->GetTransform()->Parent(), carrier->HolderTransform());
    EXPECT_EQ(other->GetTransform()->Parent(), carrier->HolderTransform()) << "the one on it stays";
}

} // namespace
