#pragma once

// On the printable page's pop-up view: the page's picture, which the page buttons set and the
// view's own controls read.

#include "engine/core/component.h"

#include <string>

namespace Engine {
class Sprite;
}

namespace Veltra {

class DownloadImage : public Engine::Component {
public:
    std::string ImageName;
    Engine::Weak<Engine::Sprite> sprite;
    std::string galleryName;
    Engine::Weak<Engine::GameObject> screenVisuals;
};

} // namespace Veltra
