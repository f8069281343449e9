#pragma once

#include "engine/core/component.h"

#include <string>

namespace Veltra {

namespace Tags {
class TagQuery;
}

// On a character: the animation it plays when it is placed on, or starts on, an actor whose
// tags match the query.
class PlayAnimationOnCharacterPlacement : public Engine::Component {
public:
    Engine::Weak<Tags::TagQuery> PlacementTargetQuery;
    std::string AnimationToPlay; // skeleton animation name
};

} // namespace Veltra
