#include "content/farm_scene_props.h"

#include "content/actor_building.h"
#include "content/interactions.h"
#include "content/pictures.h"
#include "content/sounds.h"

#include "abilities/interactions/graph_interaction.h"
#include "abilities/props/cloud_move.h"
#include "abilities/props/tv_screen.h"
#include "abilities/props/turn_on_next_item_in_list.h"
#include "actors/static_2d_object.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_pictures.h"
#include "engine/render/texture_2d.h"
#include "flow/areas/play_area.h"
#include "flow/sound/sound_set.h"

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;
using Veltra::Abilities::CloudMove;
using Veltra::Abilities::TurnOnNextItemInList;
using Veltra::Abilities::TVScreen;

namespace {

// The clouds drift in a space this much smaller than the world: the drift's limits then span
// the whole farm and the view past its ends, the clouds the upper sky, their shadows the ground.
constexpr float kCloudSpace = 0.45f;
const Vector3 kCloudSpaceAt{-4, -1.8f, 25};
constexpr int kCloudOrder = -33; // before the sun and the moon, behind the hills
constexpr int kCloudShadowOrder = 1;

Texture* PictureTexture(const char* name) {
    Sprite* sprite = SvgPictures::Load(name);
    return sprite ? sprite->GetTexture() : nullptr;
}

void TV(GameObject& object) {
    auto* tv = Dress2D<Static2DObject>(&object, "TV", "farm.tv", {1.9f, 2.1f}, "Thing.TV");
    tv->Draggable()->isDropOnly = true;
    Picture("farm/tv", object.GetTransform(), {0, 0, 0}, 2);
    // Off until tapped; its own picture is the static between channels.
    SpriteRenderer* screen = Picture("farm/tv_static", object.GetTransform(), {-0.12f, 1.12f, 0}, 3);
    screen->SetEnabled(false);
    auto* set = screen->GetGameObject()->AddComponent<TVScreen>();
    // The last channel has no picture of its own: it shows the farm as the camera sees it.
    set->allChannels = {PictureTexture("farm/tv_channel_cartoon"), PictureTexture("farm/tv_channel_weather"), nullptr};
    set->channelSounds = {Assets::Find<SoundSet>(kTVCartoonSounds), Assets::Find<SoundSet>(kTVWeatherSounds)};
    set->staticAudioSet = Assets::Find<SoundSet>(kTVStaticSounds);
    set->turnOnSoundSet = Assets::Find<SoundSet>(kTVOnSounds);
    set->turnOffSoundSet = Assets::Find<SoundSet>(kTVOffSounds);
    AddTapGraph(object, "TVTapped", false, [set = Weak<TVScreen>(set)](ScriptMachine&, Actor*, GraphInteraction& interaction) {
        if (set) set->ChangeToNewChannel();
        interaction.FinishGraphInteraction();
    });
}

void FlowerBox(GameObject& object) {
    auto* box = Dress2D<Static2DObject>(&object, "FlowerBox", "farm.flower_box", {1.4f, 0.45f}, "Thing.FlowerBox");
    box->Draggable()->isDropOnly = true;
    Picture("farm/flower_box", object.GetTransform(), {0, 0, 0}, 2);
    auto* flowers = object.AddComponent<TurnOnNextItemInList>();
    const Color tints[] = {{1, 0.55f, 0.7f, 1}, {1, 1, 1, 1}, {0.6f, 0.7f, 1, 1}};
    for (int i = 0; i < 3; ++i) {
        SpriteRenderer* flower = Picture("farm/flower", object.GetTransform(), {-0.4f + 0.4f * static_cast<float>(i), 0.2f, 0}, 1);
        flower->SetColor(tints[i]);
        flower->GetGameObject()->SetActive(false);
        flowers->objectsToTurnOn.emplace_back(flower->GetGameObject());
    }
    AddTapGraph(object, "FlowerBoxTapped", false,
                [flowers = Weak<TurnOnNextItemInList>(flowers)](ScriptMachine&, Actor*, GraphInteraction& interaction) {
                    if (flowers) flowers->TurnOnNext();
                    interaction.FinishGraphInteraction();
                });
}

void Clouds() {
    GameObject* space = GameObject::Create("Clouds");
    space->GetTransform()->SetPosition(kCloudSpaceAt);
    space->GetTransform()->SetLocalScale({kCloudSpace, kCloudSpace, 1});
    // Where each starts in the drift's space, its shadow's height there and its first speed.
    struct Start {
        float x, y, shadowY, speed;
    };
    const Start starts[] = {{-105, 9, -12, 0.5f}, {-70, 6.5f, -9, 0.8f}, {-30, 10.5f, -15, 0.4f},
                            {5, 7.5f, -10, 0.7f},  {45, 9.5f, -8.5f, 0.6f}, {85, 5.5f, -13, 0.9f}};
    for (const Start& start : starts) {
        // At the pictures' own size in the world, whatever the space's scale.
        SpriteRenderer* cloud = Picture("sky/cloud", space->GetTransform(), {start.x, start.y, 0}, kCloudOrder);
        cloud->GetTransform()->SetLocalScale({1 / kCloudSpace, 1 / kCloudSpace, 1});
        SpriteRenderer* shadow = Picture("sky/cloud_shadow", cloud->GetTransform(), {0, 0, 0}, kCloudShadowOrder);
        shadow->GetTransform()->SetPosition(space->GetTransform()->TransformPoint({start.x, start.shadowY, 0}));
        auto* drift = cloud->GetGameObject()->AddComponent<CloudMove>();
        drift->cloud = cloud->GetGameObject();
        drift->shadow = shadow->GetGameObject();
        drift->speed = start.speed;
    }
}

} // namespace

void RegisterFarmScenePropAssets() {
    RegisterKind("TV", "farm.tv", [](GameObject& object) { TV(object); });
    RegisterKind("FlowerBox", "farm.flower_box", [](GameObject& object) { FlowerBox(object); });
}

void BuildFarmSceneProps(PlayArea* farm) {
    TV(*Spot(farm, "TV", {kFarmTVX, -3, 0}));
    FlowerBox(*Spot(farm, "FlowerBox", {kFarmFlowerBoxX, -3, 0}));
    Clouds();
}

} // namespace Farmyard::Content
