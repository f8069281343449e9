/*
 * Fills a tray with vehicles and attachments and checks what goes into it, what stays out in the
 * area and what a save keeps. The fixture wires the tray to a small vehicle library, one
 * attachment kind and a factory that builds from registered templates. Tests drive the tray
 * through Fill, Save, AddActorIntoTray, RemoveActorFromTray and OnReleased. Storage chunks named
 * "actor:" plus the actor's ID carry state from one visit to the next, so a test writes or reads
 * them around a call of Fill or Save.
 */
#include "tests/ui/selection/tray_world.h"

#include "actors/states/actor_state.h"
#include "actors/states/actor_state_machine.h"
#include "actors/vehicles/haybale_attachment.h"
#include "actors/vehicles/vehicle.h"
#include "actors/vehicles/vehicle_data.h"
#include "actors/vehicles/vehicle_data_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using Farmyard::Testing::TrayWorld;
using Veltra::Base2DActor;
using Veltra::Vehicle;
using Veltra::UI::VehicleSelection;

class VehicleSelectionTest : public TrayWorld<VehicleSelection> {
protected:
    static constexpr const char* kVan = "vehicles/van";
    static constexpr const char* kPlough = "attachments/plough";

    // Everything Fill reads has to be in place when the constructor ends: the library, the
    // templates under their locations, the attachment kinds and the factory. The tests call Fill
    // themselves, so they can put actors or chunks in place before it.
    VehicleSelectionTest() {
        auto* van = Assets::Create<Veltra::VehicleData>("VanData");
        van->id = std::string("van");
        van->templateAssetsLocation = kVan;
        auto* bus = Assets::Create<Veltra::VehicleData>("BusData");
        bus->id = std::string("bus");
        // The bus shares the van's template. If the lock were ignored it would be built as a real
        // Vehicle and push the count of vehicles in the first test above 1.
        bus->templateAssetsLocation = kVan;
        bus->isLocked = true;
        bus->unlockKey = TextReference::Fixed(std::string("unlocks.bus"));
        auto* vehicles = Assets::Create<Veltra::VehicleDataLibrary>("TrayVehicles");
        vehicles->vehicles = {van, bus};

        // A local of the constructor, so the template's callback captures the pointer by value:
        // the callback can run after the constructor has returned. ploughKind is a member and is
        // reached through this instead.
        Veltra::ActorTemplate* vanKind = Kind("van");
        Veltra::AddressableActorFactory::RegisterTemplate(kVan, ObjectTemplate::Create("Van", [this, vanKind](GameObject& root) {
            Flipped(Dress<Vehicle>(root, vanKind, {2, 1}));
        }));
        ploughKind = Kind("plough");
        // An attachment kind carries its own location, the same string its template is registered
        // under below. A vehicle gets its location from the library entry.
        ploughKind->addressableLocation = kPlough;
        Veltra::AddressableActorFactory::RegisterTemplate(
            kPlough, ObjectTemplate::Create("Plough", [this](GameObject& root) {
                Dress<Veltra::Draggable2DObject>(root, ploughKind, {0.8f, 0.5f});
            }));

        tray->_dynamicSpacing = true;
        tray->_vehicleLibrary = vehicles;
        tray->_attachmentTemplates = {ploughKind};
        tray->_addressableActorFactory = factory;
        // The query names the plough and the fork but no apple, so an apple let go over the tray
        // is refused.
        tray->AttachmentQuery = Query("TrayTakes", {"Thing.plough", "Thing.fork"});
    }

    // Hangs a new child under the vehicle as its flip point and returns the same vehicle, so that
    // the call can wrap the one that builds it.
    static Vehicle* Flipped(Vehicle* vehicle) {
        vehicle->_flipPoint = GameObject::Create("Flip", vehicle->GetTransform())->GetTransform();
        return vehicle;
    }

    // A vehicle of the scene, out in the area.
    Vehicle* SceneVehicle(const std::string& name, float x) {
        auto* vehicle = Flipped(Actor<Vehicle>(name, {x, -3, 0}, {2, 1}));
        // For "truck" the ID is "so:truck" and the chunk therefore "actor:so:truck". Vehicles made
        // from the library have bare IDs such as "van", which keeps the two sorts apart.
        vehicle->GetGameObject()->AddComponent<Veltra::ID::UniqueID>()->SetID("so:" + name);
        area->AddActor(vehicle);
        return vehicle;
    }

    // A member, so that a test can make a loose plough of the very kind the tray was given.
    Veltra::ActorTemplate* ploughKind = nullptr;

    // Gives null both when no item has the ID and when the item found is not a T, since the cast
    // then fails. Callers check for null before using the result.
    template <typename T> T* Item(const std::string& id) {
        for (const auto& item : tray->TrayItems())
            if (item->ID() == id) return dynamic_cast<T*>(item.Get());
        return nullptr;
    }

