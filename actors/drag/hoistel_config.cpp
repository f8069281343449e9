/*
 * Builds drag configurations and judges whether a moving touch still counts as a grab. Both Create
 * overloads end in the one taking a pointer, which copies the source, widens empty masks and then
 * fills in a missing camera. The threshold walk is separate from this and keeps its position
 * between calls.
 */
#include "actors/drag/hoistel_config.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/physics/layers.h"
#include "engine/render/camera.h"

namespace Studio::Brackwell::Hoistel::Data {

void HoistelConfig::Init(HoistelConfig* config) {
    if (!config || config->_camera) return;
    if (Engine::GameObject* tagged = Engine::GameObject::FindWithTag("MainCamera"))
        config->_camera = tagged->GetComponent<Engine::Camera>();
}

void HoistelConfig::Init(HoistelConfig* config, Engine::Camera* camera) {
    if (config && !config->_camera) config->_camera = camera;
}

HoistelConfig* HoistelConfig::Create(std::string_view resourceName) {
    return Create(Engine::Resources::Load<HoistelConfig>(resourceName));
}

HoistelConfig* HoistelConfig::Create(const HoistelConfig* config) {
    auto* made = Engine::Assets::Create<HoistelConfig>(config ? config->GetName() : "HoistelConfig");
    // Fields not copied here, such as the collision type and the grab threshold levels, keep the
    // defaults of a new asset.
    if (config && !config->IsDestroyed()) {
        made->_camera = config->_camera;
        made->_debounceTime = config->_debounceTime;
        made->_dragType = config->_dragType;
        made->_orientation = config->_orientation;
        made->_maxDistance = config->_maxDistance;
        made->_grabMask = config->_grabMask;
        made->_placementMask = config->_placementMask;
        made->_triggerInteraction = config->_triggerInteraction;
        made->_dragHistoryMaxLength = config->_dragHistoryMaxLength;
        made->_distanceThreshold = config->_distanceThreshold;
        made->_hideMouseOnDrag = config->_hideMouseOnDrag;
    }
    // An empty mask would match nothing: it becomes "Everything", every layer.
    if (made->_grabMask == 0) made->_grabMask = Engine::LayerMask::Everything;
    if (made->_placementMask == 0) made->_placementMask = Engine::LayerMask::Everything;
    // Runs after the copy, so a camera taken from the source wins over the tagged one.
    Init(made);
    return made;
}

Engine::Camera* HoistelConfig::Camera() const { return _camera.Get(); }

void HoistelConfig::SetCamera(Engine::Camera* camera) { _camera = camera; }

GrabThresholdVerdict GrabThresholdLevels::Evaluate(float secondsSinceTouch, float distance) {
    // With levels (0.1 s, 5 px) and (0.5 s, 20 px), 8 px at 0.2 s drops the first level and is
    // undecided in the second; 12 px at 0.6 s is then accepted.
    while (_next < _levels.size()) {
        const HoistelConfig::GrabThreshold& level = _levels[_next];
        if (secondsSinceTouch <= level.SecondsUntilThresholdExpires)
            return distance >= level.DistanceToBreakThreshold ? GrabThresholdVerdict::Broken
                                                              : GrabThresholdVerdict::Undecided;
        ++_next;
        if (distance < level.DistanceToBreakThreshold) return GrabThresholdVerdict::Accepted;
    }
    return GrabThresholdVerdict::Accepted;
}

} // namespace Studio::Brackwell::Hoistel::Data
