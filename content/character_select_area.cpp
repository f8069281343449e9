/*
 * Registers the hats, the stand they hang on and the scene that shows them, and builds that scene
 * when it loads. Registration puts every hat kind into a shared collection and gives the actor
 * factory a template for each hat and for the stand; the scene's spawner is pointed at that
 * collection and at the stand's factory key. When the area reports that it has loaded, the spawner
 * receives its area and factory, then the game mode is started and given its saved state. Hats and
 * stands add themselves to the area when they start.
 */
#include "content/character_select_area.h"

#include "content/menu_area.h"
#include "content/actor_building.h"
#include "content/game_modes.h"
#include "content/pictures.h"
#include "content/props.h"
#include "content/scenes.h"

#include "actors/accessories/accessory.h"
#include "actors/accessories/accessory_collection.h"
#include "actors/accessories/accessory_holder.h"
#include "actors/accessories/accessory_spawner.h"
#include "actors/accessories/accessory_template.h"
#include "actors/factories/actor_factory_collection.h"
#include "actors/factories/addressable_actor_factory.h"
#include "core/timing/ovistat.h"
#include "engine/assets/addressables.h"
#include "engine/assets/game_event.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_pictures.h"
#include "flow/areas/area_collection.h"
#include "flow/areas/load_area.h"
#include "flow/areas/play_area.h"
#include "flow/game_modes/character_select_game_mode.h"
#include "flow/save/save_slot_ref.h"
#include "flow/save/storage_container.h"
#include "flow/settings/game_settings.h"

#include <string>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

const AssetReference kCharacterSelectScene{"9b4e2d71-3c5a-4f08-a6e1-d27c8f0b5a39", "scenes/character_select"};
constexpr const char* kSceneName = "CharacterSelect";
constexpr const char* kAccessories = "Accessories";
// Serves as the stand's id and, through FactoryKey, as the key the spawner finds its template by,
// so both places must use this constant.
constexpr const char* kStandId = "character_select.Stand";
constexpr const char* kHatTag = "Accessory.Hat";

struct Kind {
    const char* id;
    const char* name;
    const char* picture;
    Color tint;
    const char* unlockKey; // none: never locked
};
// The templates keep references to these entries, which works because the table lives as long as
// the program. An id is also what a hat is saved and found under, so changing one cuts the tie to
// hats already saved.
constexpr Kind kKinds[] = {
    {"accessory.straw_hat", "StrawHat", "villager/hat_straw", Color::White(), nullptr},
    {"accessory.cap", "Cap", "villager/hat_cap", Color::White(), nullptr},
    {"accessory.crown", "Crown", "villager/hat_crown", Color::White(), nullptr},
    // Locked until something unlocks it: never hung up meanwhile.
    {"accessory.red_cap", "RedCap", "villager/hat_cap", Color(1, 0.45f, 0.4f, 1), "Unlocks.Accessories.red_cap"},
};

// Made by the spawner or restored by the area: each joins the area itself once it starts.
class JoinTheArea : public Component {
protected:
    void OnStart() override {
        auto* actor = GetComponent<Base2DActor>();
        auto* areas = Assets::Find<AreaCollection>(kAreas);
        // The first active area is asked for only when the collection has one, so an actor that
        // starts without an area simply stays outside.
        Area* area = areas && areas->Count() > 0 ? areas->FirstActiveAndEnabled() : nullptr;
        // An actor the area already knows by its id, such as a restored one, is not added a second
        // time.
        if (actor && area && !area->FindActor(actor->ID(), true)) area->AddActor(actor);
    }
};

// Hats are drawn above the stand's order of 3, so a hung hat covers the top of the pole.
constexpr int kHatOrder = 9;
constexpr int kStandOrder = 3;

// The root of several asset names: "StrawHat" gives "StrawHatAccessory", and from that come the
// kind "StrawHatAccessoryTemplate" and its tags "StrawHatAccessoryTemplateTags".
std::string DressName(const Kind& kind) { return std::string(kind.name) + "Accessory"; }

