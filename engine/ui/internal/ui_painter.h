#pragma once

// Engine-internal: draws the canvases over the cameras' picture.

#include "engine/render/scene_painter.h"

#include <memory>

namespace Engine::internal {

std::unique_ptr<OverlayPainter> MakeUIPainter();

} // namespace Engine::internal
