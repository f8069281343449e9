/*
 * Validates a label's settings and caches its laid-out text. Each cached layout is matched against
 * all the inputs it was made from, so setters need not invalidate anything: a changed text or size
 * simply finds no match.
 */
#include "engine/ui/text.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/internal/text_layout.h"
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <utility>

namespace Engine {

// Defined here because destroying the unique_ptr members needs the complete TextLayout type, which
// the header only declares.
Text::Text() = default;
Text::~Text() = default;

void Text::SetFontSize(int size) {
    if (size < 1 || size > 1000) {
        Debug::LogWarning(format("[Text] font size {} is kept within 1..1000", size));
        size = size < 1 ? 1 : 1000;
    }
    _fontSize = size;
}

void Text::SetLineSpacing(float spacing) {
    if (!std::isfinite(spacing)) {
        Debug::LogError(format("[Text] line spacing must be finite, got {}", spacing));
        return;
    }
    _lineSpacing = spacing;
}

const internal::TextLayout& Text::Layout(int pixelSize, float wrapWidth) const {
    const bool bold = _fontStyle == FontStyle::Bold;
    int slot = 0;
    while (slot < kLayouts && !(_layouts[slot] && internal::MatchesLayout(*_layouts[slot], _text, _supportRichText,
                                                                          bold, pixelSize, wrapWidth, _lineSpacing)))
        ++slot;
    const bool found = slot < kLayouts;
    // Not found: the least recently used one is laid out again, keeping its storage.
    if (!found) slot = kLayouts - 1;
    // Moves the chosen slot to the front and keeps the order of the rest: A, B, C with C chosen
    // becomes C, A, B. The returned reference holds its contents only until later calls with other
    // inputs reuse that layout.
    for (; slot > 0; --slot) std::swap(_layouts[slot], _layouts[slot - 1]);
    if (!_layouts[0]) _layouts[0] = std::make_unique<internal::TextLayout>();
    if (!found) internal::LayoutText(_text, _supportRichText, bold, pixelSize, wrapWidth, _lineSpacing, *_layouts[0]);
    return *_layouts[0];
}

float Text::PreferredWidth() const { return Layout(_fontSize, 0).width; }

float Text::PreferredHeight() const {
    const RectTransform* rect = GetGameObject() ? GetComponent<RectTransform>() : nullptr;
    const float width = rect ? rect->GetRect().width : 0;
    // Without a rectangle, or with a width not above zero, the height is that of the unwrapped
    // text.
    return Layout(_fontSize, width > 0 ? width : 0).height;
}

} // namespace Engine
