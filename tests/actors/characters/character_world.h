/*
 * Builds the world that the character tests derive from. The constructor makes the assets in
 * dependency order, library, parts, characters and then tag queries, and Character() hands the
 * same skeleton data, library and queries to each character it makes. HeldKind() makes and
 * registers a template once per name, Held() places an instance of it under a fixed id, and
 * GiveAreaAFactory() lets the area make such instances by key. Picture(), Alpha() and Playing()
 * read back what a skeleton shows. Anything a test makes joins the area only after its id and
 * fields are set.
 */
#pragma once

// The 2D actors' world with characters in it: one skeleton data shared by the body, head and
// torso skeletons, a library with a plain and a custom character and their parts, and actors
// that characters hold ("apple", "carrot", "bucket" and "tray" in the hands, "hat" and "cap" on
// the head, by their kinds' tags "Thing.<name>").
//
// Each attachment names its picture after the part it comes from, so a test reads a slot's
// picture to know which skin it shows.

#include "actors/characters/character_data_library.h"
#include "actors/factories/actor_factory_collection.h"
#include "actors/factories/addressable_actor_factory.h"
#include "actors/characters/draggable_2d_character.h"
#include "core/id/unique_id.h"
#include "engine/assets/addressables.h"
#include "engine/assets/object_template.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data_asset.h"
#include "tests/actors/actor_2d_world.h"

#include <map>
#include <string>
#include <vector>

namespace Farmyard::Testing {

// Slots name the attachment they want, and skins supply the picture for it. The skin "base" covers
// the two hands only, so head, body and legs get their pictures from the parts' skins.
// "farmer_head" and "curls" both fill head and hair, so the picture tells which of them is worn.
// The names here are repeated as plain strings in the constructor and in Character(), so a renamed
// skin, slot or animation has to change there too.
inline constexpr const char* kCharacterSkeletonText = R"(
skeleton character
bone root
bone body parent=root y=1
bone head parent=body y=0.8
bone hand_left parent=body x=-0.6 y=0.2
bone hand_right parent=body x=0.6 y=0.2
slot legs bone=root attachment=legs
slot body bone=body attachment=body
slot hand_left bone=hand_left attachment=hand
slot hand_right bone=hand_right attachment=hand
slot head bone=head attachment=head
slot hair bone=head attachment=hair

skin base
attachment hand_left hand picture=base_hand width=0.2 height=0.2
attachment hand_right hand picture=base_hand width=0.2 height=0.2
skin farmer_head
attachment head head picture=farmer_head width=0.8 height=0.8
attachment hair hair picture=farmer_hair width=0.8 height=0.3
skin shirt
attachment body body picture=shirt width=1 height=1
skin trousers
attachment legs legs picture=trousers width=1 height=1
skin curls
attachment hair hair picture=curls width=0.9 height=0.4
attachment head head picture=curls_face width=0.8 height=0.8
skin costume
attachment body body picture=costume width=1 height=1
attachment legs legs picture=costume_legs width=1 height=1

animation idle duration=1
animation blink duration=0.2
animation wave duration=0.5
animation drag duration=0.4
animation land duration=0.3
animation sit duration=0.5
animation eat duration=0.25
animation hold_left duration=1
animation hold_right duration=1
animation ring_bell duration=1
animation dance duration=1
)";

// The pointers are filled by the constructor, so a derived fixture can use all of them in its own
// constructor body.
class CharacterWorld : public Actor2DWorld {
protected:
    // The order matters: Part() and Data() append to the library, and Data() copies the
    // farmerHead, shirt and trousers pointers, which would still be null if the characters were
    // made before the parts.
    CharacterWorld() {
        skeletonData = Engine::Assets::Create<Engine::SkeletonDataAsset>("character");
        skeletonData->SetText(kCharacterSkeletonText);
        library = Engine::Assets::Create<Veltra::CharacterDataLibrary>("Characters");
        // The same key as the one Character() sets, and the storage tests read it from the saved
        // chunk.
        library->_isCharacterCustomizedKey = std::string("customized");
        farmerHead = Part("farmer_head", Veltra::CharacterPartType::Head, {"farmer_head"}, {"head", "hair"});
        shirt = Part("shirt", Veltra::CharacterPartType::Body, {"shirt"}, {"body"});
        trousers = Part("trousers", Veltra::CharacterPartType::Legs, {"trousers"}, {"legs"});
        curls = Part("curls", Veltra::CharacterPartType::Head, {"curls"}, {"head", "hair"});
        // Names both body and legs, which the shirt and the trousers name one each.
        costume = Part("costume", Veltra::CharacterPartType::Full, {"costume"}, {"body", "legs"});
        farmer = Data("farmer", false);
        maker = Data("maker", true);
        // These two lists decide which slots an object may go to: an apple matches the hands only
        // and a hat the head only.
        hands = Query("Hands", {"Thing.apple", "Thing.carrot", "Thing.bucket", "Thing.tray"});
        heads = Query("Heads", {"Thing.hat", "Thing.cap"});
    }