// The kind of an accessory, under the name its dressing looks it up by.
AccessoryTemplate* AccessoryKind(const Kind& kind) {
    // Must match the name Dress2D puts together from the same DressName, or the dressed hat would
    // get another kind than this one.
    const std::string name = DressName(kind) + "Template";
    if (auto* known = Assets::Find<AccessoryTemplate>(name)) return known;
    auto* made = Assets::Create<AccessoryTemplate>(name);
    made->displayName = kind.name;
    made->tags = TagsOf(name + "Tags", {"Thing.Clothing.Hat"});
    made->addressableLocation = FactoryKey(kind.id);
    made->accessoryTag = Tags::Tag::CreateTag(kHatTag);
    made->uniqueId = std::string(kind.id);
    // The driver wheel shows it on a character's head.
    made->previewSprite = SvgPictures::Load(kind.picture);
    // Kinds without a key keep the template's own lock state; only the red cap is locked here.
    if (kind.unlockKey) {
        made->isLocked = true;
        made->unlockKey = TextReference::Fixed(kind.unlockKey);
    }
    return made;
}

void Accessory(GameObject& object, const Kind& kind) {
    // Has to come before Dress2D, which looks the kind up by name and would otherwise create a
    // plain actor template there, without the hat's tag, preview or lock.
    AccessoryKind(kind);
    auto* accessory = Dress2D<Veltra::Accessory>(&object, DressName(kind), kind.id, {0.8f, 0.3f}, "Thing.Clothing.Hat");
    accessory->pickUpCollider = accessory->GetComponent<BoxCollider2D>();
    // Its id is its kind's, so that a later visit finds it.
    accessory->UniqueID()->SetID(kind.id);
    Picture(kind.picture, accessory->GetTransform(), {0, 0.15f, 0}, kHatOrder)->SetColor(kind.tint);
    object.AddComponent<JoinTheArea>();
}

// A stand's origin is where its accessory hangs: the hook on top of its pole.
constexpr float kStandHeight = 1.6f;

void Stand(GameObject& object) {
    auto* stand = Dress2D<AccessoryHolder>(&object, "AccessoryStand", kStandId, {1, kStandHeight}, "Thing.Furniture.Stand");
    // Dress2D stands a body on its origin, from 0 up to 1.6. This origin is the hook at the top,
    // so the box is moved to a centre of -0.8 and reaches from -1.6 up to 0.
    stand->GetComponent<BoxCollider2D>()->SetOffset({0, -kStandHeight / 2});
    stand->_accessoryTag = Tags::Tag::CreateTag(kHatTag);
    stand->Draggable()->isDropOnly = true;
    GameObject* hook = GameObject::Create("Hook", stand->GetTransform());
    hook->SetLayer(kPlacementLayer);
    auto* edge = hook->AddComponent<EdgeCollider2D>();
    // The place to drop a hat is 0.6 wide and level with the stand's origin, so a hat lands at the
    // hook and not along the pole.
    edge->SetPoints({{-0.3f, 0}, {0.3f, 0}});
    edge->SetIsTrigger(true);
    stand->_dropSnapCollider = edge;
    Picture("accessories/stand", stand->GetTransform(), {0, -kStandHeight, 0}, kStandOrder);
    // The spawner names each stand after its accessory.
    stand->UniqueID()->Randomize();
    object.AddComponent<JoinTheArea>();
}

// The area's game mode is a scene object that is never current: areas reuse the persistent
// mode. It is loaded once the area's actors are back, so that the spawner finds them.
void LoadTheModeWhenLoaded(PlayArea* area, CharacterSelectGameMode* mode, AccessorySpawner* spawner) {
    area->_onLoadFinished = Assets::Create<ObjectGameEvent>("CharacterSelectLoadFinished");
    auto* listener = area->GetGameObject()->AddComponent<GameEventListener<Object*>>();
    listener->gameEvent = area->_onLoadFinished;
    // Shared through a pointer, so that every copy of the response sees the same flag and the mode
    // is started once even if the event is raised again.
    auto loaded = std::make_shared<bool>(false);
    listener->response.Add([loaded, area = Weak<PlayArea>(area), mode = Weak<CharacterSelectGameMode>(mode),
                            spawner = Weak<AccessorySpawner>(spawner)](Object* const&) {
        // The flag is set only after these checks, so a call that finds something missing doesn't
        // use up the one start.
        if (*loaded || !area || !mode || !spawner) return;
        *loaded = true;
        // The spawner gets its area and factory before the mode starts, so that whatever the start
        // sets off finds them filled in.
        spawner->activeArea = area.Get();
        spawner->actorFactory = FindObjectOfType<AddressableActorFactory>();
        mode->Initialize("");
        mode->StartArea(area.Get());
        // Without an active save slot the mode stays as StartArea left it, and nothing is loaded.
        const SaveSlotRef slot = SaveSlotRef::Active();
        if (!slot) return;
        mode->Load(slot->Storage()->GetChunk("__game_mode"), area.Get(),
                   Quillfen::Ovistat::OpenNewTimerContext("CharacterSelect_LoadGameMode"));
    });
}

