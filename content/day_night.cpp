/*
 * Builds a sky actor whose state machine moves between day and night, and a global light whose
 * colour the backdrop copies. A tap takes the actor from a resting state into a transition state,
 * which carries the heights, the two light colours, the shared light collection and the two show
 * events. Listeners on the actor answer those events by swapping the sun and moon pictures. In
 * late update one component keeps the actor beside the camera and another tints the scenery. The
 * light collection and events are found by name, so RegisterDayNightAssets comes before
 * BuildDayNight.
 */
#include "content/day_night.h"

#include "content/actor_building.h"
#include "content/interactions.h"
#include "content/pictures.h"
#include "content/props.h"

#include "abilities/interactions/graph_interaction.h"
#include "abilities/states/change_day_night_actor_state.h"
#include "actors/draggable_2d_object.h"
#include "actors/states/actor_state_machine.h"
#include "engine/assets/game_event.h"
#include "engine/core/game_object.h"
#include "engine/render/light_2d.h"
#include "engine/render/sprite_renderer.h"
#include "flow/areas/light_object_collection.h"
#include "flow/areas/play_area.h"
#include "flow/camera/main_camera.h"
#include "flow/camera/main_camera_collection.h"

#include <string>
#include <string_view>
#include <vector>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

// Each id is both the asset's name and the state's id: transitions name their next state by it,
// and the tap and the farm's load compare against it.
constexpr const char* kDay = "sun_and_moon.day";
constexpr const char* kNight = "sun_and_moon.night";
constexpr const char* kToDay = "sun_and_moon.to_day";
constexpr const char* kToNight = "sun_and_moon.to_night";
constexpr const char* kLights = "FarmLights";
constexpr const char* kShowTheSun = "ShowTheSun";
constexpr const char* kShowTheMoon = "ShowTheMoon";
const Color kNightLight(0.22f, 0.26f, 0.5f, 1);
// World y of the sky actor's foot at rest (its picture's middle 0.6 higher) and below the hills.
constexpr float kRestY = 1.7f;
constexpr float kSetY = -4.5f;
// Its place right of the view's middle.
constexpr float kFromCameraX = 5.9f;

// Both directions use the same pair of heights; only the id, the state that follows and the order
// of the two colours differ.
ChangeDayNightActorState* Transition(const char* id, const char* next, Color from, Color to) {
    auto* state = Assets::Create<ChangeDayNightActorState>(id);
    state->SetID(id);
    state->_startY = kRestY;
    state->_targetY = kSetY;
    state->_startLightColor = from;
    state->_targetLightColor = to;
    state->_transitionTime = 2;
    // The same collection that BuildDayNight gives to the LightObject, which is how a transition
    // and the farm's light are linked.
    state->_lights = Assets::Find<LightObjectCollection>(kLights);
    state->_nextStateID = std::string(next);
    state->_showTheSunEvent = Assets::Find<VoidGameEvent>(kShowTheSun);
    state->_showTheMoonEvent = Assets::Find<VoidGameEvent>(kShowTheMoon);
    return state;
}

// Gives an empty string when the actor, its machine or its current state is missing. That equals
// neither kDay nor kNight, so callers simply do nothing.
std::string StateOf(const Actor* actor) {
    const ActorStateMachine* machine = actor ? actor->StateMachine() : nullptr;
    const StateMachines::State* current = machine ? machine->CurrentState() : nullptr;
    return current ? current->ID() : std::string();
}

// Keeps the sky actor beside the camera as the view slides; its height is the transitions'.
class FollowTheView : public Component {
public:
    Weak<MainCameraCollection> cameras;

protected:
    void OnLateUpdate() override {
        MainCameraCollection* collection = cameras.Get();
        Veltra::MainCamera* camera = collection && collection->Count() > 0 ? collection->FirstActiveAndEnabled() : nullptr;
        Transform* view = camera ? camera->CachedTransform() : nullptr;
        if (!view) return;
        // The whole position is read back and only x replaced, so a height set by a running
        // transition survives. With the view at x = 3 the actor stands at 8.9.
        Vector3 at = GetTransform()->Position();
        at.x = view->Position().x + kFromCameraX;
        GetTransform()->SetPosition(at);
    }
};

// Lights are not drawn: the farm's backdrop takes the global light's colour instead, the sky
// fully and what stands before it by half.
class TintByTheLight : public Component {
public:
    Weak<Light2D> light;

protected:
    void OnStart() override {
        // Collected once, at the start: scenery pictures made after this are not tinted.
        for (SpriteRenderer* renderer : FindObjectsOfType<SpriteRenderer>()) {
            const std::string& name = renderer->GetGameObject()->GetName();
            // The exact name is tested first because "scenery/sky" also begins with "scenery/" and
            // would otherwise get the half tint.
            if (name == "scenery/sky") _sky.emplace_back(renderer);
            else if (name.rfind("scenery/", 0) == 0) _scenery.emplace_back(renderer);
        }
    }
    void OnLateUpdate() override {
        const Light2D* lit = light.Get();
        if (!lit) return;
        const Color full = lit->color;
        // Halfway from white to the light: a light of (0.22, 0.26, 0.5) gives the scenery (0.61,
        // 0.63, 0.75), while the sky takes the light's colour as it is.
        const Color half = Color::Lerp(Color::White(), full, 0.5f);
        for (const auto& renderer : _sky)
            if (renderer) renderer->SetColor(full);
        for (const auto& renderer : _scenery)
            if (renderer) renderer->SetColor(half);
    }

private:
    std::vector<Weak<SpriteRenderer>> _sky, _scenery;
};