    // The name serves as the part's identity as well: a saved chunk refers to a part by it, as
    // "curls" in active_part_0. Adding the part to the library is what makes such a name
    // resolvable.
    Veltra::CharacterPartData* Part(const std::string& name, Veltra::CharacterPartType type,
                                    std::vector<std::string> skins, std::vector<std::string> attachments) {
        auto* part = Engine::Assets::Create<Veltra::CharacterPartData>(name);
        part->name = name;
        part->partType = type;
        part->skins = std::move(skins);
        part->attachmentNames = std::move(attachments);
        library->characterParts.emplace_back(part);
        return part;
    }

    // A character whose base look is the skin "base", dressed by default as the farmer.
    Veltra::CharacterData* Data(const std::string& id, bool custom) {
        auto* data = Engine::Assets::Create<Veltra::CharacterData>(id);
        data->id = id;
        data->isCustom = custom;
        // This skin has hand pictures only; the rest of the look comes from the three defaults
        // below.
        data->originalSkinParts = {"base"};
        data->defaultHead = farmerHead;
        data->defaultBody = shirt;
        data->defaultLegs = trousers;
        library->characters.emplace_back(data);
        return data;
    }

    // Each call adds a component of its own over the data asset passed in, so the body, head and
    // torso skeletons have separate tracks and slots although they share one asset.
    static Engine::SkeletonAnimation* Skeleton(Engine::Transform* parent, const char* name, Engine::SkeletonDataAsset* data) {
        auto* skeleton = Engine::GameObject::Create(name, parent)->AddComponent<Engine::SkeletonAnimation>();
        skeleton->SetSkeletonDataAsset(data);
        skeleton->loop = true;
        return skeleton;
    }

    // The position is relative to the parent: "HeadInVehicle" at local y 1.5 on a character
    // standing at y -3 is at world y -1.5.
    static Engine::Transform* Anchor(Engine::Transform* parent, const char* name, Engine::Vector3 local) {
        Engine::Transform* anchor = Engine::GameObject::Create(name, parent)->GetTransform();
        anchor->SetLocalPosition(local);
        return anchor;
    }

    // A 1 x 2 character standing at `at`, its actor id `id`, registered with the area. Its hands
    // are 0.6 to either side at y + 1.2 and its head anchor at y + 2.1.
    Veltra::Draggable2DCharacter* Character(const std::string& id, Engine::Vector3 at = {0, -3, 0}) {
        Veltra::Draggable2DCharacter* character = nullptr;
        {
            // The scope closes before AddActor() below, so the area receives the character with
            // its skeletons, anchors, queries and names already in place.
            Engine::BuildScope build;
            character = Actor<Veltra::Draggable2DCharacter>(id, at, {1, 2});
            character->GetGameObject()->AddComponent<Veltra::ID::UniqueID>()->SetID(id);
            Engine::Transform* root = character->GetTransform();
            character->_skeleton = Skeleton(root, "Body", skeletonData);
            character->_headSkeleton = Skeleton(root, "HeadSkeleton", skeletonData);
            character->_torsoSkeleton = Skeleton(root, "TorsoSkeleton", skeletonData);
            // The last name matches no slot in the skeleton text, so code that walks this list has
            // to cope with a slot that is not found.
            character->_headSkeletonSlots = {"head", "hair", "no_such_slot"};
            character->_torsoSkeletonSlots = {"body"};
            // The hand anchors lie on the hand bones: body y 1 plus hand y 0.2 gives 1.2, at x
            // -0.6 and 0.6.
            character->_leftHeldObjectTransform = Anchor(root, "LeftHand", {-0.6f, 1.2f, 0});
            character->_rightHeldObjectTransform = Anchor(root, "RightHand", {0.6f, 1.2f, 0});
            character->_headHeldObjectTransform = Anchor(root, "HeadTop", {0, 2.1f, 0});
            // 0.6 lower than "HeadTop"; a worn hat is moved to this anchor while the character is
            // seated.
            character->_headHeldObjectTransformWhileInVehicle = Anchor(root, "HeadInVehicle", {0, 1.5f, 0});
            character->shadowTransform = Anchor(root, "Shadow", {0, 0.05f, 0});
            character->_newCharacterUnlockedGraphic = Engine::GameObject::Create("New", root);
            character->_handHeldObjectFilterQuery = hands;
            character->_headHeldObjectFilterQuery = heads;
            character->_characterLibrary = library;
            character->_isCharacterKey = std::string("is_character");
            character->_isCharacterCustomizedKey = std::string("customized");
            // Each of these names has to be an animation in the skeleton text.
            character->_idleAnimation = "idle";
            character->_blinkAnimation = "blink";
            character->_idleVariationAnimations = {"wave"};
            character->_dragAnimation = "drag";
            character->_landingAnimation = "land";
            character->_eatAnimation = "eat";
            character->_holdingLeftAnimation = "hold_left";
            character->_holdingRightAnimation = "hold_right";
        }
        area->AddActor(character);
        return character;
    }

