/*
 * Builds the farm's villagers, cow, fruit crate and straw hat, and registers the assets and kinds
 * they are made from. RegisterFarmCharacterAssets has to run before anything is built, because the
 * builders look up skeletons, sprites and templates by name. Each builder takes a bare object,
 * lets Dress2D turn it into the right actor, then fills in pictures, anchors, filters and
 * animation names. The same builders serve the registered kinds and BuildFarmCharacters, so a
 * change to one reaches both the things placed at the start and those made from a kind.
 */
#include "content/farm_characters.h"

#include "content/actor_building.h"
#include "content/characters.h"
#include "content/costume_area.h"
#include "content/crate_poses.h"
#include "content/drag_states.h"
#include "content/farm_animations.h"
#include "content/farm_produce.h"
#include "content/interactions.h"

#include "abilities/interactions/graph_interaction.h"
#include "actors/animals/draggable_2d_animal.h"
#include "actors/characters/character_data_library.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/containers/container_2d_object.h"
#include "actors/draggable_2d_object_attacher.h"
#include "actors/presentation/needs_notification.h"
#include "actors/states/actor_state_machine.h"
#include "core/collections/sprite_collection.h"
#include "engine/assets/game_event.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_pictures.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data_asset.h"
#include "flow/areas/play_area.h"
#include "items/inventory/inventory_controller.h"

#include <string>
#include <utility>
#include <vector>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

// The base for the drawing order here: the crate's front is one above it and the loose straw hat
// two above.
constexpr int kActorSortingOrder = 7;
const char* const kVillagerSkeleton = "VillagerSkeleton";
const char* const kCowSkeleton = "CowSkeleton";
const char* const kCowNeeds = "CowNeeds";
// Petting switches to this state and tests for it, while Cow asks GiveDragStates for "happy" under
// "cow". These strings have to be changed together.
const char* const kCowHappy = "cow.happy";
const char* const kNeedsBubble = "NeedsBubble";

// One skeleton for every villager: the character library's skins, each in its own slots, named
// as the character creator shows each region. The origin is between the feet; the hands hang
// at 0.6, the face is centred at 1.25.
constexpr const char* kVillagerText = R"(
skeleton villager
bone root
bone hips parent=root y=0.24
bone chest parent=root y=0.72
bone head parent=root y=1.25
bone hand_left parent=chest x=-0.38 y=-0.12
bone hand_right parent=chest x=0.38 y=-0.12
slot pants bone=hips attachment=legs
slot shirt bone=chest attachment=body
slot hand_left bone=hand_left attachment=hand
slot hand_right bone=hand_right attachment=hand
slot head bone=head attachment=head
slot eyes bone=head
slot hair bone=head attachment=hair
slot hat bone=head attachment=hat

skin base/skin_light
attachment head head picture=villager/face_light
attachment eyes eyes_closed picture=villager/eyes_closed_light y=0.03
attachment hand_left hand picture=villager/hand_light
attachment hand_right hand picture=villager/hand_light
skin base/skin_dark
attachment head head picture=villager/face_dark
attachment eyes eyes_closed picture=villager/eyes_closed_dark y=0.03
attachment hand_left hand picture=villager/hand_dark
attachment hand_right hand picture=villager/hand_dark
skin base/hair_brown
attachment hair hair picture=villager/hair_brown y=0.17
skin base/hair_black
attachment hair hair picture=villager/hair_black y=0.17
skin accessories/straw
attachment hat hat picture=villager/hat_straw y=0.3
skin accessories/cap
attachment hat hat picture=villager/hat_cap y=0.27
skin accessories/crown
attachment hat hat picture=villager/hat_crown y=0.33
skin clothes/checked
attachment shirt body picture=villager/shirt_checked
skin clothes/white_coat
attachment shirt body picture=villager/coat_white
skin legs/dungarees
attachment pants legs picture=villager/dungarees
skin legs/wellies
attachment pants legs picture=villager/wellies
skin full/scarecrow
attachment shirt body picture=villager/scarecrow_body
attachment pants legs picture=villager/scarecrow_legs
attachment hat hat picture=villager/hat_straw y=0.3
)";

// One skin holds the cow's four pictures. The eyes slot names no attachment, so it shows nothing
// until an animation puts "eyes_closed" there. Bone and slot names are used again by
// CowAnimationText and must match it.
constexpr const char* kCowText = R"(
skeleton cow
bone root
bone legs parent=root y=0.22
bone body parent=root y=0.72
bone head parent=root x=0.8 y=0.95
slot legs bone=legs attachment=legs
slot body bone=body attachment=body
slot head bone=head attachment=head
slot eyes bone=head
skin default
attachment legs legs picture=cow/legs
attachment body body picture=cow/body
attachment head head picture=cow/head
attachment eyes eyes_closed picture=cow/eyes_closed x=0.01 y=0.08
)";

