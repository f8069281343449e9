#pragma once

// Scopes over the immediate-mode GUI's colours: each saves the colour it changes and puts it
// back when it ends, so nested scopes unwind in reverse order.
//
//     {
//         GUIUtilityExt::GUIColor tint(Color::Red());
//         GUI::Label("warning");
//     }

#include "engine/math/color.h"

namespace Veltra::GUIUtilityExt {

class GUIColor {
public:
    explicit GUIColor(const Engine::Color& color);
    ~GUIColor();
    GUIColor(const GUIColor&) = delete;
    GUIColor& operator=(const GUIColor&) = delete;

private:
    Engine::Color _cachedColor;
};

class GUIContentColor {
public:
    explicit GUIContentColor(const Engine::Color& color);
    ~GUIContentColor();
    GUIContentColor(const GUIContentColor&) = delete;
    GUIContentColor& operator=(const GUIContentColor&) = delete;

private:
    Engine::Color _cachedColor;
};

class GUIBackgroundColor {
public:
    explicit GUIBackgroundColor(const Engine::Color& color);
    ~GUIBackgroundColor();
    GUIBackgroundColor(const GUIBackgroundColor&) = delete;
    GUIBackgroundColor& operator=(const GUIBackgroundColor&) = delete;

private:
    Engine::Color _cachedColor;
};

} // namespace Veltra::GUIUtilityExt
