#pragma once

#include "actors/registration/actor_registration.h"

#include <vector>

namespace Veltra {

// Registers a list of actors with an area set directly; it never removes them.
class ActorRegistrationFromReferences : public Engine::Component {
public:
    Engine::Weak<Area> area;
    std::vector<Engine::Weak<Base2DActor>> actors;
    RegistrationType registration = RegistrationType::Awake;

    // In list order.
    void RegisterActors();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;

private:
    static Engine::Routine RegisterNextFrame(Engine::Weak<ActorRegistrationFromReferences> self);
};

} // namespace Veltra