    // Moves the actor first and reports the release second, because the tray goes by where the
    // draggable lies. A y of 3 is over the tray, while the tests' actors start out at y -3; x
    // picks the place among the items.
    void Release(Base2DActor* actor, float x) {
        actor->Draggable()->ImmediatelyUpdatePosition({x, 3});
        tray->OnReleased(actor->Draggable());
    }
};

// The fill makes the unlocked library vehicles and the attachment kinds into the tray, the
// vehicle without the driver its chunk names and facing right; what is out in the area stays.
TEST_F(VehicleSelectionTest, TheFillMakesWhatIsNotOutInTheArea) {
    // The farmer is really out in the area under the ID the chunk names. The van's empty seat is
    // thus the fill's doing and not a failed lookup.
    auto* farmer = Actor<Veltra::Draggable2DCharacter>("farmer", {4, -3, 0}, {0.8f, 1.6f});
    farmer->GetGameObject()->AddComponent<Veltra::ID::UniqueID>()->SetID("farmer");
    area->AddActor(farmer);
    Chunk("actor:van").SetString("held_character", "farmer");
    // Facing left is stored as -1, so the Direction of 1 expected below shows that the fill does
    // not take the facing from the chunk.
    Chunk("actor:van").SetInt("direction", -1);
    Fill();
    // The list is in tray order, attachment before vehicle, and the locked bus is not in it.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"plough", "van"}));
    auto* van = Item<Vehicle>("van");
    ASSERT_NE(van, nullptr);
    EXPECT_EQ(van->Direction(), 1);
    EXPECT_TRUE(van->IsInSelection());
    EXPECT_EQ(van->HeldCharacter(), nullptr);
    for (const auto& item : tray->TrayItems()) {
        EXPECT_TRUE(item->Draggable()->IsInSelection());
        EXPECT_EQ(item->GetTransform()->Parent(), tray->_contentParent.Get());
    }
    // An item in the tray is not among the area's actors. Taking it out puts it there, which the
    // last check of this test relies on.
    EXPECT_EQ(area->FindActor("van", true), nullptr);
    EXPECT_EQ(FindObjectsOfType<Vehicle>().size(), 1u) << "the locked bus is not made";

    // Next visit: both out in the area, restored there.
    while (!tray->TrayItems().empty()) {
        // The pointer is fetched before the removal, because afterwards the front of the list is
        // another item or the list is empty.
        Base2DActor* out = tray->TrayItems().front().Get();
        tray->RemoveActorFromTray(0);
        EXPECT_FALSE(out->Draggable()->IsInSelection()) << out->ID();
    }
    EXPECT_FALSE(van->IsInSelection());
    // The van and the plough now stand in the area under their own IDs, so this fill makes neither
    // again and the area still holds the same van object.
    Fill();
    EXPECT_TRUE(Ids().empty());
    EXPECT_EQ(area->FindActor("van", true), van);
}

// The save writes only the scene vehicles (the fill makes the others again) into their own
// chunks, with the in-tray flag the next fill reads back from there.
TEST_F(VehicleSelectionTest, ASceneVehicleSavedInTheTrayComesBackToIt) {
    Fill();
    Vehicle* truck = SceneVehicle("truck", 3);
    Vehicle* cart = SceneVehicle("cart", -3);
    // Put in directly, past the check OnReleased makes, so that the save meets an item that is no
    // Vehicle. It has to log that and write no chunk.
    auto* apple = Actor("apple", {5, -3, 0});
    apple->GetGameObject()->AddComponent<Veltra::ID::UniqueID>()->SetID("apple");
    tray->AddActorIntoTray(truck);
    tray->AddActorIntoTray(apple);
    Save();
    EXPECT_TRUE(log.Contains("Actor expected to be a Vehicle was not a Vehicle"));
    EXPECT_TRUE(Chunk("actor:so:truck").GetBool("in_selection"));
    // Looks for a key and not for the chunk itself, since Chunk hands out something to write to
    // even where nothing was saved, as the first test uses it.
    for (const char* made : {"actor:van", "actor:plough"})
        EXPECT_FALSE(Chunk(made).HasKey("last_area")) << made << " is made again, never saved";
    EXPECT_FALSE(Storage().HasChunk("actor:apple"));
    // A stored false, as opposed to no entry at all, must keep the cart out in the area on the
    // next fill.
    Chunk("actor:so:cart").SetBool("in_selection", false);

    // The next visit: the scene's truck back where the scene put it, out of the tray.
    while (!tray->TrayItems().empty()) {
        GameObject* item = tray->TrayItems().back()->GetGameObject();
        tray->RemoveActorFromTray(static_cast<int>(tray->TrayItems().size()) - 1);
        // The made items and the apple are destroyed, or the fill would find the van and the
        // plough in the area and leave them there. The truck survives, as scene objects do between
        // visits.
        if (item != truck->GetGameObject()) Object::DestroyImmediate(item);
    }
    // Turned left, so that the Direction of 1 after the fill proves that the tray turned it right.
    truck->Orientate(false);
    runtime.Step();
    Fill();
    // The truck comes back through its in_selection flag and lands behind the items the fill
    // makes.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"plough", "van", "so:truck"}));
    EXPECT_TRUE(truck->IsInSelection());
    EXPECT_EQ(truck->Direction(), 1);
    EXPECT_EQ(area->FindActor("so:cart", true), cart);
    EXPECT_FALSE(cart->Draggable()->IsInSelection());
}

