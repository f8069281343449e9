/*
 * Turns tagged text into runs of one look, places those runs on lines, and draws the result into a
 * pixel surface. LayoutText calls ParseRichText first, then walks the plain text word by word,
 * measuring with fonts from a shared cache and recording spans and lines. RenderTextSurface later
 * reads that layout and fetches the same fonts again by size and weight. When no font can be
 * opened, layout goes on with estimated widths while rendering returns null. Runs, spans and lines
 * refer to one another by index and byte offset, so a layout has to be rebuilt as a whole.
 */
#include "engine/ui/internal/text_layout.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/internal/ui_font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Engine::internal {

namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kMaxPixelSize = 1000;
constexpr std::size_t kMaxOpenFonts = 24;
// Without the font: DejaVu Sans averages a little over half its size per character.
constexpr float kFallbackAdvance = 0.6f;
// A size of 20 gives 20 * 1.17 = 23.4, which LayoutText rounds to a line height of 23.
constexpr float kFallbackLineHeight = 1.17f;

// Opened fonts live for the process; text is drawn by many runtimes in turn.
class FontCache {
public:
    ~FontCache() { Close(); }

    // Returns a font the cache owns, or null. The pointer is for immediate use: a later Get may
    // close that font to make room, and SetFiles closes them all.
    TTF_Font* Get(int pixelSize, bool bold) {
        if (!Ready()) return nullptr;
        for (Entry& entry : _entries)
            if (entry.size == pixelSize && entry.bold == bold) {
                entry.lastUse = ++_clock;
                return entry.font;
            }
        TTF_Font* font = TTF_OpenFont((bold ? _boldPath : _regularPath).c_str(), pixelSize);
        // Without a bold file the regular one is opened a second time and emboldened by style. It
        // is stored as a separate bold entry, so the style does not leak into regular text of the
        // same size.
        if (!font && bold) {
            font = TTF_OpenFont(_regularPath.c_str(), pixelSize);
            if (font) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        }
        if (!font) return nullptr;
        // Room is made before the new entry goes in, by closing the font whose last use lies
        // furthest back on _clock.
        if (_entries.size() >= kMaxOpenFonts) {
            auto oldest = std::min_element(_entries.begin(), _entries.end(),
                                           [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
            TTF_CloseFont(oldest->font);
            _entries.erase(oldest);
        }
        _entries.push_back({pixelSize, bold, font, ++_clock});
        return font;
    }

    // Starts the font library and probes the regular file once, then repeats the remembered
    // answer, good or bad, until SetFiles clears it. The bold file is not probed, since Get can do
    // without it.
    bool Ready() {
        if (_checked) return _available;
        _checked = true;
        if (!TTF_WasInit() && TTF_Init() != 0) {
            Warn(format("[Text] the font library did not start ({}); text is measured by estimate and not drawn",
                        TTF_GetError()));
            return _available = false;
        }
        _initialised = true;
        TTF_Font* probe = TTF_OpenFont(_regularPath.c_str(), 12);
        if (!probe) {
            Warn(format("[Text] font {} not found; text is measured by estimate and not drawn", _regularPath));
            return _available = false;
        }
        TTF_CloseFont(probe);
        return _available = true;
    }

    // Open fonts come from the old files and have to go first. Clearing _checked makes the next
    // Ready probe the new paths, and clearing _warned lets a failure there be reported once more.
    void SetFiles(std::string_view regular, std::string_view bold) {
        Close();
        _regularPath = regular;
        _boldPath = bold;
        _checked = false;
        _available = false;
        _warned = false;
    }

private:
    struct Entry {
        int size;
        bool bold;
        TTF_Font* font;
        std::uint64_t lastUse;
    };

    // At most one warning is logged per set of files, however many texts ask for a font.
    void Warn(const std::string& message) {
        if (_warned) return;
        _warned = true;
        Debug::LogWarning(message);
    }

    // Fonts are closed before TTF_Quit, because closing one after the library has shut down is not
    // valid. _initialised is cleared so that a second Close does not quit again.
    void Close() {
        for (Entry& entry : _entries) TTF_CloseFont(entry.font);
        _entries.clear();
        if (_initialised) TTF_Quit();
        _initialised = false;
    }

    std::string _regularPath = kRegularFont;
    std::string _boldPath = kBoldFont;
    std::vector<Entry> _entries;
    std::uint64_t _clock = 0;
    bool _checked = false;
    bool _available = false;
    bool _initialised = false;
    bool _warned = false;
};

FontCache& Fonts() {
    static FontCache cache;
    return cache;
}

// The clamp keeps a size of 0 or less from reaching the font library: it becomes 1.
TTF_Font* UIFont(int pixelSize, bool bold) { return Fonts().Get(std::clamp(pixelSize, 1, kMaxPixelSize), bold); }

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter such as
// 0xC3 0xA9 counts once.
int CodePoints(std::string_view text) {
    int count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

// Colours are compared only when both sides have one of their own; without one, the stored colour
// has no meaning.
bool SameLook(const TextRun& a, bool hasColor, const Color& color, bool bold) {
    return a.hasColor == hasColor && a.bold == bold && (!hasColor || a.color == color);
}

// Reused between calls so that laying out again allocates nothing once it has grown.
std::string& Scratch() {
    static std::string scratch;
    return scratch;
}

// Width in pixels of the bytes from begin to end, which have to lie within the given run, as its
// weight picks the font. If there is no font or sizing fails, the estimate applies: 5 characters
// at size 20 give 5 * 20 * 0.6 = 60.
float Measure(const TextLayout& layout, int run, int begin, int end) {
    const std::string_view text(layout.text.plain.data() + begin, static_cast<std::size_t>(end - begin));
    if (TTF_Font* font = UIFont(layout.pixelSize, layout.text.runs[static_cast<std::size_t>(run)].bold)) {
        // The library wants a terminated string, which a view into the middle of the text is not.
        std::string& scratch = Scratch();
        scratch.assign(text);
        int width = 0, height = 0;
        if (TTF_SizeUTF8(font, scratch.c_str(), &width, &height) == 0) return static_cast<float>(width);
    }
    return static_cast<float>(CodePoints(text)) * static_cast<float>(layout.pixelSize) * kFallbackAdvance;
}

// Finds the run holding a position by searching forward from fromRun. Positions therefore must not
// decrease between calls that pass the last result back in; in return, a whole layout passes over
// the runs once.
int RunAt(const TextLayout& layout, int position, int fromRun) {
    const auto& runs = layout.text.runs;
    int run = fromRun;
    while (run + 1 < static_cast<int>(runs.size()) && runs[static_cast<std::size_t>(run)].end <= position) ++run;
    return run;
}

} // namespace

// Copies the source byte by byte, leaving known tags out and opening a new run when the look
// changes. The runs cover the plain text in order and without gaps: "a<b>b</b>" gives "ab" with a
// normal run 0 to 1 and a bold run 1 to 2.
void ParseRichText(std::string_view source, bool rich, bool bold, RichText& out) {
    out.plain.clear();
    out.runs.clear();
    constexpr int kMaxDepth = 16;
    Color colors[kMaxDepth];
    int colorDepth = 0;
    int boldDepth = 0;
    std::size_t i = 0;
    while (i < source.size()) {
        const char c = source[i];
        if (rich && c == '<') {
            const std::size_t close = source.find('>', i + 1);
            if (close != std::string_view::npos) {
                // An unknown tag is not skipped as a whole. Its '<' becomes text and scanning goes
                // on at the next byte, so in "<x<b>" the inner <b> still counts as a tag.
                const std::string_view tag = source.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag == "b") {
                    ++boldDepth;
                } else if (tag == "/b") {
                    // A closing tag with nothing open is dropped from the text and leaves the
                    // depth at 0.
                    if (boldDepth > 0) --boldDepth;
                } else if (tag == "/color") {
                    if (colorDepth > 0) --colorDepth;
                } else if (tag.substr(0, 6) == "color=") {
                    std::string_view value = tag.substr(6);
                    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                        value = value.substr(1, value.size() - 2);
                    Color parsed;
                    known = Color::TryParseHtmlString(value, parsed);
                    // Past 16 open colours the last slot is overwritten and the depth stays at 16,
                    // so the index stays inside the array.
                    if (known) colors[std::min(colorDepth++, kMaxDepth - 1)] = parsed;
                    colorDepth = std::min(colorDepth, kMaxDepth);
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        const bool hasColor = colorDepth > 0;
        const Color color = hasColor ? colors[colorDepth - 1] : Color::White();
        const bool isBold = bold || boldDepth > 0;
        const int at = static_cast<int>(out.plain.size());
        // The run starts empty at the current offset; its end moves on with each byte added below.
        if (out.runs.empty() || !SameLook(out.runs.back(), hasColor, color, isBold))
            out.runs.push_back({at, at, hasColor, color, isBold});
        out.plain.push_back(c);
        out.runs.back().end = at + 1;
        ++i;
    }
}

// Compares with the values LayoutText stored after correcting them. A wrapWidth of -5 was stored
// as 0, for example, so asking with -5 again does not match.
bool MatchesLayout(const TextLayout& layout, std::string_view source, bool rich, bool bold, int pixelSize,
                   float wrapWidth, float lineSpacing) {
    return layout.valid && layout.pixelSize == pixelSize && layout.rich == rich && layout.bold == bold &&
           layout.wrapWidth == wrapWidth && layout.lineSpacing == lineSpacing && layout.source == source;
}

// Fills out from scratch, reusing its buffers. With a wrap width of 100, two words of 60 and a
// space of 10, the second word would end at 60 + 10 + 60 = 130, so it opens a new line and the
// first line's width is 60, without the space.
void LayoutText(std::string_view source, bool rich, bool bold, int pixelSize, float wrapWidth, float lineSpacing,
                TextLayout& out) {
    out.source.assign(source);
    out.rich = rich;
    out.bold = bold;
    out.pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    out.wrapWidth = std::isfinite(wrapWidth) && wrapWidth > 0 ? wrapWidth : 0;
    out.lineSpacing = std::isfinite(lineSpacing) ? lineSpacing : 1.0f;
    out.valid = true;
    ParseRichText(source, rich, bold, out.text);
    out.spans.clear();
    out.lines.clear();
    out.width = out.height = 0;

    // One line height serves the whole text, taken from the base weight; bold tags inside do not
    // change it.
    TTF_Font* font = UIFont(out.pixelSize, bold);
    out.lineHeight = font ? static_cast<float>(TTF_FontLineSkip(font))
                          : std::round(static_cast<float>(out.pixelSize) * kFallbackLineHeight);

    const std::string& plain = out.text.plain;
    const int n = static_cast<int>(plain.size());
    // Empty text has a line height but no lines and a height of 0.
    if (n == 0) return;

    TextLine line;
    float x = 0, lineWidth = 0;
    bool lineHasWord = false, wrapped = false;
    int run = 0;
    // Closes a line at a newline or at the end of the text. Newlines with no word between them
    // give lines without spans, and text ending in a newline gets an empty last line.
    auto finishLine = [&] {
        line.width = lineWidth;
        line.spanCount = static_cast<int>(out.spans.size()) - line.firstSpan;
        out.lines.push_back(line);
        out.width = std::max(out.width, lineWidth);
        line = TextLine{static_cast<int>(out.spans.size()), 0, 0};
        x = lineWidth = 0;
        lineHasWord = false;
    };

    int pos = 0;
    while (pos < n) {
        const char c = plain[static_cast<std::size_t>(pos)];
        if (c == '\n') {
            finishLine();
            // After a real newline, leading spaces are kept as an indent.
            wrapped = false;
            ++pos;
            continue;
        }
        int end = pos;
        if (IsSpace(c)) {
            while (end < n && IsSpace(plain[static_cast<std::size_t>(end)])) ++end;
            // A line broken by wrapping starts at its first word.
            if (!(wrapped && !lineHasWord)) {
                // Spaces get no span: they move x and leave lineWidth alone, so trailing spaces do
                // not count in a line's width.
                for (int at = pos; at < end;) {
                    run = RunAt(out, at, run);
                    const int stop = std::min(end, out.text.runs[static_cast<std::size_t>(run)].end);
                    x += Measure(out, run, at, stop);
                    at = stop;
                }
            }
            pos = end;
            continue;
        }
        while (end < n && !IsSpace(plain[static_cast<std::size_t>(end)]) &&
               plain[static_cast<std::size_t>(end)] != '\n')
            ++end;
        // Measure the word run by run; the spans go in once its line is known.
        const int firstNew = static_cast<int>(out.spans.size());
        float wordWidth = 0;
        for (int at = pos; at < end;) {
            run = RunAt(out, at, run);
            const int stop = std::min(end, out.text.runs[static_cast<std::size_t>(run)].end);
            const float w = Measure(out, run, at, stop);
            out.spans.push_back({run, at, stop, wordWidth, w});
            wordWidth += w;
            at = stop;
        }
        // Without the lineHasWord test, a word wider than the limit would leave an empty line
        // before it. As it is, such a word stays on its line and sticks out.
        if (out.wrapWidth > 0 && lineHasWord && x + wordWidth > out.wrapWidth) {
            // The word's spans open a new line.
            line.width = lineWidth;
            // The new word's spans are already in the list, so the old line has to stop at
            // firstNew.
            line.spanCount = firstNew - line.firstSpan;
            out.lines.push_back(line);
            out.width = std::max(out.width, lineWidth);
            line = TextLine{firstNew, 0, 0};
            x = lineWidth = 0;
            wrapped = true;
        }
        // Span positions were relative to the word until now; x is where the word starts on its
        // final line.
        for (std::size_t i = static_cast<std::size_t>(firstNew); i < out.spans.size(); ++i) out.spans[i].x += x;
        x += wordWidth;
        lineWidth = x;
        lineHasWord = true;
        pos = end;
    }
    finishLine();
    const float lines = static_cast<float>(out.lines.size());
    // Spacing applies between lines, not after the last: three lines of height 20 at spacing 1.5
    // give 20 * (1 + 2 * 1.5) = 80.
    out.height = out.lineHeight * (1.0f + (lines - 1.0f) * out.lineSpacing);
}

bool UIFontAvailable() { return Fonts().Ready(); }

void SetUIFontFiles(std::string_view regular, std::string_view bold) { Fonts().SetFiles(regular, bold); }

void ResetUIFontFiles() { Fonts().SetFiles(kRegularFont, kBoldFont); }

SDL_Surface* RenderTextSurface(const TextLayout& layout, float alignment, unsigned char r, unsigned char g,
                               unsigned char b, unsigned char a) {
    if (layout.lines.empty() || layout.width <= 0 || !UIFontAvailable()) return nullptr;
    const int width = static_cast<int>(std::ceil(layout.width));
    const int height = static_cast<int>(std::ceil(layout.height));
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return nullptr;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!target) return nullptr;
    SDL_FillRect(target, nullptr, 0);
    auto* pixels = static_cast<std::uint8_t*>(target->pixels);
    std::string& scratch = Scratch();
    for (std::size_t li = 0; li < layout.lines.size(); ++li) {
        const TextLine& line = layout.lines[li];
        const float lineX = (static_cast<float>(width) - line.width) * alignment;
        const int lineY =
            static_cast<int>(std::lround(static_cast<float>(li) * layout.lineHeight * layout.lineSpacing));
        for (int p = line.firstSpan; p < line.firstSpan + line.spanCount; ++p) {
            const TextSpan& span = layout.spans[static_cast<std::size_t>(p)];
            const TextRun& run = layout.text.runs[static_cast<std::size_t>(span.run)];
            TTF_Font* font = UIFont(layout.pixelSize, run.bold);
            if (!font) continue;
            scratch.assign(layout.text.plain, static_cast<std::size_t>(span.begin),
                           static_cast<std::size_t>(span.end - span.begin));
            // Glyphs are rendered white because only their alpha is read below, as coverage; the
            // run's colour is put in by hand.
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, scratch.c_str(), SDL_Color{255, 255, 255, 255});
            if (!glyphs) continue;
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(glyphs);
            if (!rgba) continue;
            const Color32 own(run.hasColor ? run.color : Color::White());
            const std::uint8_t cr = run.hasColor ? own.r : r, cg = run.hasColor ? own.g : g,
                               cb = run.hasColor ? own.b : b;
            // A run's own alpha multiplies the one passed in, while a run without its own colour
            // uses the passed one alone.
            const float alphaScale = (run.hasColor ? own.a / 255.0f : 1.0f) * (a / 255.0f);
            const int left = static_cast<int>(std::lround(lineX + span.x));
            const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
            for (int y = 0; y < rgba->h; ++y) {
                // Rounding and glyph overhang can push pixels past the surface, so rows and
                // columns outside it are skipped.
                const int ty = lineY + y;
                if (ty < 0 || ty >= height) continue;
                for (int x = 0; x < rgba->w; ++x) {
                    const int tx = left + x;
                    if (tx < 0 || tx >= width) continue;
                    // In RGBA32 the fourth byte of a pixel is its alpha. Rows are stepped by
                    // pitch, which may exceed four times the width.
                    const std::uint8_t coverage = source[y * rgba->pitch + x * 4 + 3];
                    if (coverage == 0) continue;
                    std::uint8_t* d = pixels + ty * target->pitch + tx * 4;
                    const auto alpha = static_cast<std::uint8_t>(std::lround(coverage * alphaScale));
                    if (alpha < d[3]) continue; // overlapping glyph edges keep the stronger one
                    d[0] = cr, d[1] = cg, d[2] = cb, d[3] = alpha;
                }
            }
            SDL_FreeSurface(rgba);
        }
    }
    return target;
}

} // namespace Engine::internal