    // The kind of a small actor that characters hold, registered for the factory under
    // "actors/" + name; every instance gets a fresh id.
    Engine::ObjectTemplate* HeldKind(const std::string& name) {
        const std::string key = "actors/" + name;
        // A second object of the same name reuses the first template, so both share one kind and
        // the key is registered once for this world.
        if (auto known = heldKinds.find(name); known != heldKinds.end()) return known->second;
        Veltra::ActorTemplate* kind = Kind(name);
        // The save of a holding character stores this as the object's factory key, "actors/hat"
        // for a hat, and a load looks the template up by it.
        kind->addressableLocation = key;
        // The build function holds the kind weakly, so the template does not keep it alive. It
        // also captures this world and reads config, areas and dragging each time an instance is
        // made, so the world has to exist then.
        Engine::Weak<Veltra::ActorTemplate> weakKind = kind;
        auto* made = Engine::ObjectTemplate::Create(name, [this, weakKind](Engine::GameObject& root) {
            root.SetLayer(kPlacementLayer);
            root.AddComponent<Veltra::ID::UniqueID>()->randomizeOnAwake = true;
            // A kinematic body is not pulled down by gravity on its own.
            root.AddComponent<Engine::Rigidbody2D>()->SetBodyType(Engine::RigidbodyType2D::Kinematic);
            auto* box = root.AddComponent<Engine::BoxCollider2D>();
            // With the offset below, the box reaches from 0 to 0.4 above the origin and 0.2 to
            // either side. The origin is thus the bottom centre, as is the sprite's pivot, and an
            // object at y -3 stands on ground whose top is at -3.
            box->SetSize({0.4f, 0.4f});
            box->SetOffset({0, 0.2f});
            root.AddComponent<Engine::SpriteRenderer>()->SetSprite(
                Engine::Sprite::Create(nullptr, Engine::Rect(0, 0, 40, 40), {0.5f, 0}));
            root.AddComponent<Hoistel>()->_config = config;
            auto* actor = root.AddComponent<Veltra::Draggable2DObject>();
            actor->_areas = areas;
            actor->_draggingActors = dragging;
            actor->_template = weakKind;
            // Comes last, when the fields set above are in place.
            actor->WireDragEvents(actor->Draggable());
        });
        Veltra::AddressableActorFactory::RegisterTemplate(key, made);
        heldKinds[name] = made;
        return made;
    }

    // A small actor that characters hold, with a fixed id, registered with the area.
    Veltra::Draggable2DObject* Held(const std::string& name, const std::string& id, Engine::Vector3 at) {
        Engine::GameObject* made = Engine::Instantiate(HeldKind(name), at, Engine::Quaternion::Identity(), area->GetTransform());
        auto* held = made->GetComponent<Veltra::Draggable2DObject>();
        // Replaces the random id from the template. It is done before AddActor(), so the object
        // joins the area under the id the test knows.
        held->UniqueID()->SetID(id);
        area->AddActor(held);
        return held;
    }

    // The area's factory, which makes held actors that are nowhere to be found.
    void GiveAreaAFactory() {
        // The area and the factory share nothing but this collection, so both have to be given the
        // same one.
        auto* factories = Engine::Assets::Create<Veltra::ActorFactoryCollection>("Factories");
        area->_actorFactories = factories;
        Engine::BuildScope build;
        auto* factory = Engine::GameObject::Create("Factory")->AddComponent<Veltra::AddressableActorFactory>();
        factory->_collection = factories;
    }

    // The picture a slot of the skeleton shows, or "" when it shows nothing.
    static std::string Picture(Engine::SkeletonAnimation* skeleton, const char* slotName) {
        // A slot the skeleton lacks and a slot without an attachment both give "", so an empty
        // result does not tell them apart.
        const Engine::Slot* slot = skeleton->GetSkeleton()->FindSlot(slotName);
        const Engine::Attachment* attachment = slot ? slot->GetAttachment() : nullptr;
        return attachment ? attachment->spriteName : std::string();
    }
    // Unlike Picture(), this needs a slot name that exists in the skeleton, as the slot is used
    // without a null check.
    static float Alpha(Engine::SkeletonAnimation* skeleton, const char* slotName) {
        return skeleton->GetSkeleton()->FindSlot(slotName)->GetAlpha();
    }
    // The animation track `track` of the skeleton plays now, or "" for none.
    static std::string Playing(Engine::SkeletonAnimation* skeleton, int track = 0) {
        const Engine::TrackEntry* entry = skeleton->GetAnimationState()->GetCurrent(track);
        return entry ? entry->AnimationName() : std::string();
    }

    Engine::SkeletonDataAsset* skeletonData = nullptr;
    Veltra::CharacterDataLibrary* library = nullptr;
    Veltra::CharacterPartData *farmerHead = nullptr, *shirt = nullptr, *trousers = nullptr, *curls = nullptr,
                              *costume = nullptr;
    Veltra::CharacterData *farmer = nullptr, *maker = nullptr;
    Veltra::Tags::TagQuery *hands = nullptr, *heads = nullptr;
    // Keyed by the bare name, without "actors/". GoogleTest makes a new fixture for each test, so
    // the map starts empty and each test registers its kinds again.
    std::map<std::string, Engine::ObjectTemplate*> heldKinds;
};

} // namespace Farmyard::Testing
