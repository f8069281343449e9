#pragma once

// The immediate-mode GUI of developer overlays: the global tint, content and background
// colours, and labels issued during a pass. Each frame's update is its repaint pass; a layout
// pass runs only inside RunLayoutPass, where labels are not drawn. Labels are kept per frame
// for whoever paints or reads them; nothing of them enters the scene or a screenshot.

#include "engine/math/color.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class GUIEventType { Repaint, Layout };

struct GUI {
    static const Engine::Color& Color();
    static void SetColor(const Engine::Color& color);
    static const Engine::Color& ContentColor();
    static void SetContentColor(const Engine::Color& color);
    static const Engine::Color& BackgroundColor();
    static void SetBackgroundColor(const Engine::Color& color);

    static GUIEventType CurrentEventType();
    // Runs `pass` with the current event a layout event, then back to repaint.
    static void RunLayoutPass(const std::function<void()>& pass);

    // Ignored in a layout pass.
    static void Label(std::string_view text);
    // The labels of the latest frame that labelled anything, in order.
    static const std::vector<std::string>& Labels();
};

} // namespace Engine
