/*
 * Screen holds no state of its own: size, density, orientation and safe area live in the
 * RenderSystem. Getters look it up with Find and fall back to fixed defaults on null, while
 * setters go through Get and drop the value on null. Sizes, densities and areas are checked before
 * anything is stored, so a refused call leaves the old values in place.
 */
#include "engine/render/screen.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/render/render_system.h"

#include <cmath>

namespace Engine {

using internal::RenderSystem;

namespace {
constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;
// Inclusive limit: a side of 32768 passes, 32769 is refused.
constexpr int kMaxSide = 1 << 15;
} // namespace

int Screen::Width() {
    const RenderSystem* system = RenderSystem::Find();
    return system ? system->screenWidth : kDefaultWidth;
}

int Screen::Height() {
    const RenderSystem* system = RenderSystem::Find();
    return system ? system->screenHeight : kDefaultHeight;
}

float Screen::Dpi() {
    const RenderSystem* system = RenderSystem::Find();
    return system ? system->dpi : 96.0f;
}

ScreenOrientation Screen::Orientation() {
    const RenderSystem* system = RenderSystem::Find();
    return system ? system->orientation : ScreenOrientation::LandscapeLeft;
}

void Screen::SetOrientation(ScreenOrientation orientation) {
    if (RenderSystem* system = RenderSystem::Get()) system->orientation = orientation;
}

Rect Screen::SafeArea() {
    const RenderSystem* system = RenderSystem::Find();
    // The flag, not the rectangle, tells whether an area was set, so an empty one still counts;
    // until then the result follows the current size.
    if (system && system->safeAreaSet) return system->safeArea;
    return {0, 0, static_cast<float>(Width()), static_cast<float>(Height())};
}

void Screen::SetResolution(int width, int height) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        Debug::LogError(format("[Screen] a screen of {} x {} pixels is not possible", width, height));
        return;
    }
    RenderSystem* system = RenderSystem::Get();
    if (!system) return;
    system->screenWidth = width;
    system->screenHeight = height;
    // Clips the stored area again, after the new size is stored because SetSafeArea reads it: an
    // area 1920 wide from x 0 becomes 1280 on a 1280 screen.
    if (system->safeAreaSet) SetSafeArea(system->safeArea);
}

void Screen::SetDpi(float dpi) {
    // The negated test also catches NaN, which fails every comparison; infinity needs the second
    // test.
    if (!(dpi > 0) || !std::isfinite(dpi)) {
        Debug::LogError(format("[Screen] {} dots per inch is not possible", dpi));
        return;
    }
    if (RenderSystem* system = RenderSystem::Get()) system->dpi = dpi;
}

void Screen::SetSafeArea(const Rect& area) {
    if (!std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(area.width) || !std::isfinite(area.height)) {
        Debug::LogError("[Screen] the safe area is not a number");
        return;
    }
    RenderSystem* system = RenderSystem::Get();
    if (!system) return;
    const float width = static_cast<float>(system->screenWidth), height = static_cast<float>(system->screenHeight);
    const float xMin = Mathf::Clamp(area.XMin(), 0.0f, width), yMin = Mathf::Clamp(area.YMin(), 0.0f, height);
    // Using the clipped minimum as lower bound keeps sizes from going negative: on a 1280 screen,
    // x 1300 with width 100 gives 1280 to 1280, width 0. SetResolution passes the stored area
    // itself, so the new rectangle is built fully before the assignment.
    system->safeArea = Rect::MinMaxRect(xMin, yMin, Mathf::Clamp(area.XMax(), xMin, width), Mathf::Clamp(area.YMax(), yMin, height));
    system->safeAreaSet = true;
}

} // namespace Engine
