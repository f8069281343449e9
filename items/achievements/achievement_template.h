#pragma once

#include "engine/assets/asset.h"

#include <string>

namespace Veltra {

// One achievement a child can be given for the day.
class AchievementTemplate : public Engine::AssetType<AchievementTemplate> {
public:
    std::string id;
};

} // namespace Veltra