// Let go over the tray, vehicles and attachments go in; anything else is left alone. A vehicle
// put after the last item turns right, one put between two keeps its facing.
TEST_F(VehicleSelectionTest, OnlyVehiclesAndAttachmentsAreTakenIn) {
    Vehicle* truck = SceneVehicle("truck", 3);
    Vehicle* cart = SceneVehicle("cart", -3);
    auto* apple = Actor("apple", {5, -3, 0});
    auto* plough = Actor("plough", {-5, -3, 0}, {1, 1}, nullptr, ploughKind);
    // Both start facing left; only then can the test tell the truck, which is turned, from the
    // cart, which keeps its facing.
    for (Vehicle* vehicle : {truck, cart}) vehicle->Orientate(false);
    Release(apple, 1);
    Release(plough, 0.5f);
    // 2.5 is to the right of the plough, the last item so far, so the truck counts as put at the
    // end. The apple was refused, which leaves two items from three releases.
    Release(truck, 2.5f);
    EXPECT_EQ(tray->TrayItems().size(), 2u);
    EXPECT_FALSE(apple->Draggable()->IsInSelection());
    EXPECT_EQ(truck->Direction(), 1);
    EXPECT_TRUE(truck->IsInSelection());

    // Worked out from where the two items lie now and not from the release points 0.5 and 2.5,
    // because the tray places its items itself.
    const float between = (plough->Draggable()->WorldPosition().x + truck->Draggable()->WorldPosition().x) / 2;
    Release(cart, between);
    ASSERT_EQ(tray->TrayItems().size(), 3u);
    EXPECT_EQ(tray->TrayItems()[1].Get(), cart);
    EXPECT_EQ(cart->Direction(), -1);

    // The order is plough 0, cart 1, truck 2, since the cart pushed the truck one place on.
    tray->RemoveActorFromTray(2);
    EXPECT_FALSE(truck->IsInSelection());
    EXPECT_EQ(area->FindActor("so:truck", true), truck);
}

// A bale fork put in while its vehicle still holds it is taken off the vehicle: lowered, and
// hung under the tray with the other items.
TEST_F(VehicleSelectionTest, ABaleForkTakenOffAVehicleIsToldItWasDropped) {
    Vehicle* truck = SceneVehicle("truck", 3);
    truck->_frontAttachmentRoot = GameObject::Create("Front", truck->GetTransform())->GetTransform();
    auto* fork = Actor<Veltra::HaybaleAttachment>("fork", {5, -3, 0}, {1, 0.5f});
    fork->HaybaleParentDown = GameObject::Create("Down", fork->GetTransform())->GetTransform();
    fork->HaybaleParentUp = GameObject::Create("Up", fork->GetTransform())->GetTransform();
    auto* ready = Assets::Create<Veltra::ActorState>("ready");
    // States are looked up by ID, so the ready and lifted states must carry the IDs the attachment
    // class uses; ChangeState below asks for one of them.
    ready->SetID(std::string(Veltra::HaybaleAttachment::ReadyStateID));
    auto* lifted = Assets::Create<Veltra::ActorState>("lifted");
    lifted->SetID(std::string(Veltra::HaybaleAttachment::LiftedStateID));
    auto* machine = Assets::Create<Veltra::ActorStateMachine>("ForkMachine");
    machine->SetDefaultStates({ready, lifted});
    // The machine and its default state go onto the template before InitializeStateMachine, which
    // takes no arguments and has to find them there.
    fork->_template->stateMachine = machine;
    fork->_template->defaultState = ready;
    fork->InitializeStateMachine();
    truck->Place(static_cast<Base2DActor*>(fork), true);
    fork->ChangeState(Veltra::HaybaleAttachment::LiftedStateID);
    // Without this check the null holders expected further down would pass even if the fork had
    // never been on the truck.
    ASSERT_EQ(fork->HoldingVehicle(), truck);

    tray->AddActorIntoTray(fork);
    // Five frames go by before the checks, so they speak of the settled state and not just of the
    // moment of the call.
    runtime.StepFrames(5);
    EXPECT_FALSE(fork->IsLifted());
    EXPECT_EQ(fork->HoldingVehicle(), nullptr);
    EXPECT_EQ(truck->HeldAttachment(), nullptr);
    EXPECT_EQ(fork->GetTransform()->Parent(), tray->_contentParent.Get());
    EXPECT_EQ(Ids(), std::vector<std::string>{fork->ID()});
}

} // namespace
