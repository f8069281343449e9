#pragma once

#include "engine/async/routine.h"
#include "engine/core/component.h"

#include <cstdint>

namespace Veltra {

class Area;
class Base2DActor;

// When a registration component enters its actor into the area's registry.
enum class RegistrationType : std::int32_t {
    Awake = 0,        // at creation
    Start = 1,        // at the first frame
    DelayedStart = 2, // after a wait that follows the first frame
    Enable = 3,       // at every enabling
    None = 4,
};

// When it takes the actor out again.
enum class RemoveType : std::int32_t {
    Destroy = 0, // at destruction
    Disable = 1, // at every disabling
    None = 2,
};

// Enters one actor placed in a scene into its area's registry, which saves and restores it
// with the area, at a chosen moment of the component's life. The kinds differ in how they find
// the area.
class ActorRegistration : public Engine::Component {
public:
    RegistrationType registration = RegistrationType::Awake;
    Engine::Weak<Base2DActor> actor;
    RemoveType removal = RemoveType::Destroy;

    void GetAreaAddActor();
    virtual Area* GetArea() = 0;
    virtual bool AnAreaIsAvailable() { return GetArea() != nullptr; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnDisable() override;

private:
    static Engine::Routine RegisterAfterFixedStep(Engine::Weak<ActorRegistration> self);
    void RemoveFromArea();
};

} // namespace Veltra
