#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

class Object;

// The runtime's tweens as a whole.
struct Tweens {
    // Kills every tween whose target is `target` or, for a scene object, one of its components
    // (a sequence by its own target; the tweens inside a sequence belong to it). With
    // `complete`, each first jumps to its end value and fires OnComplete. Returns how many.
    static int Kill(Object* target, bool complete = false);
    static int KillById(std::int64_t id, bool complete = false);
    static int KillById(std::string_view id, bool complete = false);
    // Tweens and sequences not yet ended, those inside sequences not counted.
    static int ActiveCount();
};

} // namespace Engine
