#pragma once

// The drop shadow of a draggable actor, on a child object of the actor (the positioner, whose
// local position is the shadow's offset). The shadow lies on the surface below the actor, shrinks
// as the actor rises and is gone above _maximumDistanceForShadowDisappearing; resting on another
// actor it is clipped to that actor's sprite; in the selection tray it is a plain full-size one.
//
//     Shadow (DraggableActorShadowComponent)
//       ShadowMask (made when the shadow is first clipped, with its SpriteMask; tagged
//                   "ActorIgnoresRenderer": not one of the actor's renderers)
//         ShadowPicture (SpriteRenderer, tagged "Shadow": the actor finds its shadow by it)
//
// Until then the picture lies under the positioner itself. Under the mask its scale is divided
// by the mask's, which takes the size of the surface sprite it clips to. Nothing is saved.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

#include <cstdint>

namespace Engine {
class SortingGroup;
class Sprite;
class SpriteMask;
class SpriteRenderer;
class Transform;
} // namespace Engine

namespace Studio::Brackwell::Hoistel::Components {
class Hoistel;
}

namespace Veltra {

class Base2DActor;

class DraggableActorShadowComponent : public Engine::Component {
public:
    using Hoistel = Studio::Brackwell::Hoistel::Components::Hoistel;

    // Set in the editor.
    Engine::Weak<Engine::SpriteRenderer> _shadowRenderer;
    // The mask object and its mask, made when the shadow is first clipped; none until then.
    Engine::Weak<Engine::Transform> _maskTransform;
    Engine::Weak<Engine::SpriteMask> _spriteMask;
    // World units above the surface at which the shadow is hidden.
    float _maximumDistanceForShadowDisappearing = 4;
    // Size factor while the actor is grabbed.
    float _grabbedShadowModifier = 0.8f;
    // Half the actor's width (world units) at which the shadow has its authored size.
    float _defaultOrientationWidth = 10;
    Engine::Weak<Engine::SortingGroup> _sortingGroup;

    // Engine tag of the shadow's renderer: the actor finds its shadow by it.
    static constexpr const char* ShadowTag = "Shadow";

    // The shadow objects above under `actor`'s object: a picture drawn at `order` among the
    // actor's, its authored size meant for an actor `authoredWidth` world units wide.
    static DraggableActorShadowComponent* Build(Engine::Transform* actor, Engine::Sprite* picture, int order,
                                                float authoredWidth);

    // Re-places the shadow for the actor's situation now; nothing while its object is inactive.
    virtual void ManageShadow();
    // The same, once, in this frame's late calls.
    void QueueManageShadow() { _managePending = true; }
    // Binds to the actor and its drag component once both are found; until then every call
    // tries again, with a warning.
    void Initialize();
    // Takes the actor's current half-width as the one of the authored shadow size.
    void UpdateBaseShadowLength();

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    // The mask object between the positioner and the picture, with its SpriteMask; none without a picture.
    Engine::Transform* MakeMask();
    void HandleSpriteMasking();
    void Hide();
    void Subscribe(Hoistel* draggable);
    // Whether the positioner moved or turned since it was last seen; remembers where it is now.
    bool PositionerMoved();

    Engine::Weak<Engine::Transform> _shadowRendererTransform;
    Engine::Weak<Hoistel> _attachedHoistel;
    Engine::Weak<Base2DActor> _attachedBase2DActor;
    Engine::Weak<Engine::Transform> thisCachedTransform;
    bool initialized = false;
    bool couldNotInitialize = false;
    Engine::Quaternion previousRotation = Engine::Quaternion::Identity();
    Engine::Vector3 previousPosition{0, 0, 0};
    Engine::Vector3 _previousScale{0, 0, 0};
    // The positioner's pose count when it was last looked at (see PositionerMoved).
    std::uint32_t _seenPoseVersion = 0;
    bool _poseSeen = false;
    bool _managePending = false;
    // Where the subscription went, to take it back when the shadow goes first.
    Engine::Weak<Hoistel> _subscribedTo;
    std::uint64_t _selectionChangedToken = 0;
};

} // namespace Veltra
