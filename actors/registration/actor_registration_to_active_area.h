#pragma once

#include "actors/registration/actor_registration.h"

namespace Veltra {

class AreaCollection;

// Registers with the current area: the first active and enabled member of `areas`.
class ActorRegistrationToActiveArea : public ActorRegistration {
public:
    Engine::Weak<AreaCollection> areas;

    Area* GetArea() override;
    // False, silently, when the collection is missing or empty.
    bool AnAreaIsAvailable() override;
};

} // namespace Veltra
