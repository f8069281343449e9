/*
 * Adds saving, the way to the map menu and actor registration to a farm whose things already stand
 * under it. One LoadArea is made here and handed to the UI, so the buttons leave through the same
 * component. Each actor found is then tied to the area collection and given landing dust.
 */
#include "content/farm_area.h"

#include "content/actor_building.h"
#include "content/farm_ui.h"
#include "content/farm_animations.h"
#include "content/game_modes.h"
#include "content/scenes.h"

#include "actors/base_2d_actor.h"
#include "actors/registration/actor_registration_to_active_area.h"
#include "engine/core/game_object.h"
#include "flow/areas/area_collection.h"
#include "flow/areas/load_area.h"
#include "flow/areas/play_area.h"
#include "flow/save/save_on_quit.h"

#include <vector>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

void FurnishFarm(PlayArea* farm) {
    auto* areas = Assets::Find<AreaCollection>(kAreas);
    farm->_collection = areas;
    GameObject* root = farm->GetGameObject();
    AddSaveGame(root);
    root->AddComponent<SaveOnQuit>();
    auto* toMap = root->AddComponent<LoadArea>();
    toMap->areaScene = kMapMenuScene;
    BuildFarmUI(toMap);

    // Gathered before the loop, which itself adds components and child objects under the same
    // root. An actor created later is not covered.
    std::vector<Base2DActor*> things;
    root->GetComponentsInChildren(things, true);
    for (Base2DActor* thing : things) {
        auto* registration = thing->GetGameObject()->AddComponent<ActorRegistrationToActiveArea>();
        registration->areas = areas;
        registration->actor = thing;
        registration->registration = RegistrationType::Start;
        // The registry drops a destroyed actor by itself; asking the area on the way out would
        // only find it gone with its scene.
        registration->removal = RemoveType::None;
        LandingDust::AddTo(thing);
    }
}

} // namespace Farmyard::Content