// Makes a child object with a skeleton on it. The data asset is looked up by name, so it must have
// been registered already. No animation is chosen here; the caller or the actor does that.
SkeletonAnimation* SkeletonOn(Transform* parent, const char* name, const char* dataAsset) {
    auto* skeleton = GameObject::Create(name, parent)->AddComponent<SkeletonAnimation>();
    skeleton->SetSkeletonDataAsset(Assets::Find<SkeletonDataAsset>(dataAsset));
    skeleton->loop = true;
    skeleton->SetSortingOrder(kActorSortingOrder);
    return skeleton;
}

// An empty child that marks a place relative to its parent, so it moves along with the actor.
Transform* Anchor(Transform* parent, const char* name, Vector3 local) {
    Transform* anchor = GameObject::Create(name, parent)->GetTransform();
    anchor->SetLocalPosition(local);
    return anchor;
}

// A villager, 0.9 wide and 1.7 high. A body dressed without `looks` takes its looks from the
// character data its id names once it is loaded.
Draggable2DCharacter* Villager(GameObject& object, const std::string& id, bool looks = true) {
    // Its scene id names its character data.
    auto* character = Dress2D<Draggable2DCharacter>(&object, id, id, {0.9f, 1.7f}, "Thing.Character." + id);
    Transform* root = character->GetTransform();
    // Three skeletons share the same data. The two slot lists below say which slots belong to the
    // head and torso ones; "pants" is in neither list.
    character->_skeleton = SkeletonOn(root, "Body", kVillagerSkeleton);
    character->_headSkeleton = SkeletonOn(root, "HeadSkeleton", kVillagerSkeleton);
    character->_torsoSkeleton = SkeletonOn(root, "TorsoSkeleton", kVillagerSkeleton);
    character->_headSkeletonSlots = {"head", "eyes", "hair", "hat"};
    character->_torsoSkeletonSlots = {"shirt", "hand_left", "hand_right"};
    // The hand anchors repeat the resting place of the hand bones: the chest at 0.72 and the hand
    // 0.12 below it give 0.6, at 0.38 to either side. If the bones move, these must follow.
    character->_leftHeldObjectTransform = Anchor(root, "LeftHand", {-0.38f, 0.6f, 0});
    character->_rightHeldObjectTransform = Anchor(root, "RightHand", {0.38f, 0.6f, 0});
    character->_headHeldObjectTransform = Anchor(root, "HeadTop", {0, 1.5f, 0});
    character->_headHeldObjectTransformWhileInVehicle = Anchor(root, "HeadInVehicle", {0, 1.2f, 0});
    // The shadow's positioner: its place is the shadow's offset, raised while the villager sits.
    character->shadowTransform = root->Find("Shadow");
    character->shadowTransform->SetLocalPosition({0, 0.02f, 0});
    character->_newCharacterUnlockedGraphic = GameObject::Create("New", root);
    // The filter names are built from the id, so the farmer gets "farmerHands" and "farmerHead",
    // apart from the vet's.
    character->_handHeldObjectFilterQuery = Accepting(id + "Hands", {"Thing.Fruit", "Thing.Box.Bucket"});
    character->_headHeldObjectFilterQuery = Accepting(id + "Head", {"Thing.Clothing.Hat"});
    character->_characterLibrary = Assets::Find<CharacterDataLibrary>("CharacterLibrary");
    character->_isCharacterKey = std::string("is_character");
    character->_isCharacterCustomizedKey = std::string("is_customized");
    // These names must match animations in VillagerAnimationText.
    character->_idleAnimation = "idle";
    character->_blinkAnimation = "blink";
    character->_idleVariationAnimations = {"stretch", "wave"};
    character->_dragAnimation = "drag";
    character->_landingAnimation = "land";
    character->_eatAnimation = "eat";
    character->_holdingLeftAnimation = "hold_left";
    character->_holdingRightAnimation = "hold_right";
    // What is given to it is its own, also while it stands on a table or a crate.
    character->Draggable()->sendPlaceToParent = false;
    // Its looks come from the library from the first frame.
    if (looks) character->UpdateSkeletonSkin();
    // Comes after the skeletons are assigned, because this call and the next one pass `_skeleton`
    // on.
    TouchReaction::AddTo(character, character->_skeleton.Get(), "touched");
    GiveOccasionalAnimations(character);
    // The farmer carries a bag of items.
    if (id == "farmer") object.AddComponent<Inventories::InventoryController>();
    if (id == "farmer") GiveAppetite(character);
    return character;
}

