#pragma once

// The base of the touch controller's states: receives the drag components' events through the
// controller (possessing a grabbed pawn, giving it up when it is let go) and senses, every
// frame, the actors under each finger. The default state that turns touches into grabs, taps
// and camera moves builds on it.

#include "abilities/controllers/player_controller_state.h"
#include "actors/draggable_2d_pawn.h"
#include "core/caches/qfn_component_cache.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_2d_types.h"

#include <optional>
#include <vector>

namespace Engine {
class Camera;
}

namespace Studio::Brackwell::Hoistel {
namespace Components {
class Hoistel;
}
namespace Data {
class HoistelConfig;
}
} // namespace Studio::Brackwell::Hoistel

namespace Veltra {

class Actor;
class MainCamera;
class MainCameraCollection;
class TouchPlayerController;
namespace UI {
class PanelSettings;
}

// Orders actors by their distance from `origin`, nearest first.
struct ActorDistanceComparer {
    Engine::Vector3 origin;
    int Compare(const Actor* x, const Actor* y) const;
};

class TouchPlayerControllerState : public Engine::AssetType<TouchPlayerControllerState, PlayerControllerState> {
public:
    using Hoistel = Studio::Brackwell::Hoistel::Components::Hoistel;
    using HoistelConfig = Studio::Brackwell::Hoistel::Data::HoistelConfig;

    // Set in the editor.
    Engine::Weak<MainCameraCollection> _mainCameras;
    // The grab and placement masks, the ray length and the grab thresholds.
    Engine::Weak<HoistelConfig> _dragConfig;

    // While true, taps and presses on actors run no interactions. One flag for the engine run,
    // kept across scene loads until cleared.
    static bool BLOCKACTORINTERACTIONS();
    static void SetBLOCKACTORINTERACTIONS(bool block);

    // True between entry and exit.
    bool IsActive() const { return _isActive; }
    // The actors under the fingers this frame, nearest the camera first; gone ones read as none.
    const std::vector<Engine::Weak<Actor>>& SensedActors() const { return _frontSensedActors; }
    // The owner when it is a touch controller.
    Veltra::TouchPlayerController* TouchPlayerController() const;

    void Enter() override;
    void Exit(bool forceExit) override;
    void Update() override;

    virtual void OnGrabbed(Hoistel* source);
    virtual void OnPlaced(Hoistel* source, Hoistel* target);
    virtual void OnPlacedOnUI(Hoistel* source, UI::PanelSettings* target);
    virtual void OnReleased(Hoistel* source);
    virtual void OnActorSpawned(Actor* newActor);
    virtual void UpdateClosestInteractions();
    virtual void UpdateClosestInteractionsFrom(Engine::Vector3 screenPosition);
    virtual void InitializeSensedActorsComparer();

protected:
    // The first active and enabled main camera, else none.
    Engine::Camera* CurrentCamera() const;
    // Casts the camera ray through the screen point against `mask` into the shared hit array;
    // returns how many it holds (at most 100).
    int CastThrough(const Engine::Camera& camera, Engine::Vector3 screenPosition, int mask);
    void UnpossessDraggable(Hoistel* source);

    // The hits of the last cast, shared by the touch states' casts.
    std::vector<Engine::RaycastHit2D> _rayHits;
    QFNComponentCache<Draggable2DPawn> _pawnCache;

private:
    bool _isActive = false;
    std::vector<Engine::Weak<Actor>> _frontSensedActors;
    std::vector<Engine::Weak<Actor>> _backSensedActors;
    std::optional<ActorDistanceComparer> _sensedActorComparer;
};

} // namespace Veltra
