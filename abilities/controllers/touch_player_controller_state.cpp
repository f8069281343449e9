#include "abilities/controllers/touch_player_controller_state.h"

#include "abilities/controllers/touch_player_controller.h"
#include "actors/actor.h"
#include "actors/drag/hoistel.h"
#include "actors/drag/hoistel_config.h"
#include "actors/draggable_2d_pawn.h"
#include "core/utilities/sorted_insertion.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "flow/camera/main_camera.h"
#include "flow/camera/main_camera_collection.h"

namespace Veltra {

namespace {

struct BlockState {
    bool blocked = false;
};

constexpr std::size_t kSensedCapacity = 10;
constexpr std::size_t kRayHitCapacity = 100;

} // namespace

bool TouchPlayerControllerState::BLOCKACTORINTERACTIONS() {
    const BlockState* state = Engine::Runtime::TryRunState<BlockState>();
    return state && state->blocked;
}

void TouchPlayerControllerState::SetBLOCKACTORINTERACTIONS(bool block) {
    if (!Engine::Runtime::TryCurrent()) return;
    Engine::Runtime::RunState<BlockState>().blocked = block;
}

int ActorDistanceComparer::Compare(const Actor* x, const Actor* y) const {
    const float dx = x ? Engine::Vector3::Distance(origin, x->GetTransform()->Position()) : 0.0f;
    const float dy = y ? Engine::Vector3::Distance(origin, y->GetTransform()->Position()) : 0.0f;
    return dx < dy ? -1 : (dx > dy ? 1 : 0);
}

TouchPlayerController* TouchPlayerControllerState::TouchPlayerController() const {
    return dynamic_cast<Veltra::TouchPlayerController*>(Controller());
}

void TouchPlayerControllerState::Enter() {
    PlayerControllerState::Enter();
    // Made once and reused: sensing allocates nothing per frame.
    _rayHits.reserve(kRayHitCapacity);
    _frontSensedActors.reserve(kSensedCapacity);
    _backSensedActors.reserve(kSensedCapacity);
    _isActive = true;
}

void TouchPlayerControllerState::Exit(bool forceExit) {
    _isActive = false;
    PlayerControllerState::Exit(forceExit);
}

void TouchPlayerControllerState::Update() {
    PlayerControllerState::Update();
    UpdateClosestInteractions();
}

// Drag events

void TouchPlayerControllerState::OnGrabbed(Hoistel* source) {
    Veltra::Controller* owner = Controller();
    if (!source || !owner) return;
    if (Draggable2DPawn* pawn = _pawnCache.GetComponent(source->GetGameObject())) owner->Possess(pawn);
}

void TouchPlayerControllerState::OnPlaced(Hoistel* source, Hoistel* /*target*/) { UnpossessDraggable(source); }

void TouchPlayerControllerState::OnPlacedOnUI(Hoistel* source, UI::PanelSettings* /*target*/) {
    UnpossessDraggable(source);
}

void TouchPlayerControllerState::OnReleased(Hoistel* source) { UnpossessDraggable(source); }

void TouchPlayerControllerState::OnActorSpawned(Actor* /*newActor*/) {}

void TouchPlayerControllerState::UnpossessDraggable(Hoistel* source) {
    Veltra::Controller* owner = Controller();
    if (!source || !owner) return;
    Draggable2DPawn* pawn = _pawnCache.GetComponent(source->GetGameObject());
    if (pawn && owner->PossessedPawn() == pawn) owner->Unpossess();
}

// Sensing

Engine::Camera* TouchPlayerControllerState::CurrentCamera() const {
    MainCameraCollection* cameras = _mainCameras.Get();
    MainCamera* main = cameras ? cameras->FirstActiveAndEnabled() : nullptr;
    return main ? main->Camera() : nullptr;
}

int TouchPlayerControllerState::CastThrough(const Engine::Camera& camera, Engine::Vector3 screenPosition, int mask) {
    const HoistelConfig* config = _dragConfig.Get();
    const Engine::Ray ray = camera.ScreenPointToRay(screenPosition);
    _rayHits.clear();
    Engine::Physics2D::RaycastAll({ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y}, _rayHits,
                                  config ? config->MaxDistance() : 100.0f, mask);
    if (_rayHits.size() > kRayHitCapacity) _rayHits.resize(kRayHitCapacity);
    return static_cast<int>(_rayHits.size());
}

void TouchPlayerControllerState::InitializeSensedActorsComparer() { _sensedActorComparer = ActorDistanceComparer{}; }

void TouchPlayerControllerState::UpdateClosestInteractions() {
    std::swap(_frontSensedActors, _backSensedActors);
    _frontSensedActors.clear();
    if (!_sensedActorComparer) InitializeSensedActorsComparer();
    if (Engine::Input::TouchSupported()) {
        for (int i = 0; i < Engine::Input::TouchCount(); ++i) {
            const Engine::Touch touch = Engine::Input::GetTouch(i);
            if (touch.phase == Engine::TouchPhase::Ended || touch.phase == Engine::TouchPhase::Canceled) continue;
            UpdateClosestInteractionsFrom({touch.position.x, touch.position.y, 0});
        }
    } else if (Engine::Input::GetMouseButton(0)) {
        UpdateClosestInteractionsFrom(Engine::Input::MousePosition());
    }
}

void TouchPlayerControllerState::UpdateClosestInteractionsFrom(Engine::Vector3 screenPosition) {
    const Engine::Camera* camera = CurrentCamera();
    const HoistelConfig* config = _dragConfig.Get();
    if (!camera || !config) return;
    CastThrough(*camera, screenPosition, config->GrabMask());
    if (!_sensedActorComparer) InitializeSensedActorsComparer();
    _sensedActorComparer->origin = camera->ScreenPointToRay(screenPosition).origin;
    const ActorDistanceComparer& comparer = *_sensedActorComparer;
    for (const Engine::RaycastHit2D& hit : _rayHits) {
        Actor* actor = hit.rigidbody ? hit.rigidbody->GetComponent<Actor>() : nullptr;
        if (!actor) continue;
        ListExt::AddSortedUnique(_frontSensedActors, Engine::Weak<Actor>(actor),
                                 [&comparer](const Engine::Weak<Actor>& a, const Engine::Weak<Actor>& b) {
                                     return comparer.Compare(a.Get(), b.Get());
                                 });
    }
}

} // namespace Veltra
