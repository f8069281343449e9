#pragma once

#include "items/achievements/achievement.h"

namespace Veltra {

// A task that counts only when authored wiring asks it to.
class TestAchievement : public Achievement {
public:
    void IncrementAchievement();
};

} // namespace Veltra
