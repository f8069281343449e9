#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/text_anchor.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

namespace internal {
struct TextLayout;
}

enum class FontStyle { Normal, Bold };

// A label in DejaVu Sans: wrapped at spaces to its rectangle's width, placed by its alignment.
// With rich text, <color=#RRGGBB> (or #RRGGBBAA, or a colour name) ... </color> and <b> ... </b>
// change the colour and weight of what they enclose; a tag left open runs to the end.
class Text : public Graphic, public ILayoutElement {
public:
    Text();
    ~Text() override;

    const std::string& GetText() const { return _text; }
    void SetText(std::string_view text) { _text = text; }
    // Canvas units; kept within 1..1000.
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size);
    FontStyle GetFontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle style) { _fontStyle = style; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    bool SupportRichText() const { return _supportRichText; }
    void SetSupportRichText(bool rich) { _supportRichText = rich; }
    // Multiplies the font's line height.
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);

    // The whole text on its lines, unwrapped; the height at the rectangle's width.
    float PreferredWidth() const override;
    float PreferredHeight() const override;
    float MinWidth() const override { return 0; }
    float MinHeight() const override { return 0; }

    // Engine-internal: the text laid out at a pixel size, wrapping at `wrapWidth` pixels (none at 0).
    const internal::TextLayout& Layout(int pixelSize, float wrapWidth) const;

private:
    std::string _text;
    int _fontSize = 14;
    FontStyle _fontStyle = FontStyle::Normal;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _supportRichText = true;
    float _lineSpacing = 1.0f;
    // Measuring unwrapped, measuring wrapped and drawing each keep one, most recently used first.
    static constexpr int kLayouts = 3;
    mutable std::unique_ptr<internal::TextLayout> _layouts[kLayouts];
};

} // namespace Engine
