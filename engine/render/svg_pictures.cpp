/*
 * Turns SVG texts registered by name into sprites when they are first asked for. Load returns the
 * sprite it made earlier while that one lives; otherwise Draw reads the root element for size and
 * origin, has SDL_image rasterise the text, and wraps the pixels in a texture and a sprite. When a
 * step reports a failure, the caller gets a chequered placeholder sprite and the reason is logged.
 * The texts, made sprites, pixel density and placeholder texture share one run state.
 */
#include "engine/render/svg_pictures.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

namespace Engine {

namespace {

struct SvgState {
    std::map<std::string, std::string, std::less<>> sources;
    // Weak, so this map does not keep sprites alive; a name whose sprite is gone is drawn again.
    std::map<std::string, Weak<Sprite>, std::less<>> loaded;
    float pixelsPerUnit = 100.0f;
    // One texture serves every placeholder sprite, which is how IsPlaceholder recognises them.
    Weak<Texture2D> placeholder;
};

SvgState& State() { return Runtime::RunState<SvgState>(); }

// What the root element says about the picture, in SVG units.
struct SvgRoot {
    float width = 0, height = 0;
    float originX = 0.5f, originY = 0.5f; // the pivot, normalised from the bottom left
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The value of `name="..."` (or single quotes) among a start tag's attributes.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // The name must follow white space, so a search for "width" passes over stroke-width="2".
        // The tag text therefore has to include the space after "<svg".
        if (at == 0 || !IsSpace(tag[at - 1])) continue;
        std::size_t i = at + name.size();
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        // No equals sign means the match was only the start of a longer word, so the search goes
        // on.
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside.
        const std::size_t end = tag.find(tag[i], i + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(i + 1, end - i - 1);
    }
    return std::nullopt;
}

// Numbers separated by spaces or commas; a length may end in "px".
bool Numbers(std::string_view text, float* out, int count, bool lengths) {
    // Reads exactly `count` numbers: "0 0 24,24" passes for four, and "24px" passes for one when
    // lengths are allowed. "50%" fails, because the percent sign is left over at the end. `out`
    // may be partly written by then, so callers must not use it after a false.
    for (int k = 0; k < count; ++k) {
        while (!text.empty() && (IsSpace(text.front()) || text.front() == ',')) text.remove_prefix(1);
        float value = 0;
        // from_chars ignores the locale, so the decimal sign is a point on every machine.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || !std::isfinite(value)) return false;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        if (lengths && text.starts_with("px")) text.remove_prefix(2);
        out[k] = value;
    }
    return Trim(text).empty();
}

// The root's size and origin; false, with `why`, for text that is not one whole SVG picture.
bool ReadRoot(std::string_view text, SvgRoot& root, std::string& why) {
    std::size_t at = 0;
    for (;;) {
        at = text.find("<svg", at);
        if (at == std::string_view::npos) {
            why = "it has no <svg> element";
            return false;
        }
        // The next character must end the element's name; a longer name that merely begins with
        // "<svg" is skipped.
        if (at + 4 < text.size() && (IsSpace(text[at + 4]) || text[at + 4] == '>')) break;
        at += 4;
    }
    const std::size_t close = text.find('>', at);
    if (close == std::string_view::npos) {
        why = "its <svg> element is cut off";
        return false;
    }
    // Checked before any drawing, so a truncated file is reported as such. White space after the
    // closing tag is allowed.
    if (!Trim(text).ends_with("</svg>")) {
        why = "it does not end with </svg> (cut off?)";
        return false;
    }
    const std::string_view tag = text.substr(at + 4, close - at - 4);
    float box[4] = {0, 0, 0, 0};
    const auto viewBox = Attribute(tag, "viewBox");
    if (viewBox && (!Numbers(*viewBox, box, 4, false) || !(box[2] > 0) || !(box[3] > 0))) {
        why = format("its viewBox '{}' is not four numbers with a positive size", *viewBox);
        return false;
    }
    const auto width = Attribute(tag, "width"), height = Attribute(tag, "height");
    // The viewBox gives the default size and an explicit width or height replaces its own side: a
    // 24 x 24 box with only width="48" gives 48 x 24.
    root.width = viewBox ? box[2] : 0, root.height = viewBox ? box[3] : 0;
    if ((width && !Numbers(*width, &root.width, 1, true)) || (height && !Numbers(*height, &root.height, 1, true))) {
        why = "its width or height is not a number of pixels";
        return false;
    }
    if (!(root.width > 0) || !(root.height > 0)) {
        why = "it gives no positive width and height";
        return false;
    }
    if (viewBox) {
        // Puts the pivot on the SVG's point (0, 0). SVG's y runs down and the pivot's runs up, so
        // a box of "-10 -20 40 80" gives x = 10 / 40 = 0.25 and y = (80 - 20) / 80 = 0.75. Without
        // a viewBox the pivot stays at the centre.
        root.originX = -box[0] / box[2];
        root.originY = (box[3] + box[1]) / box[3];
    }
    return true;
}

// Rows from the bottom up, about `width` x `height` (the loader rounds its own way); false, with
// `why`, when the loader could not draw it.
bool Rasterise(std::string_view text, int& width, int& height, std::vector<Color32>& pixels, std::string& why) {
    // SDL takes the length as an int, so a longer text must be refused before the cast.
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        why = "the file is too large";
        return false;
    }
    using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
    // SDL reads straight from the text's memory without copying it, so the text must stay alive
    // until the source is closed.
    SDL_RWops* source = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (!source) {
        why = SDL_GetError();
        return false;
    }
    Surface drawn(IMG_LoadSizedSVG_RW(source, width, height), SDL_FreeSurface);
    // The SVG loader leaves the source open, so it is closed here whether or not the drawing
    // succeeded.
    SDL_RWclose(source);
    if (!drawn) {
        why = IMG_GetError();
        return false;
    }
    // This format has its bytes in the order r, g, b, a on every platform, which lets whole rows
    // be copied into Color32 below.
    Surface rgba(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    // Up to two pixels either way on a side counts as rounding: for 100 asked, 102 passes and 103
    // fails.
    if (!rgba || std::abs(rgba->w - width) > 2 || std::abs(rgba->h - height) > 2) {
        why = rgba ? format("the loader drew {} x {}, not {} x {}", rgba->w, rgba->h, width, height) : SDL_GetError();
        return false;
    }
    // Hands the real size back; from here on the caller must use it and not the size it asked for.
    width = rgba->w, height = rgba->h;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32(0, 0, 0, 0));
    const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // Copies row by row because the surface's rows may be padded, and turns them over: the top row
    // of the surface becomes the last row here.
    for (int row = 0; row < height; ++row)
        std::memcpy(&pixels[static_cast<std::size_t>(height - 1 - row) * static_cast<std::size_t>(width)],
                    bytes + static_cast<std::size_t>(row) * static_cast<std::size_t>(rgba->pitch), rowBytes);
    // A fully transparent result counts as a failure, so the user sees a placeholder and not an
    // empty spot.
    if (std::none_of(pixels.begin(), pixels.end(), [](const Color32& p) { return p.a != 0; })) {
        why = "it draws nothing";
        return false;
    }
    return true;
}

Texture2D* PlaceholderTexture(SvgState& state) {
    if (Texture2D* texture = state.placeholder.Get()) return texture;
    constexpr int size = 16;
    std::vector<Color32> pixels;
    pixels.reserve(size * size);
    // Squares of 4 x 4 pixels: (0, 0) is magenta, (4, 0) is white and (4, 4) is magenta again.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels.push_back(((x / 4) + (y / 4)) % 2 ? Color32(255, 255, 255) : Color32(255, 0, 255));
    auto* texture = Assets::Create<Texture2D>("svg placeholder", size, size);
    texture->SetFilterMode(FilterMode::Point);
    texture->SetPixels(std::move(pixels));
    state.placeholder = texture;
    return texture;
}

Sprite* Placeholder(SvgState& state, std::string_view name, std::string_view why) {
    Debug::LogError(format("[SvgPictures] could not draw picture '{}': {}; drawing a placeholder", name, why));
    // 16 pixels at 16 per unit make a square one world unit wide, centred on the renderer's
    // position.
    Sprite* sprite = Sprite::Create(PlaceholderTexture(state), Rect(0, 0, 16, 16), {0.5f, 0.5f}, 16.0f);
    sprite->SetName(std::string(name));
    return sprite;
}

Sprite* Draw(SvgState& state, std::string_view name) {
    const auto source = state.sources.find(name);
    if (source == state.sources.end()) return Placeholder(state, name, "no SVG file is registered under that name");
    const std::string& text = source->second;
    SvgRoot root;
    std::string why;
    if (!ReadRoot(text, root, why)) return Placeholder(state, name, why);
    // Pixels per SVG unit. At a scale of 2.5, a width of 10 gives ceil(24.999) = 25 pixels, and
    // 10.1 gives ceil(25.249) = 26.
    const double scale = state.pixelsPerUnit / SvgPictures::UnitsPerWorldUnit;
    // Less a hair, so that a whole number of pixels stays one.
    const double width = std::ceil(root.width * scale - 1e-3), height = std::ceil(root.height * scale - 1e-3);
    // Compared as doubles before the casts below, since a huge size would not fit an int. The
    // negated form also refuses NaN.
    if (!(width * height <= static_cast<double>(SvgPictures::MaxPixels)) || width > Texture::MaxSize ||
        height > Texture::MaxSize)
        return Placeholder(state, name,
                           format("it asks for {} x {} pixels, more than {}", width, height, SvgPictures::MaxPixels));
    // A picture far smaller than a pixel can round to 0 and still gets one. Rasterise overwrites
    // both numbers with the size it really drew.
    int w = std::max(1, static_cast<int>(width)), h = std::max(1, static_cast<int>(height));
    std::vector<Color32> pixels;
    if (!Rasterise(text, w, h, pixels, why)) return Placeholder(state, name, why);
    auto* texture = Assets::Create<Texture2D>(name, w, h);
    texture->Reinitialize(w, h, std::move(pixels));
    // The picture's width in world units is the file's, whatever the loader's rounding.
    const float pixelsPerUnit = static_cast<float>(w) * SvgPictures::UnitsPerWorldUnit / root.width;
    // The sprite covers the whole texture. Its width is w / pixelsPerUnit, in which w cancels out
    // and leaves root.width / UnitsPerWorldUnit.
    Sprite* sprite = Sprite::Create(texture, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)),
                                    {root.originX, root.originY}, pixelsPerUnit);
    sprite->SetName(std::string(name));
    return sprite;
}

} // namespace

