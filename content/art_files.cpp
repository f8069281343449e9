#include "content/art_files.h"

#include "content/props.h"

#include "engine/render/screen.h"
#include "engine/render/svg_pictures.h"

#include <algorithm>

namespace Farmyard::Content {

void RegisterArt() {
    // The screen's pixels over the world units the cameras show from bottom to top.
    const float pixelsPerUnit = static_cast<float>(std::max(Engine::Screen::Height(), 1)) / (2.0f * kCameraSize);
    Engine::SvgPictures::SetPixelsPerUnit(pixelsPerUnit);
    for (const ArtFile& file : ArtFiles()) Engine::SvgPictures::Register(file.name, file.text);
    for (const ArtFile& file : ArtFiles()) Engine::SvgPictures::Load(file.name);
}

} // namespace Farmyard::Content
