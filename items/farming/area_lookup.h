#pragma once

#include "engine/async/routine.h"
#include "engine/core/object.h"

#include <memory>
#include <string>

namespace Veltra {

class Area;
class Base2DActor;

namespace Farming {

// Looks `id` up in `area` at once and then once per fixed step while less than `seconds` of
// level time have passed since the lookup began (the actor may still be loading); `found` is
// none when it never turned up. Each failed attempt logs the area's not-found message.
Engine::Routine FindInArea(Engine::Weak<Area> area, std::string id, float seconds,
                           std::shared_ptr<Engine::Weak<Base2DActor>> found);

} // namespace Farming
} // namespace Veltra
