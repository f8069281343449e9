#include "content/farm_characters.h"

#include "content/actor_building.h"
#include "content/characters.h"

#include "actors/animals/draggable_2d_animal.h"
#include "actors/characters/character_data_library.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/containers/container_2d_object.h"
#include "actors/presentation/needs_notification.h"
#include "core/collections/sprite_collection.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data_asset.h"
#include "flow/areas/play_area.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

constexpr int kActorSortingOrder = 7;
const char* const kVillagerSkeleton = "VillagerSkeleton";
const char* const kCowSkeleton = "CowSkeleton";
const char* const kCowNeeds = "CowNeeds";
const char* const kNeedsBubble = "NeedsBubble";

// Pictures: 100 pixels to a world unit, painted shape by shape, later shapes over earlier ones.
class Canvas {
public:
    // Starts clear: a default pixel is opaque black.
    Canvas(int width, int height)
        : _width(width), _height(height), _pixels(static_cast<std::size_t>(width * height), Color32(0, 0, 0, 0)) {}

    Canvas& Ellipse(float cx, float cy, float rx, float ry, Color32 color) {
        return Paint([=](float x, float y) { return std::pow((x - cx) / rx, 2.0f) + std::pow((y - cy) / ry, 2.0f) <= 1; }, color);
    }
    Canvas& Box(float x0, float y0, float x1, float y1, Color32 color) {
        return Paint([=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }, color);
    }
    // Stripes `period` pixels apart, `width` wide, across the whole picture.
    Canvas& Stripes(bool vertical, float period, float width, Color32 color) {
        return Paint([=](float x, float y) { return std::fmod(vertical ? x : y, period) < width; }, color, true);
    }

    // A sprite named `name`, for skeleton attachments to find; `pivot` normalised.
    Sprite* Picture(const std::string& name, Vector2 pivot = {0.5f, 0.5f}) const {
        auto* texture = Assets::Create<Texture2D>(name, _width, _height);
        texture->Reinitialize(_width, _height, _pixels);
        Sprite* sprite = Sprite::Create(texture, Rect(0, 0, static_cast<float>(_width), static_cast<float>(_height)), pivot);
        sprite->SetName(name);
        return sprite;
    }

private:
    // `overPainted`: only where something is painted already.
    Canvas& Paint(const std::function<bool(float, float)>& inside, Color32 color, bool overPainted = false) {
        for (int y = 0; y < _height; ++y)
            for (int x = 0; x < _width; ++x) {
                Color32& pixel = _pixels[static_cast<std::size_t>(y * _width + x)];
                if (overPainted && pixel.a == 0) continue;
                if (inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) pixel = color;
            }
        return *this;
    }

    int _width, _height;
    std::vector<Color32> _pixels;
};

constexpr Color32 kClear{0, 0, 0, 0};
constexpr Color32 kInk{60, 40, 30};
constexpr Color32 kSkinLight{250, 210, 175};
constexpr Color32 kSkinDark{150, 95, 60};

void PaintFace(const char* name, Color32 skin) {
    Canvas(50, 50)
        .Ellipse(25, 25, 24, 24, skin)
        .Ellipse(17, 28, 3, 4, kInk)
        .Ellipse(33, 28, 3, 4, kInk)
        .Ellipse(25, 14, 8, 3, Color32(200, 80, 80))
        .Picture(name);
}

void PaintHand(const char* name, Color32 skin) { Canvas(16, 16).Ellipse(8, 8, 7.5f, 7.5f, skin).Picture(name); }

