#pragma once

#include "actors/registration/actor_registration.h"

namespace Veltra {

// Registers with the area component on its own object or the nearest one above it.
class ActorRegistrationToParent : public ActorRegistration {
public:
    Area* GetArea() override;
};

} // namespace Veltra