// The sky's kind: day and night, and the transitions between them.
ActorTemplate* SkyKind(ActorTemplate* kind) {
    // Reached both from the registered kind and from SunAndMoon, so the first call builds the
    // machine and later ones leave it alone; the states are thus not created twice.
    if (kind->stateMachine) return kind;
    auto* day = Assets::Create<ActorState>(kDay);
    day->SetID(kDay);
    auto* night = Assets::Create<ActorState>(kNight);
    night->SetID(kNight);
    auto* machine = Assets::Create<ActorStateMachine>("SunAndMoonMachine");
    // To night the light goes from white to kNightLight and ends in kNight; to day it runs back
    // and ends in kDay.
    machine->SetDefaultStates({day, night, Transition(kToNight, kNight, Color::White(), kNightLight),
                               Transition(kToDay, kDay, kNightLight, Color::White())});
    kind->stateMachine = machine;
    kind->defaultState = day;
    return kind;
}

// One listener does both halves of the swap, so after its event `shown` is on and `hidden` is off
// whatever they were before. The pictures are held weakly, as the response may outlive them.
void ShowOn(GameObject& object, const char* eventName, SpriteRenderer* shown, SpriteRenderer* hidden) {
    auto* listener = object.AddComponent<GameEventListener<void>>();
    listener->gameEvent = Assets::Find<VoidGameEvent>(eventName);
    listener->response.Add([shown = Weak<SpriteRenderer>(shown), hidden = Weak<SpriteRenderer>(hidden)] {
        if (shown) shown->SetEnabled(true);
        if (hidden) hidden->SetEnabled(false);
    });
}

void SunAndMoon(PlayArea* farm) {
    GameObject* object = Spot(farm, "SunAndMoon", {kFromCameraX, kRestY, 0});
    auto* sky = Dress2D<Draggable2DObject>(object, "SunAndMoon", "farm.sun_and_moon", {1.2f, 1.2f}, "Sky.SunAndMoon");
    SkyKind(sky->_template.Get());
    // Tapped, never carried.
    sky->Draggable()->isDropOnly = true;
    // Behind the hills, which it sets behind.
    SpriteRenderer* sun = Picture("sky/sun", object->GetTransform(), {0, 0.6f, 0}, -35);
    SpriteRenderer* moon = Picture("sky/moon", object->GetTransform(), {0, 0.6f, 0}, -35);
    // Matches the default state, day, until an event swaps the pictures.
    moon->SetEnabled(false);
    ShowOn(*object, kShowTheSun, sun, moon);
    ShowOn(*object, kShowTheMoon, moon, sun);
    object->AddComponent<FollowTheView>()->cameras = Assets::Find<MainCameraCollection>(kMainCameras);

    AddTapGraph(*object, "SunAndMoonTapped", false, [](ScriptMachine&, Actor* actor, GraphInteraction& interaction) {
        // During a transition the state is neither kDay nor kNight, so a tap then changes nothing
        // and cannot restart or reverse it.
        const std::string state = StateOf(actor);
        if (state == kDay) actor->ChangeState(kToNight);
        else if (state == kNight) actor->ChangeState(kToDay);
        // Finished on every path, also when the tap changed no state, so that the interaction does
        // not stay open.
        interaction.FinishGraphInteraction();
    });

    // The farm keeps the sky's state; left at night, the night falls again on the next visit,
    // which also brings the light back to it.
    WhenFarmLoaded(farm, *object, [self = Weak<Actor>(sky)](Object*) {
        if (self && StateOf(self.Get()) == kNight) self->ChangeState(kToNight);
    });
}

} // namespace

void RegisterDayNightAssets() {
    Assets::Create<LightObjectCollection>(kLights);
    Assets::Create<VoidGameEvent>(kShowTheSun);
    Assets::Create<VoidGameEvent>(kShowTheMoon);
    // Dresses the object with the same names and size as SunAndMoon does; keep the two calls
    // alike, or the actor would differ by the way it was made.
    RegisterKind("SunAndMoon", "farm.sun_and_moon", [](GameObject& object) {
        auto* sky = Dress2D<Draggable2DObject>(&object, "SunAndMoon", "farm.sun_and_moon", {1.2f, 1.2f}, "Sky.SunAndMoon");
        SkyKind(sky->_template.Get());
    });
}

// The light is a child of the farm and joins the shared collection before the sky actor is built.
// The tint component gets this very light, so what a transition does to its colour shows on the
// backdrop.
void BuildDayNight(PlayArea* farm) {
    GameObject* lightObject = GameObject::Create("GlobalLight", farm->GetTransform());
    auto* light = lightObject->AddComponent<Light2D>();
    light->lightType = Light2DType::Global;
    lightObject->AddComponent<LightObject>()->_lights = Assets::Find<LightObjectCollection>(kLights);
    lightObject->AddComponent<TintByTheLight>()->light = light;
    SunAndMoon(farm);
}

} // namespace Farmyard::Content
