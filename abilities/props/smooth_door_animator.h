#pragma once

// Swings a door panel (a barn door, a gate, a cupboard door) open or shut when its actor's
// machine enters the open or the closed state, drawing the panel with the door shader.
//
//     door->actorParent = barn;
//     door->openState = "door.open";  door->closedState = "door.closed";
//     listener->response.Add([door](Object* const& machine) { door->ToggleOpen(machine); });
//
// The panel spans `doorDirA` when closed and `doorDirB` when open (their lengths are the
// panel's); it moves to `openZ` in depth when it starts opening and back when it starts
// closing. Every door showing one sprite shares one material, made afresh after each change
// of the active scene. Nothing is saved: the restored machine drives the door.

#include "engine/assets/wired_event.h"
#include "engine/async/routine.h"
#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/render/material_property_block.h"

#include <string>

namespace Engine {
class Material;
class Renderer;
class Sprite;
} // namespace Engine

namespace Veltra {

class Actor;

class SmoothDoorAnimator : public Engine::Component {
public:
    // What the door shader (Engine::Material::DoorShaderName) reads.
    static constexpr const char* MainTexProperty = "_MainTex";
    static constexpr const char* TexAtlasCoordsProperty = "_TexAtlasCoords";
    static constexpr const char* FlipXProperty = "_FlipX";
    static constexpr const char* HoriDirProperty = "_HoriDir";
    static constexpr const char* OffsetProperty = "_Offset";
    static constexpr const char* PerspectiveSquishProperty = "_PerspectiveSquish";

    // Set in the editor.
    bool open = false;
    std::string openState;
    std::string closedState;
    Engine::Weak<Veltra::Actor> actorParent;
    Engine::Weak<Engine::Sprite> closedSprite;
    Engine::Weak<Engine::Sprite> openSprite;
    bool flipClosedSprite = false;
    bool flipOpenSprite = false;
    Engine::Vector3 doorDirA{1, 0, 0};
    Engine::Vector3 doorDirB{0, 1, 0};
    float perspectiveSquishA = 1;
    float perspectiveSquishB = 1;
    Engine::Vector3 doorOffsetB{0, 0, 0};
    // The renderer's box in the panel's own space, wherever the panel swings.
    Engine::Vector3 renderBoundsMin{-0.5f, -0.5f, 0.5f};
    Engine::Vector3 renderBoundsMax{0.5f, 0.5f, 0.5f};
    Engine::Weak<Engine::Material> doorMat;
    float midLengthBoost = 0; // extra panel length half-way, a share of its length
    float t = 0;              // seconds into the opening
    float openDuration = 1;   // seconds
    float openSpritePoint = 0.5f; // share of the opening at which the open side shows
    bool linearTransition = false;
    bool interpolateOffset = false;
    Engine::WiredEvent<> onStartOpening;
    Engine::WiredEvent<> onStartClosing;
    float openZ = -10; // world z while open

    float TargetT() const { return targetT; }
    bool IsAnimating() const { return animation.IsRunning(); }
    Engine::Material* OpenMaterial() const { return openMaterial.Get(); }
    Engine::Material* ClosedMaterial() const { return closedMaterial.Get(); }

    // Bound to game events: `source` is the actor state machine that changed; the extra
    // argument of the overloads is ignored.
    void ToggleOpen(Engine::Object* source);
    void ToggleOpen(Engine::Object* source, Engine::Object* value);
    void ToggleOpen(Engine::Object* source, int value);
    void ToggleOpen(Engine::Object* source, float value);
    // Asks the owner's machine for the closed state; the door then closes when told of it.
    void CloseDoor();

    // The shared door material that shows `sprite` (made on first need).
    static Engine::Material* MaterialFor(const Engine::Material* doorMaterial, Engine::Sprite* sprite);

protected:
    void OnStart() override;

private:
    static Engine::Routine Animate(Engine::Weak<SmoothDoorAnimator> self);
    void UpdateDoor();

    Engine::Quaternion doorQuatA = Engine::Quaternion::Identity();
    Engine::Quaternion doorQuatB = Engine::Quaternion::Identity();
    float doorLenA = 1;
    float doorLenB = 1;
    float targetT = 0;
    float originalZ = 0;
    Engine::Weak<Engine::Material> openMaterial;
    Engine::Weak<Engine::Material> closedMaterial;
    Engine::Weak<Engine::Renderer> _renderer;
    Engine::MaterialPropertyBlock _block;
    Engine::RoutineHandle animation;
};

} // namespace Veltra
