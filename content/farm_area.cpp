#include "content/farm_area.h"

#include "content/game_modes.h"
#include "content/leave_on_key.h"
#include "content/props.h"
#include "content/scenes.h"

#include "actors/actor_template.h"
#include "actors/base_2d_actor.h"
#include "actors/drag/hoistel.h"
#include "actors/registration/actor_registration_to_active_area.h"
#include "core/id/unique_id.h"
#include "engine/core/game_object.h"
#include "flow/areas/area_collection.h"
#include "flow/areas/load_area.h"
#include "flow/areas/play_area.h"
#include "flow/save/save_on_quit.h"

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

// The farm's scene objects: each keeps its "so:" id in every save.
struct FarmActor {
    const char* id;
    const char* name;
    Vector3 at;
    Vector2 size;
    Color color;
};
const FarmActor kFarmActors[] = {
    {"so:farm.cow", "Cow", {-6.2f, -2.45f, 0}, {1.6f, 1.1f}, Color(0.95f, 0.95f, 0.92f, 1)},
    {"so:farm.pig", "Pig", {-4.5f, -2.6f, 0}, {1.1f, 0.8f}, Color(0.98f, 0.7f, 0.75f, 1)},
    {"so:farm.sheep", "Sheep", {-1.2f, -2.55f, 0}, {1.1f, 0.9f}, Color(0.85f, 0.85f, 0.82f, 1)},
    {"so:farm.hen", "Hen", {0.8f, -2.7f, 0}, {0.6f, 0.6f}, Color(0.7f, 0.35f, 0.2f, 1)},
    {"so:farm.tractor", "Tractor", {5.8f, -2.35f, 0}, {2.0f, 1.3f}, Color(0.8f, 0.15f, 0.1f, 1)},
};

} // namespace

void RegisterFarmActors() {
    for (const FarmActor& actor : kFarmActors) Assets::Create<ActorTemplate>(actor.name)->displayName = actor.name;
}

void FurnishFarm(PlayArea* farm) {
    auto* areas = Assets::Find<AreaCollection>(kAreas);
    farm->_collection = areas;
    GameObject* root = farm->GetGameObject();
    AddSaveGame(root);
    root->AddComponent<SaveOnQuit>();
    auto* toMenu = root->AddComponent<LoadArea>();
    toMenu->areaScene = kMainMenuScene;
    root->AddComponent<LeaveOnKey>()->leave = toMenu;

    for (const FarmActor& placed : kFarmActors) {
        // Until actors fall to the ground they stay where the child lets them go.
        GameObject* object = Draggable(placed.name, placed.at, placed.size, placed.color, false)->GetGameObject();
        object->AddComponent<ID::UniqueID>()->SetID(placed.id);
        auto* actor = object->AddComponent<Base2DActor>();
        actor->_template = Assets::Find<ActorTemplate>(placed.name);
        auto* registration = object->AddComponent<ActorRegistrationToActiveArea>();
        registration->areas = areas;
        registration->actor = actor;
        registration->registration = RegistrationType::Start;
    }
}

} // namespace Farmyard::Content
