/*
 * Puts up a signpost that, when tapped, takes the camera to the farm's east end. The factory and
 * BuildFarmSignpost share one builder, and only the latter adds the play area, which the builder
 * does not know.
 */
#include "content/farm_signpost.h"

#include "content/actor_building.h"
#include "content/pictures.h"
#include "content/player_controller.h"
#include "content/props.h"

#include "abilities/interactions/interaction_kinds.h"
#include "actors/static_2d_object.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_pictures.h"
#include "flow/camera/main_camera_collection.h"

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

const Vector3 kSignpostAt{5.5f, -3, 0};
// The view's half width in world units: 640 pixels at 72 a unit.
constexpr float kHalfView = 640.0f / 72;

// Returns the interaction rather than the actor, so that the caller can still set its play area.
MoveAreaInteraction* Signpost(GameObject& object) {
    auto* signpost = Dress2D<Static2DObject>(&object, "Signpost", "farm.signpost", {0.8f, 1.5f}, "Thing.Sign");
    signpost->Draggable()->isDropOnly = true;
    auto* picture = object.AddComponent<SpriteRenderer>();
    picture->SetSprite(SvgPictures::Load("farm/signpost"));
    picture->SetSortingOrder(2);
    auto* move = object.AddComponent<MoveAreaInteraction>();
    move->_tags = Assets::Find<Tags::TagContainer>("SignpostPressTags");
    if (!move->_tags) move->_tags = TagsOf("SignpostPressTags", {kPressedInteractionTag});
    move->_mainCamera = Assets::Find<MainCameraCollection>(kMainCameras);
    move->newCameraXBounds = {kFarmWestEnd, kFarmEastEnd};
    // Half a view, about 8.89 units, short of the end: the view's right edge then lies on the
    // bound and shows nothing beyond it.
    move->newCameraPosition = {kFarmEastEnd - kHalfView, kFarmCameraY};
    return move;
}

} // namespace

void RegisterFarmSignpostAssets() {
    RegisterKind("Signpost", "farm.signpost", [](GameObject& object) { Signpost(object); });
}

void BuildFarmSignpost(PlayArea* area) { Signpost(*Spot(area, "Signpost", kSignpostAt))->_playArea = area; }

} // namespace Farmyard::Content