// A later text replaces an earlier one of the same name, but a sprite already made from the old
// text is still returned by Load while it lives.
void SvgPictures::Register(std::string_view name, std::string text) {
    SvgState& state = State();
    state.sources.insert_or_assign(std::string(name), std::move(text));
}

bool SvgPictures::IsRegistered(std::string_view name) {
    const SvgState& state = State();
    return state.sources.find(name) != state.sources.end();
}

std::vector<std::string> SvgPictures::Names() {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, text] : State().sources) names.push_back(name);
    return names;
}

void SvgPictures::SetPixelsPerUnit(float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) {
        Debug::LogWarning(format("[SvgPictures] {} pixels per world unit is not positive; keeping {}", pixelsPerUnit,
                                 State().pixelsPerUnit));
        return;
    }
    // Affects only pictures drawn from now on; living sprites keep their pixels.
    State().pixelsPerUnit = pixelsPerUnit;
}

float SvgPictures::PixelsPerUnit() { return State().pixelsPerUnit; }

Sprite* SvgPictures::Load(std::string_view name) {
    SvgState& state = State();
    if (const auto found = state.loaded.find(name); found != state.loaded.end())
        if (Sprite* sprite = found->second.Get()) return sprite;
    Sprite* sprite = Draw(state, name);
    // Placeholders are remembered too, so a broken picture is not drawn and logged again on every
    // call while its sprite lives.
    state.loaded.insert_or_assign(std::string(name), Weak<Sprite>(sprite));
    return sprite;
}

bool SvgPictures::IsPlaceholder(const Sprite* sprite) {
    const SvgState* state = Runtime::TryRunState<SvgState>();
    // The placeholder texture must exist before the comparison; otherwise a sprite without a
    // texture would match on null.
    return sprite && state && state->placeholder.Get() && sprite->GetTexture() == state->placeholder.Get();
}

} // namespace Engine