// A tap makes the cow happy, with a heart over it, until it is next picked up.
void Petting(Draggable2DAnimal* cow) {
    // Makes the heart, hidden at first, and joins it to the cow in two separate steps: the tap
    // changes the state, and a listener on state changes shows or hides the heart. The tap itself
    // never touches the heart.
    GameObject* heart = GameObject::Create("Heart", cow->GetTransform());
    heart->GetTransform()->SetLocalPosition({-0.35f, 1.75f, 0});
    auto* picture = heart->AddComponent<SpriteRenderer>();
    picture->SetSprite(SvgPictures::Load("cow/heart"));
    picture->SetSortingOrder(20);
    heart->SetActive(false);
    AddTapGraph(*cow->GetGameObject(), "CowPetted", false, [](ScriptMachine&, Actor* actor, GraphInteraction& petting) {
        if (actor) actor->ChangeState(kCowHappy);
        // Called with or without an actor, so that the interaction is ended in both cases.
        petting.FinishGraphInteraction();
    });
    // The heart follows the state, also when a save brings the happy cow back.
    Weak<Actor> self = cow;
    // Both references are weak, as the listener may be called after the cow or the heart has been
    // destroyed.
    Weak<GameObject> shown = heart;
    cow->GetGameObject()->GetComponent<ScriptMachine>()->AddCustomEventListener(
        Actor::StateChangedEventName, [self, shown](const CustomEventArgs&) {
            // Reads the current state from the machine instead of from the event's arguments. Any
            // state other than the happy one, or none, hides the heart, which is how picking the
            // cow up removes it.
            const ActorStateMachine* machine = self ? self->StateMachine() : nullptr;
            const StateMachines::State* current = machine ? machine->CurrentState() : nullptr;
            if (shown) shown->SetActive(current && current->ID() == kCowHappy);
        });
}

// The order matters: the skeleton is assigned before GiveAnimalAnimations passes it on, and the
// drag states are set up before Petting relies on the happy one.
void Cow(GameObject& object) {
    auto* cow = Dress2D<Draggable2DAnimal>(&object, "Cow", "farm.cow", {1.5f, 1.2f}, "Thing.Animal.Cow");
    Transform* root = cow->GetTransform();
    SkeletonAnimation* skeleton = SkeletonOn(root, "Skeleton", kCowSkeleton);
    // Also the loop that LandingDust queues after the cow's squash.
    skeleton->animationName = "idle";
    cow->_skeleton = skeleton;
    cow->_dragAnimation = "drag";
    cow->_touchAnimation = "moo";
    // Above the head, whose bone lies at 0.8 across and 0.95 up.
    cow->_needsSpawnPoint = Anchor(root, "NeedsAt", {0.7f, 1.6f, 0});
    cow->_needsNotificationTemplate = Assets::Find<ObjectTemplate>(kNeedsBubble);
    cow->_needsNotificationSprites = Assets::Find<SpriteCollection>(kCowNeeds);
    GiveDragStates(cow->_template.Get(), "cow", {"happy"});
    Petting(cow);
    GiveAnimalAnimations(cow);
}

// A crate that takes fruit and lines it up along its bottom.
void Crate(GameObject& object) {
    auto* crate = Dress2D<Container2DObject>(&object, "FruitCrate", "farm.fruit_crate", {1.8f, 0.7f}, "Thing.Box.Crate");
    auto* front = GameObject::Create("Front", crate->GetTransform())->AddComponent<SpriteRenderer>();
    front->SetSprite(SvgPictures::Load("crate/front"));
    front->SetSortingOrder(kActorSortingOrder + 1); // the fruit sits inside, behind the slats
    // Dropped fruit snaps to the crate's own box, so the collider must already be on the object.
    crate->_dropSnapCollider = crate->GetComponent<BoxCollider2D>();
    crate->_tagQueryForObjectsToPlaceOnToThis = Accepting("CrateTakes", {"Thing.Fruit"});
    crate->_alignmentType = ContainedObjectAlignmentType::Bottom;
    crate->_maxStackSize = 4;
    // As with the villagers, fruit dropped here stays with the crate even when the crate stands on
    // something else.
    crate->Draggable()->sendPlaceToParent = false;
    PackByPoses(crate);
}

void StrawHat(GameObject& object) {
    auto* hat = Dress2D<Draggable2DObject>(&object, "StrawHat", "farm.straw_hat", {0.8f, 0.3f}, "Thing.Clothing.Hat");
    auto* picture = GameObject::Create("Picture", hat->GetTransform())->AddComponent<SpriteRenderer>();
    picture->SetSprite(SvgPictures::Load("villager/hat_straw"));
    // Half the hat's height of 0.3, so the picture's centre is raised and its lower edge meets the
    // object's origin.
    picture->GetTransform()->SetLocalPosition({0, 0.15f, 0});
    picture->SetSortingOrder(kActorSortingOrder + 2);
    // Worn over the character's own hat.
    hat->_hiddenCharacterSlots = {"hat"};
}