void PaintVillagerPictures() {
    PaintFace("villager/face_light", kSkinLight);
    PaintFace("villager/face_dark", kSkinDark);
    PaintHand("villager/hand_light", kSkinLight);
    PaintHand("villager/hand_dark", kSkinDark);
    Canvas(56, 26).Ellipse(28, 8, 27, 18, Color32(120, 70, 30)).Box(0, 0, 56, 4, kClear).Picture("villager/hair_brown");
    Canvas(56, 26).Ellipse(28, 8, 27, 18, Color32(35, 30, 30)).Box(0, 0, 56, 4, kClear).Picture("villager/hair_black");
    Canvas(80, 30).Box(0, 0, 80, 7, Color32(230, 200, 90)).Ellipse(40, 12, 22, 17, Color32(240, 215, 110))
        .Box(18, 6, 62, 10, Color32(200, 60, 50)).Picture("villager/hat_straw");
    Canvas(60, 26).Ellipse(30, 8, 24, 18, Color32(50, 90, 200)).Box(0, 0, 60, 6, Color32(40, 70, 170))
        .Box(0, 0, 6, 26, kClear).Picture("villager/hat_cap");
    Canvas(56, 30).Box(4, 0, 52, 16, Color32(240, 200, 40)).Ellipse(10, 20, 5, 10, Color32(240, 200, 40))
        .Ellipse(28, 22, 5, 10, Color32(240, 200, 40)).Ellipse(46, 20, 5, 10, Color32(240, 200, 40))
        .Picture("villager/hat_crown");
    Canvas(64, 52).Box(0, 0, 64, 52, Color32(200, 50, 50)).Stripes(true, 12, 4, Color32(150, 30, 30))
        .Stripes(false, 12, 4, Color32(150, 30, 30)).Picture("villager/shirt_checked");
    Canvas(64, 52).Box(0, 0, 64, 52, Color32(245, 245, 245)).Box(30, 0, 34, 52, Color32(200, 200, 210))
        .Ellipse(44, 34, 4, 4, Color32(80, 160, 220)).Picture("villager/coat_white");
    Canvas(56, 46).Box(4, 0, 26, 46, Color32(60, 90, 160)).Box(30, 0, 52, 46, Color32(60, 90, 160))
        .Box(4, 34, 52, 46, Color32(60, 90, 160)).Picture("villager/dungarees");
    Canvas(56, 46).Box(6, 0, 24, 46, Color32(40, 130, 60)).Box(32, 0, 50, 46, Color32(40, 130, 60))
        .Box(4, 0, 26, 6, Color32(30, 90, 40)).Box(30, 0, 52, 6, Color32(30, 90, 40)).Picture("villager/wellies");
    Canvas(70, 56).Box(0, 0, 70, 56, Color32(170, 130, 70)).Stripes(false, 10, 3, Color32(200, 170, 90))
        .Picture("villager/scarecrow_body");
    Canvas(56, 46).Box(8, 0, 22, 46, Color32(120, 90, 50)).Box(34, 0, 48, 46, Color32(120, 90, 50))
        .Picture("villager/scarecrow_legs");
}

// One skeleton for every villager: the character library's skins, each in its own slots. The
// origin is between the feet; the hands hang at 0.6, the face is centred at 1.25.
constexpr const char* kVillagerText = R"(
skeleton villager
bone root
bone hips parent=root y=0.24
bone chest parent=root y=0.72
bone head parent=root y=1.25
bone hand_left parent=chest x=-0.38 y=-0.12
bone hand_right parent=chest x=0.38 y=-0.12
slot legs bone=hips attachment=legs
slot body bone=chest attachment=body
slot hand_left bone=hand_left attachment=hand
slot hand_right bone=hand_right attachment=hand
slot head bone=head attachment=head
slot hair bone=head attachment=hair
slot hat bone=head attachment=hat

skin base/skin_light
attachment head head picture=villager/face_light
attachment hand_left hand picture=villager/hand_light
attachment hand_right hand picture=villager/hand_light
skin base/skin_dark
attachment head head picture=villager/face_dark
attachment hand_left hand picture=villager/hand_dark
attachment hand_right hand picture=villager/hand_dark
skin base/hair_brown
attachment hair hair picture=villager/hair_brown y=0.17
skin base/hair_black
attachment hair hair picture=villager/hair_black y=0.17
skin hats/straw
attachment hat hat picture=villager/hat_straw y=0.3
skin hats/cap
attachment hat hat picture=villager/hat_cap y=0.27
skin hats/crown
attachment hat hat picture=villager/hat_crown y=0.33
skin shirts/checked
attachment body body picture=villager/shirt_checked
skin shirts/white_coat
attachment body body picture=villager/coat_white
skin legs/dungarees
attachment legs legs picture=villager/dungarees
skin legs/wellies
attachment legs legs picture=villager/wellies
skin full/scarecrow
attachment body body picture=villager/scarecrow_body
attachment legs legs picture=villager/scarecrow_legs
attachment hat hat picture=villager/hat_straw y=0.3

animation idle duration=2
animation blink duration=0.15
animation stretch duration=1.2
animation wave duration=1
animation drag duration=0.6
animation land duration=0.3
animation eat duration=0.5
animation hold_left duration=1
animation hold_right duration=1
animation sit duration=1
)";

constexpr const char* kCowText = R"(
skeleton cow
bone root
bone legs parent=root y=0.22
bone body parent=root y=0.72
bone head parent=root x=0.8 y=0.95
slot legs bone=legs attachment=legs
slot body bone=body attachment=body
slot head bone=head attachment=head
skin default
attachment legs legs picture=cow/legs
attachment body body picture=cow/body
attachment head head picture=cow/head
animation idle duration=2
animation drag duration=0.6
animation moo duration=0.8
animation ride duration=1
)";

