#pragma once

#include "engine/assets/asset.h"
#include "engine/physics/collider.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {
class Camera;
}

namespace Studio::Brackwell::Hoistel::Data {

enum class CollisionType : std::int32_t { Physics2D = 0, Physics3D = 1 };
enum class DragType : std::int32_t { Hold = 0, Toggle = 1 };
// The normal of the drag plane: along an axis pair, or facing the camera.
enum class Orientation : std::int32_t { XY = 0, XZ = 1, YX = 2, YZ = 3, ZX = 4, ZY = 5, Camera = 6 };

namespace Abstractions {

class IHoistelConfig {
public:
    virtual ~IHoistelConfig() = default;
    virtual Engine::Camera* Camera() const = 0;
    virtual bool FixedUpdate() const = 0;
    virtual void SetFixedUpdate(bool value) = 0;
    virtual Data::CollisionType CollisionType() const = 0;
    virtual void SetCollisionType(Data::CollisionType value) = 0;
    virtual Data::DragType DragType() const = 0;
    virtual void SetDragType(Data::DragType value) = 0;
    virtual Data::Orientation Orientation() const = 0;
    virtual void SetOrientation(Data::Orientation value) = 0;
    virtual int GrabMask() const = 0;
    virtual void SetGrabMask(int value) = 0;
    virtual int PlacementMask() const = 0;
    virtual void SetPlacementMask(int value) = 0;
    virtual float MaxDistance() const = 0;
    virtual void SetMaxDistance(float value) = 0;
    virtual float Tightness() const = 0;
    virtual void SetTightness(float value) = 0;
    virtual Engine::QueryTriggerInteraction TriggerInteraction() const = 0;
    virtual void SetTriggerInteraction(Engine::QueryTriggerInteraction value) = 0;
    virtual std::int32_t DragHistoryMaxLength() const = 0;
    virtual void SetDragHistoryMaxLength(std::int32_t value) = 0;
    virtual bool HideMouseOnDrag() const = 0;
    virtual void SetHideMouseOnDrag(bool value) = 0;
    virtual float DistanceThreshold() const = 0;
    virtual void SetDistanceThreshold(float value) = 0;
};

} // namespace Abstractions

// The drag configuration: one asset shared by every drag component, the touch controller and
// the play area, so a change at run time reaches them all. Distances are world units, speeds
// world units per second, times seconds.
class HoistelConfig final : public Engine::AssetType<HoistelConfig>, public Abstractions::IHoistelConfig {
public:
    // One grab threshold level: within SecondsUntilThresholdExpires of real time since the
    // touch began, a move of DistanceToBreakThreshold screen pixels from its start breaks it.
    struct GrabThreshold {
        float SecondsUntilThresholdExpires = 0;
        float DistanceToBreakThreshold = 0;
    };

    // The camera of every pointer ray; the one tagged "MainCamera" when it has none.
    static void Init(HoistelConfig* config);
    static void Init(HoistelConfig* config, Engine::Camera* camera);
    // A copy of the built-in resource of that name (defaults when there is none).
    static HoistelConfig* Create(std::string_view resourceName);
    // A new configuration taking the pointer settings of `config` (all defaults without one);
    // an empty grab or placement mask becomes every layer.
    static HoistelConfig* Create(const HoistelConfig* config);