// Sets `object` on `target` when the area has finished loading, unless the save brought it back.
void AttachWhenLoaded(PlayArea* area, GameObject& object, GameObject& target) {
    // Prepares the attacher now but leaves the attaching to OnAreaLoaded, when the saved state is
    // known. Both objects need their drag components before this call.
    auto* attacher = object.AddComponent<Draggable2DObjectAttacher>();
    attacher->_draggable = object.GetComponent<Draggable2DObjectAttacher::Hoistel>();
    attacher->_targetDraggable = target.GetComponent<Draggable2DObjectAttacher::Hoistel>();
    // Held weakly because the object may be destroyed before loading ends; the call is then
    // skipped.
    WhenFarmLoaded(area, object, [attacher = Weak<Draggable2DObjectAttacher>(attacher)](Object* source) {
        if (attacher) attacher->OnAreaLoaded(source);
    });
}

} // namespace

void RegisterFarmCharacterAssets() {
    RegisterFarmAnimationAssets();
    // Bones, slots and skins come first and the animations after them, since the animations refer
    // to them by name.
    Assets::Create<SkeletonDataAsset>(kVillagerSkeleton)->SetText(std::string(kVillagerText) + VillagerAnimationText());
    Assets::Create<SkeletonDataAsset>(kCowSkeleton)->SetText(std::string(kCowText) + CowAnimationText());

    auto* needs = Assets::Create<SpriteCollection>(kCowNeeds);
    for (const char* picture : {"needs/grass", "needs/water"}) needs->Add(SvgPictures::Load(picture));
    ObjectTemplate::Create(kNeedsBubble, [](GameObject& root) {
        auto* bubble = root.AddComponent<SpriteRenderer>();
        bubble->SetSprite(SvgPictures::Load("needs/bubble"));
        bubble->SetSortingOrder(20);
        auto* need = GameObject::Create("Need", root.GetTransform())->AddComponent<SpriteRenderer>();
        need->GetTransform()->SetLocalPosition({0, 0.05f, 0});
        need->SetSortingOrder(21);
        auto* notification = root.AddComponent<NeedsNotification>();
        // The notification gets the inner renderer, so the needs picture goes inside the bubble
        // and the bubble's own sprite stays. At 21 it draws over the bubble's 20.
        notification->spriteRenderer = need;
        notification->_flipPoints = {root.GetTransform()};
    });
    // Each builder keeps its own copy of the id, as it is called after this loop has moved on.
    for (const char* id : {"farmer", "vet"})
        RegisterKind(id, id, [id = std::string(id)](GameObject& root) { Villager(root, id); });
    // The body of every character the character tray makes.
    RegisterKind(kVillagerBody, kVillagerBody, [](GameObject& root) { VillagerBody(root); });
    // The names and ids here and in the next two lines repeat those that the builders pass to
    // Dress2D and must stay equal to them.
    RegisterKind("Cow", "farm.cow", Cow);
    RegisterKind("FruitCrate", "farm.fruit_crate", Crate);
    RegisterKind("StrawHat", "farm.straw_hat", StrawHat);
}

// Passes false for `looks`, so UpdateSkeletonSkin is not called while the body is being built.
Draggable2DCharacter* VillagerBody(GameObject& object) { return Villager(object, kVillagerBody, false); }

// Places the starting set, with -3 as the ground height. The farmer and the vet stand 1.6 apart
// and are 0.9 wide, which leaves 0.7 between them.
void BuildFarmCharacters(PlayArea* area) {
    for (auto [id, x] : {std::pair{"farmer", 5.0f}, std::pair{"vet", 6.6f}})
        WearTheSavedCostume(area, Villager(*Spot(area, id, {x, -3, 0}), id));
    Cow(*Spot(area, "Cow", {-4.4f, -3, 0}));
    Crate(*Spot(area, "FruitCrate", {8.0f, -3, 0}));
    // At -1.65 the hat starts 1.35 above the ground.
    GameObject* hat = Spot(area, "StrawHat", {-7.4f, -1.65f, 0});
    StrawHat(*hat);
    // The table is searched for by name, so it has to be built earlier. If none is found, the hat
    // is left at its spot with no attacher.
    if (GameObject* table = GameObject::Find("Table")) AttachWhenLoaded(area, *hat, *table);
}

} // namespace Farmyard::Content
