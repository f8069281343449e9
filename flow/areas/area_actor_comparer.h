#pragma once

#include "actors/base_2d_actor.h"

namespace Veltra {

// Orders actors by priority, highest first: negative when `a` goes before `b`.
struct AreaActorComparer {
    int operator()(const Base2DActor* a, const Base2DActor* b) const { return Compare(a, b); }
    static int Compare(const Base2DActor* a, const Base2DActor* b) {
        // Compared, not subtracted: the difference of two int32 priorities may not fit one.
        const std::int32_t pa = a ? a->Priority() : 0;
        const std::int32_t pb = b ? b->Priority() : 0;
        return pb > pa ? 1 : (pb < pa ? -1 : 0);
    }
};

} // namespace Veltra
