/*
 * Three scopes of one pattern: the constructor stores the GUI's current colour and sets the given
 * one, and the destructor writes the stored one back.
 */
#include "tools/debug/gui_utility_ext.h"

#include "engine/ui/gui.h"

namespace Veltra::GUIUtilityExt {

using Engine::GUI;

// The initialiser reads the old colour before the body overwrites it; setting first would save the
// new one.
GUIColor::GUIColor(const Engine::Color& color) : _cachedColor(GUI::Color()) { GUI::SetColor(color); }
GUIColor::~GUIColor() { GUI::SetColor(_cachedColor); }

GUIContentColor::GUIContentColor(const Engine::Color& color) : _cachedColor(GUI::ContentColor()) {
    GUI::SetContentColor(color);
}
GUIContentColor::~GUIContentColor() { GUI::SetContentColor(_cachedColor); }

GUIBackgroundColor::GUIBackgroundColor(const Engine::Color& color) : _cachedColor(GUI::BackgroundColor()) {
    GUI::SetBackgroundColor(color);
}
GUIBackgroundColor::~GUIBackgroundColor() { GUI::SetBackgroundColor(_cachedColor); }

} // namespace Veltra::GUIUtilityExt