void PaintCowPictures() {
    Canvas(130, 45).Box(10, 0, 24, 45, Color32(245, 245, 240)).Box(34, 0, 48, 45, Color32(245, 245, 240))
        .Box(82, 0, 96, 45, Color32(245, 245, 240)).Box(106, 0, 120, 45, Color32(245, 245, 240))
        .Box(10, 0, 120, 6, kInk).Box(24, 0, 34, 6, kClear).Box(48, 0, 82, 6, kClear).Box(96, 0, 106, 6, kClear)
        .Picture("cow/legs");
    Canvas(150, 70).Ellipse(75, 35, 74, 34, Color32(250, 250, 245)).Ellipse(45, 45, 18, 14, kInk)
        .Ellipse(105, 28, 14, 12, kInk).Ellipse(75, 8, 10, 6, Color32(240, 160, 170)).Picture("cow/body");
    Canvas(60, 56).Ellipse(30, 30, 24, 24, Color32(250, 250, 245)).Ellipse(30, 12, 18, 11, Color32(240, 160, 170))
        .Ellipse(22, 36, 3, 4, kInk).Ellipse(40, 36, 3, 4, kInk).Ellipse(8, 50, 7, 5, Color32(220, 200, 150))
        .Ellipse(52, 50, 7, 5, Color32(220, 200, 150)).Picture("cow/head");
    Canvas(40, 40).Box(0, 0, 40, 12, Color32(70, 160, 50)).Stripes(true, 6, 3, Color32(40, 120, 30))
        .Picture("needs/grass");
    Canvas(40, 40).Ellipse(20, 16, 14, 14, Color32(70, 140, 230)).Ellipse(20, 30, 6, 9, Color32(70, 140, 230))
        .Picture("needs/water");
    Canvas(70, 60).Ellipse(35, 34, 34, 25, Color32(255, 255, 255)).Ellipse(18, 6, 6, 6, Color32(255, 255, 255))
        .Picture("needs/bubble");
}

void PaintCratePicture() {
    Canvas(180, 70).Box(0, 0, 180, 70, Color32(165, 115, 60)).Stripes(false, 23, 4, Color32(120, 80, 40))
        .Box(0, 0, 8, 70, Color32(120, 80, 40)).Box(172, 0, 180, 70, Color32(120, 80, 40))
        .Picture("crate/front", {0.5f, 0});
}

SkeletonAnimation* SkeletonOn(Transform* parent, const char* name, const char* dataAsset) {
    auto* skeleton = GameObject::Create(name, parent)->AddComponent<SkeletonAnimation>();
    skeleton->SetSkeletonDataAsset(Assets::Find<SkeletonDataAsset>(dataAsset));
    skeleton->loop = true;
    skeleton->SetSortingOrder(kActorSortingOrder);
    return skeleton;
}

Transform* Anchor(Transform* parent, const char* name, Vector3 local) {
    Transform* anchor = GameObject::Create(name, parent)->GetTransform();
    anchor->SetLocalPosition(local);
    return anchor;
}

// A villager, 0.9 wide and 1.7 high.
Draggable2DCharacter* Villager(GameObject& object, const std::string& id) {
    // Its scene id names its character data.
    auto* character = Dress2D<Draggable2DCharacter>(&object, id, id, {0.9f, 1.7f}, "Thing.Character." + id);
    Transform* root = character->GetTransform();
    character->_skeleton = SkeletonOn(root, "Body", kVillagerSkeleton);
    character->_headSkeleton = SkeletonOn(root, "HeadSkeleton", kVillagerSkeleton);
    character->_torsoSkeleton = SkeletonOn(root, "TorsoSkeleton", kVillagerSkeleton);
    character->_headSkeletonSlots = {"head", "hair", "hat"};
    character->_torsoSkeletonSlots = {"body", "hand_left", "hand_right"};
    character->_leftHeldObjectTransform = Anchor(root, "LeftHand", {-0.38f, 0.6f, 0});
    character->_rightHeldObjectTransform = Anchor(root, "RightHand", {0.38f, 0.6f, 0});
    character->_headHeldObjectTransform = Anchor(root, "HeadTop", {0, 1.5f, 0});
    character->_headHeldObjectTransformWhileInVehicle = Anchor(root, "HeadInVehicle", {0, 1.2f, 0});
    character->shadowTransform = Anchor(root, "Shadow", {0, 0.02f, 0});
    character->_newCharacterUnlockedGraphic = GameObject::Create("New", root);
    character->_handHeldObjectFilterQuery = Accepting(id + "Hands", {"Thing.Fruit", "Thing.Box.Bucket"});
    character->_headHeldObjectFilterQuery = Accepting(id + "Head", {"Thing.Clothing.Hat"});
    character->_characterLibrary = Assets::Find<CharacterDataLibrary>("CharacterLibrary");
    character->_isCharacterKey = std::string("is_character");
    character->_isCharacterCustomizedKey = std::string("is_customized");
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
    character->UpdateSkeletonSkin();
    return character;
}