    Engine::Camera* Camera() const override;
    void SetCamera(Engine::Camera* camera);
    bool FixedUpdate() const override { return _fixedUpdate; }
    void SetFixedUpdate(bool value) override { _fixedUpdate = value; }
    // The dragging switch: while off, drag components only release what is grabbed.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool value) { _enabled = value; }
    // Lets every drag component select and grab itself from raw input.
    bool SelectionUpdatesEnabled() const { return _selectionUpdatesEnabled; }
    void SetSelectionUpdatesEnabled(bool value) { _selectionUpdatesEnabled = value; }
    Data::CollisionType CollisionType() const override { return _collisionType; }
    void SetCollisionType(Data::CollisionType value) override { _collisionType = value; }
    Data::DragType DragType() const override { return _dragType; }
    void SetDragType(Data::DragType value) override { _dragType = value; }
    Data::Orientation Orientation() const override { return _orientation; }
    void SetOrientation(Data::Orientation value) override { _orientation = value; }
    // Layers a touch picks from; 0 matches none.
    int GrabMask() const override { return _grabMask; }
    void SetGrabMask(int value) override { _grabMask = value; }
    // Layers searched for a target on release; 0 matches none.
    int PlacementMask() const override { return _placementMask; }
    void SetPlacementMask(int value) override { _placementMask = value; }
    int GroundMask() const { return _groundMask; }
    void SetGroundMask(int value) { _groundMask = value; }
    // Length of every pointer ray.
    float MaxDistance() const override { return _maxDistance; }
    void SetMaxDistance(float value) override { _maxDistance = value; }
    float MaxUpwardsDropDistance() const { return _maxUpwardsDropDistance; }
    void SetMaxUpwardsDropDistance(float value) { _maxUpwardsDropDistance = value; }
    float DropSnapSpeed() const { return _dropSnapSpeed; }
    void SetDropSnapSpeed(float value) { _dropSnapSpeed = value; }
    float Tightness() const override { return _tightness; }
    void SetTightness(float value) override { _tightness = value; }
    Engine::QueryTriggerInteraction TriggerInteraction() const override { return _triggerInteraction; }
    void SetTriggerInteraction(Engine::QueryTriggerInteraction value) override { _triggerInteraction = value; }
    std::int32_t DragHistoryMaxLength() const override { return _dragHistoryMaxLength; }
    void SetDragHistoryMaxLength(std::int32_t value) override { _dragHistoryMaxLength = value; }
    std::int32_t TransformHistoryMaxLength() const { return _transformHistoryMaxLength; }
    void SetTransformHistoryMaxLength(std::int32_t value) { _transformHistoryMaxLength = value; }
    float ChildElementInFrontZDiff() const { return _childElementInFrontZDiff; }
    float ChildElementInBackZDiff() const { return _childElementInBackDiff; }
    const std::vector<GrabThreshold>& GrabThresholdLevels() const { return _grabThresholdLevels; }
    bool HideMouseOnDrag() const override { return _hideMouseOnDrag; }
    void SetHideMouseOnDrag(bool value) override { _hideMouseOnDrag = value; }
    // Seconds of game time after a release, and after each drag step, without selection or grab.
    float DebounceTime() const { return _debounceTime; }
    void SetDebounceTime(float value) { _debounceTime = value; }
    // An object closer than this to where it should be is not moved.
    float DistanceThreshold() const override { return _distanceThreshold; }
    void SetDistanceThreshold(float value) override { _distanceThreshold = value; }
    float HoistelReleasedSlidingSpeed() const { return _hoistelReleasedSlidingSpeed; }
    float HoistelDraggedSlidingSpeed() const { return _hoistelDraggedSlidingSpeed; }
    float HoistelDraggedInvalidRecoverySpeed() const { return _hoistelDraggedInvalidRecoverySpeed; }

    // Authored values; the defaults are those of a new asset.
    Engine::Weak<Engine::Camera> _camera;
    bool _fixedUpdate = false;
    bool _enabled = true;
    bool _selectionUpdatesEnabled = true;
    Data::CollisionType _collisionType = Data::CollisionType::Physics2D;
    Data::DragType _dragType = Data::DragType::Hold;
    Data::Orientation _orientation = Data::Orientation::Camera;
    int _grabMask = 0;
    int _placementMask = 0;
    int _groundMask = 0;
    float _maxDistance = 100;
    float _maxUpwardsDropDistance = 1.4f;
    float _dropSnapSpeed = 20;
    float _tightness = 1;
    Engine::QueryTriggerInteraction _triggerInteraction = Engine::QueryTriggerInteraction::Collide;
    std::int32_t _dragHistoryMaxLength = 5;
    std::int32_t _transformHistoryMaxLength = 5;
    float _childElementInFrontZDiff = -0.01f;
    float _childElementInBackDiff = -0.001f;
    std::vector<GrabThreshold> _grabThresholdLevels;
    bool _hideMouseOnDrag = false;
    float _debounceTime = 0.25f;
    float _distanceThreshold = 0;
    float _hoistelReleasedSlidingSpeed = 20;
    float _hoistelDraggedSlidingSpeed = 100;
    float _hoistelDraggedInvalidRecoverySpeed = 600;
};

enum class GrabThresholdVerdict { Undecided, Accepted, Broken };

// One touch's walk through the grab threshold levels, each touch starting from its own copy.
// Each evaluation gets the real time since the touch began and the pointer's distance in
// pixels from where it began.
class GrabThresholdLevels {
public:
    explicit GrabThresholdLevels(std::vector<HoistelConfig::GrabThreshold> levels) : _levels(std::move(levels)) {}

    // No levels left: accepted. Before the first level expires: broken by a move of its
    // distance or more. Once it has expired: accepted within its distance, else it is dropped
    // and the next level decides.
    GrabThresholdVerdict Evaluate(float secondsSinceTouch, float distance);
    int Remaining() const { return static_cast<int>(_levels.size() - _next); }

private:
    std::vector<HoistelConfig::GrabThreshold> _levels;
    std::size_t _next = 0;
};

} // namespace Studio::Brackwell::Hoistel::Data
