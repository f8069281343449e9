#pragma once

#include "engine/math/vector2.h"

#include <string>

namespace Veltra::LayoutImport {

// One layer of an image editor's layer export, in image pixels.
struct LayerInformation {
    std::string name;
    float lx = 0; // left x
    float rx = 0; // right x
    float by = 0; // bottom y
    float ty = 0; // top y

    Engine::Vector2 GetWidthHeight() const { return {rx - lx, ty - by}; }
};

} // namespace Veltra::LayoutImport