void Cow(GameObject& object) {
    auto* cow = Dress2D<Draggable2DAnimal>(&object, "Cow", "farm.cow", {1.5f, 1.2f}, "Thing.Animal.Cow");
    Transform* root = cow->GetTransform();
    SkeletonAnimation* skeleton = SkeletonOn(root, "Skeleton", kCowSkeleton);
    skeleton->animationName = "idle";
    cow->_skeleton = skeleton;
    cow->_dragAnimation = "drag";
    cow->_touchAnimation = "moo";
    cow->_needsSpawnPoint = Anchor(root, "NeedsAt", {0.7f, 1.6f, 0});
    cow->_needsNotificationTemplate = Assets::Find<ObjectTemplate>(kNeedsBubble);
    cow->_needsNotificationSprites = Assets::Find<SpriteCollection>(kCowNeeds);
}

// A crate that takes fruit and lines it up along its bottom.
void Crate(GameObject& object) {
    auto* crate = Dress2D<Container2DObject>(&object, "FruitCrate", "farm.fruit_crate", {1.8f, 0.7f}, "Thing.Box.Crate");
    auto* front = GameObject::Create("Front", crate->GetTransform())->AddComponent<SpriteRenderer>();
    front->SetSprite(Assets::Find<Sprite>("crate/front"));
    front->SetSortingOrder(kActorSortingOrder + 1); // the fruit sits inside, behind the slats
    crate->_dropSnapCollider = crate->GetComponent<BoxCollider2D>();
    crate->_tagQueryForObjectsToPlaceOnToThis = Accepting("CrateTakes", {"Thing.Fruit"});
    crate->_alignmentType = ContainedObjectAlignmentType::Bottom;
    crate->_maxStackSize = 4;
    crate->Draggable()->sendPlaceToParent = false;
}

void StrawHat(GameObject& object) {
    auto* hat = Dress2D<Draggable2DObject>(&object, "StrawHat", "farm.straw_hat", {0.8f, 0.3f}, "Thing.Clothing.Hat");
    auto* picture = GameObject::Create("Picture", hat->GetTransform())->AddComponent<SpriteRenderer>();
    picture->SetSprite(Assets::Find<Sprite>("villager/hat_straw"));
    picture->GetTransform()->SetLocalPosition({0, 0.15f, 0});
    picture->SetSortingOrder(kActorSortingOrder + 2);
    // Worn over the character's own hat.
    hat->_hiddenCharacterSlots = {"hat"};
}

} // namespace

void RegisterFarmCharacterAssets() {
    PaintVillagerPictures();
    PaintCowPictures();
    PaintCratePicture();
    Assets::Create<SkeletonDataAsset>(kVillagerSkeleton)->SetText(kVillagerText);
    Assets::Create<SkeletonDataAsset>(kCowSkeleton)->SetText(kCowText);

    auto* needs = Assets::Create<SpriteCollection>(kCowNeeds);
    for (const char* picture : {"needs/grass", "needs/water"}) needs->Add(Assets::Find<Sprite>(picture));
    ObjectTemplate::Create(kNeedsBubble, [](GameObject& root) {
        auto* bubble = root.AddComponent<SpriteRenderer>();
        bubble->SetSprite(Assets::Find<Sprite>("needs/bubble"));
        bubble->SetSortingOrder(20);
        auto* need = GameObject::Create("Need", root.GetTransform())->AddComponent<SpriteRenderer>();
        need->GetTransform()->SetLocalPosition({0, 0.05f, 0});
        need->SetSortingOrder(21);
        auto* notification = root.AddComponent<NeedsNotification>();
        notification->spriteRenderer = need;
        notification->flipPoints = {root.GetTransform()};
    });
    for (const char* id : {"farmer", "vet"})
        RegisterKind(id, id, [id = std::string(id)](GameObject& root) { Villager(root, id); });
    RegisterKind("Cow", "farm.cow", Cow);
    RegisterKind("FruitCrate", "farm.fruit_crate", Crate);
    RegisterKind("StrawHat", "farm.straw_hat", StrawHat);
}

void BuildFarmCharacters(PlayArea* area) {
    for (auto [id, x] : {std::pair{"farmer", 5.0f}, std::pair{"vet", 6.6f}}) Villager(*Spot(area, id, {x, -3, 0}), id);
    Cow(*Spot(area, "Cow", {-4.4f, -3, 0}));
    Crate(*Spot(area, "FruitCrate", {8.0f, -3, 0}));
    StrawHat(*Spot(area, "StrawHat", {4.0f, -3, 0}));
}

} // namespace Farmyard::Content
