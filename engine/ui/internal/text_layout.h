#pragma once

// Engine-internal: rich-text parsing and line layout of UI text, measured with the UI font.

#include "engine/math/color.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine::internal {

// A stretch of plain text with one look; byte offsets into RichText::plain.
struct TextRun {
    int begin = 0, end = 0;
    bool hasColor = false; // false: the graphic's colour
    Color color;
    bool bold = false;
};

struct RichText {
    std::string plain;
    std::vector<TextRun> runs;
};

// Splits tags from text. Known tags: <color=...>, </color>, <b>, </b>; anything else, and any
// tag when `rich` is false, is text. Colour tags nest; one left open lasts to the end.
void ParseRichText(std::string_view source, bool rich, bool bold, RichText& out);

// A run's part on one line, placed in pixels from the line's left edge.
struct TextSpan {
    int run = 0;
    int begin = 0, end = 0;
    float x = 0, width = 0;
};

struct TextLine {
    int firstSpan = 0, spanCount = 0;
    float width = 0;
};

struct TextLayout {
    // What it was laid out from.
    std::string source;
    bool rich = true, bold = false;
    int pixelSize = 0;
    float wrapWidth = 0, lineSpacing = 1;
    bool valid = false;

    RichText text;
    std::vector<TextSpan> spans;
    std::vector<TextLine> lines;
    float width = 0, height = 0;
    float lineHeight = 0;
};

// Lays the text out at `pixelSize`, breaking lines at spaces so that none is wider than
// `wrapWidth` (unless a single word is); no wrapping at 0. Newlines always break.
void LayoutText(std::string_view source, bool rich, bool bold, int pixelSize, float wrapWidth, float lineSpacing,
                TextLayout& out);
bool MatchesLayout(const TextLayout& layout, std::string_view source, bool rich, bool bold, int pixelSize,
                   float wrapWidth, float lineSpacing);

// Whether the font file could be opened; without it text is measured at a fixed width per
// character and not drawn.
bool UIFontAvailable();
// Where the regular and bold font files are; forgets the fonts opened so far. Tests point it
// at missing files to see the fallback.
void SetUIFontFiles(std::string_view regular, std::string_view bold);
void ResetUIFontFiles();

} // namespace Engine::internal