void BuildScene() {
    // The area comes first because the ground, the stands, the spawner and the mode all become its
    // children.
    auto* area = GameObject::Create(kSceneName)->AddComponent<PlayArea>();
    area->_rootScene = kCharacterSelectScene;
    area->_collection = Assets::Find<AreaCollection>(kAreas);
    area->_actorFactories = Assets::Find<ActorFactoryCollection>("ActorFactories");
    area->_dragConfig = DragConfig();
    area->_canDragCamera = false;
    AreaSettings();
    AreaCamera(Color(0.93f, 0.85f, 0.7f, 1), 0);
    AddSaveGame(area->GetGameObject());

    GameObject* ground = GameObject::Create("Ground collider", area->GetTransform());
    ground->SetLayer(kGroundLayer);
    ground->GetTransform()->SetPosition({0, -4, 0});
    // Two high and centred on -4, the box has its top at -3, the level the first row of stands is
    // placed on.
    ground->AddComponent<BoxCollider2D>()->SetSize({20, 2});
    Picture("scenery/ground", nullptr, {0, -3.05f, 0}, 0);

    GameObject* stands = GameObject::Create("Stands", area->GetTransform());
    // The first row stands on the ground.
    stands->GetTransform()->SetPosition({-4.75f, -3 + kStandHeight, 0});
    auto* spawner = GameObject::Create("AccessorySpawner", area->GetTransform())->AddComponent<AccessorySpawner>();
    spawner->accessories = Assets::Find<AccessoryCollection>(kAccessories);
    spawner->accessoryHolderTemplatePath = FactoryKey(kStandId);
    spawner->accessoryHolderRoot = stands->GetTransform();

    GameObject* modeObject = GameObject::Create("CharacterSelectGameMode", area->GetTransform());
    auto* mode = modeObject->AddComponent<CharacterSelectGameMode>();
    // The mode belongs to this scene and goes with it; left disabled, it is driven by the direct
    // calls of the load-finished listener.
    mode->_dontDestroyOnLoad = false;
    mode->_pausable = false;
    mode->SetEnabled(false);
    LoadTheModeWhenLoaded(area, mode, spawner);

    // Escape goes back to the map, keeping what was left here.
    LeaveOnKey(*area->GetGameObject(), kMapMenuScene, KeyCode::Escape, true);
}

} // namespace

void RegisterCharacterSelectArea() {
    auto* accessories = Assets::Create<AccessoryCollection>(kAccessories);
    for (const Kind& kind : kKinds) {
        accessories->Add(AccessoryKind(kind));
        // Registered directly and not through RegisterKind, which would replace the id with a
        // random one: a hat has to keep the fixed id of its kind. The captured reference points
        // into the static table, not at a loop copy.
        AddressableActorFactory::RegisterTemplate(
            FactoryKey(kind.id), ObjectTemplate::Create(DressName(kind), [&kind](GameObject& root) { Accessory(root, kind); }));
    }
    AddressableActorFactory::RegisterTemplate(FactoryKey(kStandId), ObjectTemplate::Create("AccessoryStand", Stand));
    // The reference's key leads to the scene's name, and the name leads to the builder registered
    // next, so both calls need the same name.
    Addressables::RegisterScene(kCharacterSelectScene.runtimeKey, kSceneName);
    Scenes::Register({kSceneName, -1, [](Scene) { BuildScene(); }});
}

void AddCharacterSelectKey(GameObject& menuRoot) { LeaveOnKey(menuRoot, kCharacterSelectScene, KeyCode::C); }

} // namespace Farmyard::Content
