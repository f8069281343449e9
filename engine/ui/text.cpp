#include "engine/ui/text.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/internal/text_layout.h"
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <utility>

namespace Engine {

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
    for (int slot = 0; slot < 2; ++slot) {
        auto& layout = _layouts[slot];
        if (layout && internal::MatchesLayout(*layout, _text, _supportRichText, bold, pixelSize, wrapWidth, _lineSpacing)) {
            if (slot == 1) std::swap(_layouts[0], _layouts[1]);
            return *_layouts[0];
        }
    }
    // The least recently used slot is laid out again, keeping its storage.
    std::swap(_layouts[0], _layouts[1]);
    if (!_layouts[0]) _layouts[0] = std::make_unique<internal::TextLayout>();
    internal::LayoutText(_text, _supportRichText, bold, pixelSize, wrapWidth, _lineSpacing, *_layouts[0]);
    return *_layouts[0];
}

float Text::PreferredWidth() const { return Layout(_fontSize, 0).width; }

float Text::PreferredHeight() const {
    const RectTransform* rect = GetGameObject() ? GetComponent<RectTransform>() : nullptr;
    const float width = rect ? rect->GetRect().width : 0;
    return Layout(_fontSize, width > 0 ? width : 0).height;
}

} // namespace Engine
