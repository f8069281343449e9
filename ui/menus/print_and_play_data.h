#pragma once

// One downloadable print-and-play activity: its title and preview, shown by the download
// popup, and the printable sheet itself, which no operation reads.

#include "engine/assets/asset.h"

#include <string>

namespace Engine {
class Sprite;
class Texture;
} // namespace Engine

namespace Veltra {

class PrintAndPlayData : public Engine::AssetType<PrintAndPlayData> {
public:
    std::string title;
    Engine::Weak<Engine::Sprite> preview;
    Engine::Weak<Engine::Texture> content;
};

} // namespace Veltra
