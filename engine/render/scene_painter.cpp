/*
 * Paints a frame through an SDL renderer: first the cameras that draw into textures, so the screen
 * can show their pictures in the same frame, then the screen's cameras, then the overlay. For each
 * camera a View is built, the renderers it sees are walked in drawing order, and sprites, lines
 * and meshes are projected to target pixels and drawn as texture copies or triangles. SDL textures
 * are cached by instance ID and rebuilt when the source's version changes. The vertex, index and
 * upload buffers are shared scratch, so a helper must be done with them before another one fills
 * them.
 */
#include "engine/render/scene_painter.h"

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_pass.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace Engine::internal {

namespace {

SDL_Color ToSdl(const Color& color) {
    const Color32 c(color);
    return {c.r, c.g, c.b, c.a};
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Null until SetOverlayPainterFactory is called; Paint then draws no overlay.
OverlayPainterFactory gOverlayPainterFactory = nullptr;

int ColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

// The renderer's tint from its property block, else the material's.
Color MaterialTint(const Renderer& renderer, const Material* material) {
    // The block's colour replaces the material's and is not multiplied with it. A white block
    // colour at half alpha over a red material therefore draws untinted at half alpha, and it does
    // so for every picture material of the renderer.
    if (const MaterialPropertyBlock* block = renderer.PropertyBlock(); block && block->Properties().Has(ColorId()))
        return block->Properties().GetColor(ColorId(), Color::White());
    if (material) return material->Properties().GetColor(ColorId(), Color::White());
    return Color::White();
}

Color MaterialTint(const Renderer& renderer) { return MaterialTint(renderer, renderer.SharedMaterial()); }

// The pixels of a picture file's texture or of what a camera drew into one; none while empty.
const std::vector<Color32>* PixelsOf(const Texture* texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return nullptr;
    const std::vector<Color32>* pixels = nullptr;
    if (const auto* picture = dynamic_cast<const Texture2D*>(texture))
        pixels = &picture->Pixels();
    else if (const auto* drawn = dynamic_cast<const RenderTexture*>(texture))
        pixels = &drawn->Pixels();
    // The buffer has to match the texture's present size exactly, since the callers copy Height()
    // rows of Width() pixels without further checks. This turns away a render texture not drawn
    // into yet, and one whose buffer was filled at another size. The factors are widened before
    // multiplying to avoid int overflow.
    const auto expected = static_cast<std::size_t>(texture->Width()) * static_cast<std::size_t>(texture->Height());
    return pixels && pixels->size() == expected ? pixels : nullptr;
}

// A "_MainTex" set on the renderer's block, else on its material, shows in place of the sprite's
// picture, stretched over the sprite's rectangle (in-world screens); while "_Static" is above half
// there, or while that texture has no pixels yet, the sprite's own picture shows.
Texture* PictureInPlace(const Renderer& renderer) {
    static const int mainTexId = Shader::PropertyToID("_MainTex");
    static const int staticId = Shader::PropertyToID("_Static");
    const ShaderProperties* block = renderer.PropertyBlock() ? &renderer.PropertyBlock()->Properties() : nullptr;
    const ShaderProperties* material = renderer.SharedMaterial() ? &renderer.SharedMaterial()->Properties() : nullptr;
    // Each property is looked up by itself, so the block can give "_MainTex" while the material
    // gives "_Static". The first holder wins whatever its value: a block with "_Static" at 0 hides
    // a material's 1.
    const auto holder = [&](int id, ShaderProperties::Kind kind) -> const ShaderProperties* {
        if (block && block->Has(id, kind)) return block;
        if (material && material->Has(id, kind)) return material;
        return nullptr;
    };
    if (const ShaderProperties* with = holder(staticId, ShaderProperties::Kind::Float); with && with->GetFloat(staticId) > 0.5f)
        return nullptr;
    const ShaderProperties* with = holder(mainTexId, ShaderProperties::Kind::Texture);
    Texture* texture = with ? with->GetTexture(mainTexId) : nullptr;
    // A texture without usable pixels is dropped here, so DrawSprite falls back to the sprite's
    // own picture instead of a plain quad.
    return PixelsOf(texture) ? texture : nullptr;
}

// How a renderer's materials draw: outlines (behind), then the picture once per other material.
struct MaterialPasses {
    std::vector<const Material*> outlines;
    std::vector<const Material*> pictures;

    // An empty list and a list without live picture materials differ. The first yields one picture
    // pass, with a null material if none is shared, which draws untinted; the second yields no
    // picture pass, so just the outlines are drawn.
    void Collect(const Renderer& renderer) {
        outlines.clear();
        pictures.clear();
        const auto& list = renderer.SharedMaterials();
        if (list.empty()) {
            pictures.push_back(renderer.SharedMaterial());
            return;
        }
        for (const Weak<Material>& weak : list) {
            const Material* material = weak.Get();
            if (!material) continue;
            // A skeleton lists a material once per run of its slots; each draws once.
            auto& into = material->IsOutline() ? outlines : pictures;
            if (std::find(into.begin(), into.end(), material) == into.end()) into.push_back(material);
        }
    }
};

// Where the silhouette is stamped, in screen pixels, to grow it by `radius` all round.
void OutlineOffsets(float radius, std::vector<SDL_FPoint>& out) {
    out.clear();
    // Written as a negation so that a NaN radius also gives no stamps. Callers take an empty list
    // to mean no outline.
    if (!(radius > 0.25f)) return;
    radius = std::min(radius, 64.0f);
    // About 3.2 stamps per pixel of radius puts neighbours roughly 2 pixels apart on the ring:
    // radius 10 gives 32 stamps. Radius 1 would give 4 and is raised to 8; radius 20 would give 64
    // and is held at 48, which bounds the number of copies.
    const int count = std::clamp(static_cast<int>(std::ceil(radius * 3.2f)), 8, 48);
    for (float ring : {radius, radius * 0.5f}) {
        // The half-size ring fills the space between the outer stamps and the picture, and is left
        // out when it would be under a pixel. Radius 4 stamps rings of 4 and 2; radius 1.5 stamps
        // just the outer one.
        if (ring < 1.0f && ring != radius) continue;
        for (int k = 0; k < count; ++k) {
            const float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(count);
            out.push_back({ring * std::cos(angle), ring * std::sin(angle)});
        }
    }
}

// The target a camera has just drawn into, read back once however many passes copy it.
class PassTarget final : public CameraColorTarget {
public:
    // Keeps references to the renderer and the scratch buffer without owning them, so both must
    // outlive it, and the buffer must not be used for anything else while passes run.
    PassTarget(SDL_Renderer* renderer, int width, int height, std::vector<std::uint8_t>& scratch)
        : _renderer(renderer), _width(width), _height(height), _scratch(scratch) {}

    int Width() const override { return _width; }
    int Height() const override { return _height; }

    void Blit(RenderTexture& destination) override {
        const int width = destination.Width(), height = destination.Height();
        // A failed read-back is remembered, so later blits for this camera return at once and
        // leave their destinations as they were.
        if (width <= 0 || height <= 0 || _failed) return;
        const std::size_t rowBytes = static_cast<std::size_t>(_width) * 4;
        // The first blit reads whatever target is bound at that moment, and later ones reuse those
        // bytes. Anything a pass draws into the target after the first blit is therefore not in
        // the later copies.
        if (!_read) {
            _scratch.resize(rowBytes * static_cast<std::size_t>(_height));
            _failed = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, _scratch.data(),
                                           static_cast<int>(rowBytes)) != 0;
            _read = true;
            if (_failed) return;
        }
        // Nearest pixel centres; SDL's rows run top-down, the texture's bottom-up.
        auto* out = reinterpret_cast<std::uint8_t*>(destination.PixelsToFill().data());
        for (int y = 0; y < height; ++y) {
            // Samples at the middle of each destination row, in integers. Shrinking 4 rows to 2
            // picks source rows 1 and 3 counted from the bottom, which are rows 2 and 0 in SDL's
            // order. The result stays below the source height, as 2y + 1 is less than 2 * height.
            const auto sourceRow = static_cast<std::int64_t>(2 * y + 1) * _height / (2 * height);
            const std::uint8_t* row = _scratch.data() + static_cast<std::size_t>(_height - 1 - sourceRow) * rowBytes;
            std::uint8_t* target = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
            // With equal widths each column maps to itself, so whole rows can be copied even when
            // the heights differ.
            if (width == _width) {
                std::memcpy(target, row, rowBytes);
                continue;
            }
            for (int x = 0; x < width; ++x) {
                const auto sourceColumn = static_cast<std::int64_t>(2 * x + 1) * _width / (2 * width);
                std::memcpy(target + static_cast<std::size_t>(x) * 4, row + sourceColumn * 4, 4);
            }
        }
    }

private:
    SDL_Renderer* _renderer;
    int _width, _height;
    std::vector<std::uint8_t>& _scratch;
    bool _read = false, _failed = false;
};

} // namespace

struct ScenePainter::Impl {
    // One entry per source texture, keyed by its instance ID. The weak source tells
    // ForgetDeadTextures when the asset is gone and the SDL textures can be freed.
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        // White where the picture is, with its alpha: outlines tint it.
        SDL_Texture* silhouette = nullptr;
        // The source's version at the time of each upload; a difference from the current one means
        // the SDL copy is out of date.
        std::uint64_t version = 0, silhouetteVersion = 0;
        Weak<Texture> source;
    };

    // Where one camera draws: world to clip, then clip to target pixels.
    struct View {
        Matrix4x4 worldToClip;
        Rect pixels;  // the camera's rect in screen pixels
        // Screen pixels to target pixels: a screen 1280 wide painted into a window 1920 wide gives
        // scaleX 1.5.
        float scaleX = 1, scaleY = 1;
        // Needed to turn heights counted from the bottom into SDL's rows counted from the top.
        int targetHeight = 0;
        Vector3 forward;
        // The camera's rectangle in target pixels, rows from the top. DrawSprite puts it back
        // after clipping to a mask.
        SDL_Rect clip{};
    };

    struct CachedTarget {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        // The frame in which the target was last cleared. Paint raises the counter before any
        // drawing, so frames start at 1 and a 0 here forces a clear.
        std::uint64_t paintedFrame = 0;
        Weak<RenderTexture> source;
    };

    // Borrowed, not owned. It must outlive this object, whose destructor still destroys textures
    // made with it.
    SDL_Renderer* renderer;
    std::unordered_map<std::int64_t, CachedTexture> textures;
    std::unordered_map<std::int64_t, CachedTarget> targets;
    std::uint64_t frame = 0;
    // The containers from here on, apart from the overlay, are scratch kept between calls so that
    // their storage is reused. None of them carries meaning from one frame to the next.
    std::vector<Camera*> cameras;
    std::vector<Renderer*> renderers;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Shared by both texture uploads and by the read-back in PaintIntoTexture. Each use sizes it
    // and finishes with it before the next begins.
    std::vector<std::uint8_t> upload;
    // Kept apart from the upload buffer because PassTarget holds its bytes across several passes.
    std::vector<std::uint8_t> passPixels;
    std::unique_ptr<OverlayPainter> overlay;
    MaterialPasses passes;
    std::vector<SDL_FPoint> offsets;
    std::vector<SDL_FPoint> meshPoints;
    std::vector<SDL_Color> meshColors;

    // Both go together because both are made from the same pixels. Nulling the pointers makes the
    // next lookup rebuild them instead of using a destroyed texture.
    static void DestroyTextures(CachedTexture& cached) {
        if (cached.texture) SDL_DestroyTexture(cached.texture);
        if (cached.silhouette) SDL_DestroyTexture(cached.silhouette);
        cached.texture = cached.silhouette = nullptr;
    }

    explicit Impl(SDL_Renderer* r) : renderer(r) {}
    ~Impl() {
        for (auto& [id, cached] : textures) DestroyTextures(cached);
        for (auto& [id, cached] : targets)
            if (cached.texture) SDL_DestroyTexture(cached.texture);
    }

    // Gives target pixels with y growing downwards. For a camera filling a 1280 x 720 screen at
    // scale 1, a point at clip x/w = 0.5 and y/w = 0.5 lands at x = 960 and y = 720 - 540 = 180.
    // Callers must test the result, since `out` may be unset or not finite when it is false.
    bool Project(const View& view, const Vector3& world, SDL_FPoint& out) const {
        const Matrix4x4& m = view.worldToClip;
        const float x = m(0, 0) * world.x + m(0, 1) * world.y + m(0, 2) * world.z + m(0, 3);
        const float y = m(1, 0) * world.x + m(1, 1) * world.y + m(1, 2) * world.z + m(1, 3);
        const float w = m(3, 0) * world.x + m(3, 1) * world.y + m(3, 2) * world.z + m(3, 3);
        // There is no clipping against the near plane: one corner behind the eye makes the callers
        // drop the whole sprite, segment or mesh. The negated test catches a NaN as well.
        if (!(w > 1e-6f)) return false; // behind the eye
        const float vx = (x / w + 1.0f) * 0.5f, vy = (y / w + 1.0f) * 0.5f;
        out.x = (view.pixels.x + vx * view.pixels.width) * view.scaleX;
        out.y = static_cast<float>(view.targetHeight) - (view.pixels.y + vy * view.pixels.height) * view.scaleY;
        return std::isfinite(out.x) && std::isfinite(out.y);
    }

    SDL_Texture* TextureFor(Texture* texture) {
        const std::vector<Color32>* pixels = PixelsOf(texture);
        if (!pixels) return nullptr;
        CachedTexture& cached = textures[texture->GetInstanceID()];
        // Uploading happens just once per version, so a still picture costs a map lookup per draw.
        if (cached.texture && cached.version == texture->Version()) return cached.texture;
        // The stale silhouette goes too, which makes SilhouetteFor rebuild it from the new pixels.
        DestroyTextures(cached);
        cached.source = texture;
        cached.version = texture->Version();
        const int width = texture->Width(), height = texture->Height();
        cached.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
        // The texture stays null, so the next call tries again even though the version is already
        // recorded.
        if (!cached.texture) return nullptr;
        // Our rows run bottom-up, SDL's top-down.
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        upload.resize(rowBytes * static_cast<std::size_t>(height));
        const auto* source = reinterpret_cast<const std::uint8_t*>(pixels->data());
        for (int row = 0; row < height; ++row)
            std::memcpy(&upload[static_cast<std::size_t>(height - 1 - row) * rowBytes],
                        source + static_cast<std::size_t>(row) * rowBytes, rowBytes);
        SDL_UpdateTexture(cached.texture, nullptr, upload.data(), static_cast<int>(rowBytes));
        SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(cached.texture,
                                texture->GetFilterMode() == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        return cached.texture;
    }

    SDL_Texture* SilhouetteFor(Texture2D* texture) {
        // This call must come first: it refuses a null or empty texture before it is dereferenced
        // below, brings cached.version up to date, and drops a silhouette made from older pixels.
        if (!TextureFor(texture)) return nullptr;
        CachedTexture& cached = textures[texture->GetInstanceID()];
        if (cached.silhouette && cached.silhouetteVersion == cached.version) return cached.silhouette;
        if (cached.silhouette) SDL_DestroyTexture(cached.silhouette);
        const int width = texture->Width(), height = texture->Height();
        cached.silhouette = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
        if (!cached.silhouette) return nullptr;
        cached.silhouetteVersion = cached.version;
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        upload.resize(rowBytes * static_cast<std::size_t>(height));
        const std::vector<Color32>& pixels = texture->Pixels();
        for (int row = 0; row < height; ++row) {
            std::uint8_t* out = &upload[static_cast<std::size_t>(height - 1 - row) * rowBytes];
            const Color32* in = &pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width)];
            // White in every colour channel lets the colour modulation set the final shade
            // exactly, while the picture's own alpha keeps its shape and soft edges.
            for (int x = 0; x < width; ++x, out += 4) out[0] = out[1] = out[2] = 255, out[3] = in[x].a;
        }
        SDL_UpdateTexture(cached.silhouette, nullptr, upload.data(), static_cast<int>(rowBytes));
        SDL_SetTextureBlendMode(cached.silhouette, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(cached.silhouette, texture->GetFilterMode() == FilterMode::Point ? SDL_ScaleModeNearest
                                                                                                 : SDL_ScaleModeLinear);
        return cached.silhouette;
    }

    // An outline material's width in screen pixels for a renderer around `at`.
    float OutlinePixels(const View& view, const Material& material, const Vector3& at) const {
        static const int widthId = Shader::PropertyToID(Material::OutlineWidthProperty);
        const float width = material.GetFloat(widthId);
        // A width of 0 makes OutlineOffsets return no stamps, so an unset, negative or non-finite
        // width simply draws no outline.
        if (!(width > 0) || !std::isfinite(width)) return 0;
        // Measures the width by projecting one step along world x and one along world y from the
        // same point, and keeps the longer. At 100 pixels per unit a width of 0.05 becomes 5
        // pixels. Taking the larger keeps the outline when the camera looks along one of the axes.
        SDL_FPoint a, b, c;
        if (!Project(view, at, a) || !Project(view, at + Vector3(width, 0, 0), b) || !Project(view, at + Vector3(0, width, 0), c))
            return 0;
        return std::max(std::hypot(b.x - a.x, b.y - a.y), std::hypot(c.x - a.x, c.y - a.y));
    }

    void ForgetDeadTextures() {
        for (auto it = textures.begin(); it != textures.end();) {
            // The source died since the entry was made. Erasing hands back the next iterator, so
            // the loop advances in just one of the two branches.
            if (it->second.source.IsNone()) {
                DestroyTextures(it->second);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = targets.begin(); it != targets.end();) {
            if (it->second.source.IsNone()) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = targets.erase(it);
            } else {
                ++it;
            }
        }
    }

    void Submit(SDL_Texture* texture) {
        // Skipped segments or an empty mesh can leave nothing to draw. A null texture is allowed
        // and gives triangles in their vertex colours.
        if (vertices.empty() || indices.empty()) return;
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }

    // The screen rectangle of a world box, clipped to the camera's; false when nothing is left.
    bool ScreenRect(const View& view, const Bounds& bounds, SDL_Rect& out) const {
        // All eight corners are projected, since under a turned or perspective camera any of them
        // can be the outermost. A single corner behind the eye gives up on the whole box.
        const Vector3 min = bounds.Min(), max = bounds.Max();
        float left = 1e30f, right = -1e30f, top = 1e30f, bottom = -1e30f;
        for (int corner = 0; corner < 8; ++corner) {
            SDL_FPoint p;
            if (!Project(view, {corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y, corner & 4 ? max.z : min.z}, p))
                return false;
            left = std::min(left, p.x), right = std::max(right, p.x);
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        }
        // Rounded outwards so that partly covered pixels stay inside: from 10.3 to 20.2 becomes x
        // = 10 with a width of 11.
        const SDL_Rect box{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                           static_cast<int>(std::ceil(right) - std::floor(left)),
                           static_cast<int>(std::ceil(bottom) - std::floor(top))};
        return SDL_IntersectRect(&box, &view.clip, &out) == SDL_TRUE;
    }

    // A picture whose corners land on a rectangle (any turn, any mirror) is copied texel for
    // texel; only sheared or perspective quads go through triangles, whose texture sampling is
    // less exact in the software renderer.
    bool CopyPicture(SDL_Texture* texture, const Texture& source, const Rect& rect, const SDL_FPoint (&p)[4],
                     SDL_Color color) {
        // The corners come as bottom-left, bottom-right, top-right, top-left. Two edges from the
        // first corner describe the whole quad, provided the checks below show it to be a
        // rectangle.
        const float ax = p[1].x - p[0].x, ay = p[1].y - p[0].y; // along the bottom edge
        const float bx = p[3].x - p[0].x, by = p[3].y - p[0].y; // up the left edge
        const float width = std::sqrt(ax * ax + ay * ay), height = std::sqrt(bx * bx + by * by);
        // True means handled, so the caller does not go on to draw triangles for a picture too
        // thin to show.
        if (width < 1e-3f || height < 1e-3f) return true; // nothing to see
        // Scales with the quad to absorb float error: for 100 x 50 pixels it is 0.15 pixel. The
        // first test asks that the fourth corner closes a parallelogram, the second that its edges
        // are at right angles.
        const float tolerance = 1e-3f * (width + height);
        if (std::fabs(p[2].x - (p[1].x + bx)) > tolerance || std::fabs(p[2].y - (p[1].y + by)) > tolerance) return false;
        if (std::fabs(ax * bx + ay * by) > tolerance * (width + height)) return false;
        // Unmirrored, "up" is a quarter turn counter-clockwise from "along" on screen (y grows down).
        const bool mirrored = ax * by - ay * bx > 0;
        // With y growing downwards a positive angle turns clockwise, which is also how SDL turns a
        // copy. A bottom edge running straight down the screen gives 90.
        const double angle = std::atan2(ay, ax) * 180.0 / 3.14159265358979323846;
        // The rectangle as it would lie before turning, placed around the midpoint of the
        // diagonal, because SDL turns a copy about the centre of its target when no other point is
        // given.
        const SDL_FRect target{(p[0].x + p[2].x) * 0.5f - width * 0.5f, (p[0].y + p[2].y) * 0.5f - height * 0.5f, width,
                               height};
        // Source rows are flipped to SDL's order: in a texture 64 high, a rect at y = 0 with
        // height 16 starts at row 48. Edges are rounded to whole texels, as the copy takes an
        // integer source rectangle.
        const SDL_Rect texels{static_cast<int>(std::lround(rect.x)),
                              source.Height() - static_cast<int>(std::lround(rect.y + rect.height)),
                              static_cast<int>(std::lround(rect.width)), static_cast<int>(std::lround(rect.height))};
        // The tint stays on the cached texture after the copy, so each later user has to set or
        // reset it before drawing.
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        // One vertical flip is enough for either mirroring, since the angle supplies the rest. A
        // picture mirrored left to right has its bottom edge pointing left, so it is turned 180
        // degrees and then flipped, which leaves just the sideways mirror.
        SDL_RenderCopyExF(renderer, texture, &texels, &target, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        return true;
    }

    void DrawSprite(const View& view, const SpriteRenderer& sprite, const RenderSystem& system) {
        const Sprite* picture = sprite.GetSprite();
        if (!picture) return;
        bool clipped = false;
        if (sprite.MaskInteraction() == SpriteMaskInteraction::VisibleInsideMask) {
            // Shown inside the first mask over it, as the mask's screen rectangle.
            const Bounds bounds = sprite.GetBounds();
            SDL_Rect maskRect{};
            bool found = false;
            for (const SpriteMask* mask : system.masks) {
                const Bounds maskBounds = mask->GetBounds();
                // The overlap is tested on the world x and y extents alone; depth is ignored and
                // touching edges count. The search ends at the first overlapping mask, even if its
                // screen rectangle turns out empty.
                if (maskBounds.Min().x > bounds.Max().x || maskBounds.Max().x < bounds.Min().x ||
                    maskBounds.Min().y > bounds.Max().y || maskBounds.Max().y < bounds.Min().y)
                    continue;
                found = ScreenRect(view, maskBounds, maskRect);
                break;
            }
            // Without a mask over it there is nowhere for the sprite to show.
            if (!found) return;
            // This narrows the clip for the whole renderer, so every way out from here on must
            // restore the camera's clip, or the renderers drawn next would be cut to this mask.
            SDL_RenderSetClipRect(renderer, &maskRect);
            clipped = true;
        }

        Vector2 min, size;
        sprite.LocalRect(min, size);
        const Matrix4x4& toWorld = sprite.GetTransform()->LocalToWorldMatrix();
        Texture2D* texture = picture->GetTexture();
        // Bottom-left, bottom-right, top-right, top-left of the picture, mirrored as asked.
        SDL_FPoint screen[4];
        for (int i = 0; i < 4; ++i) {
            float x = min.x + kCorners[i][0] * size.x, y = min.y + kCorners[i][1] * size.y;
            // Flipping negates about the local origin, not the middle of the picture: a sprite
            // spanning -0.2 to 0.8 then spans 0.2 to -0.8. The corners keep their order, which is
            // how CopyPicture later notices the mirroring.
            if (sprite.FlipX()) x = -x;
            if (sprite.FlipY()) y = -y;
            if (!Project(view, toWorld.MultiplyPoint3x4({x, y, 0}), screen[i])) {
                if (clipped) SDL_RenderSetClipRect(renderer, &view.clip);
                return;
            }
        }
        passes.Collect(sprite);
        // Outlines are stamped before any picture, so the picture covers the inner part of the
        // stamps and just the rim remains visible.
        for (const Material* outline : passes.outlines) {
            OutlineOffsets(OutlinePixels(view, *outline, sprite.GetTransform()->Position()), offsets);
            if (offsets.empty()) continue;
            SDL_Texture* silhouette = SilhouetteFor(texture);
            Color shade = outline->GetColor(ColorId());
            // Fading the sprite fades its outline too: a shade alpha of 0.8 on a sprite at 0.5 is
            // stamped at 0.4. The sprite's red, green and blue do not affect the outline.
            shade.a *= sprite.GetColor().a;
            const SDL_Color color = ToSdl(shade);
            for (const SDL_FPoint& offset : offsets) {
                SDL_FPoint shifted[4];
                for (int i = 0; i < 4; ++i) shifted[i] = {screen[i].x + offset.x, screen[i].y + offset.y};
                PaintPicture(silhouette, texture, picture->GetRect(), shifted, color);
            }
        }
        Texture* shown = texture;
        Rect shownRect = picture->GetRect();
        // The replacement is shown whole over the same screen corners, so it stretches if its
        // proportions differ. The outlines above still follow the sprite's own picture.
        if (Texture* inPlace = PictureInPlace(sprite)) {
            shown = inPlace;
            shownRect = {0, 0, static_cast<float>(inPlace->Width()), static_cast<float>(inPlace->Height())};
        }
        // With no picture pass the upload is skipped. A null result otherwise makes PaintPicture
        // draw a plain quad in the sprite's colour.
        SDL_Texture* sdlTexture = passes.pictures.empty() ? nullptr : TextureFor(shown);
        for (const Material* material : passes.pictures) {
            const SDL_Color color = ToSdl(Multiply(sprite.GetColor(), MaterialTint(sprite, material)));
            // A door builds its own corners and picks its own texture, so neither the quad
            // projected above nor a texture offset applies to it.
            if (material && material->ShaderName() == Material::DoorShaderName) {
                PaintDoor(view, sprite, *material, min, size, color);
                continue;
            }
            // The main texture's "_ST" vector (texture_offset.h): z and w the offset.
            static const int mainTexScaleAndOffset = Shader::PropertyToID("_MainTex_ST");
            Vector2 offset(0, 0);
            if (material && material->HasProperty(mainTexScaleAndOffset)) {
                const Vector4 st = material->GetVector(mainTexScaleAndOffset);
                offset = {st.z, st.w};
            }
            // The usual unscrolled case skips the splitting and draws one piece.
            if (offset == Vector2(0, 0))
                PaintPicture(sdlTexture, shown, shownRect, screen, color);
            else
                PaintScrolled(sdlTexture, shown, shownRect, screen, color, offset);
        }
        if (clipped) SDL_RenderSetClipRect(renderer, &view.clip);
    }

    // The picture with its texture offset (in widths of the picture) wrapped round inside its
    // own rectangle: up to two pieces a side, each a plain copy. The tiling is not drawn.
    void PaintScrolled(SDL_Texture* sdlTexture, const Texture* texture, const Rect& rect, const SDL_FPoint (&screen)[4],
                       SDL_Color color, Vector2 offset) {
        struct Piece {
            float from, to, texel; // along the picture 0..1, and where its texels start
        };
        const auto pieces = [](float shift, Piece (&out)[2]) {
            // Just the fraction of the offset matters: 1.25 starts at 0.25 and -0.25 starts at
            // 0.75.
            const float start = shift - std::floor(shift);
            // An infinite shift becomes NaN in the subtraction and ends up here too. So does a
            // tiny negative shift whose fraction rounds up to exactly 1, which would otherwise
            // leave an empty piece.
            if (!(start > 0 && start < 1)) { // whole, or not a number
                out[0] = {0, 1, 0};
                return 1;
            }
            // A shift of 0.25 shows the texture from 0.25 to its end over the first three quarters
            // of the quad, and the first quarter of the texture over the rest.
            out[0] = {0, 1 - start, start};
            out[1] = {1 - start, 1, 0};
            return 2;
        };
        // A point of the quad at (s, t) across and up it.
        const auto at = [&screen](float s, float t) {
            // Goes along the bottom and top edges by s, then between them by t, so neighbouring
            // pieces share the same cut points and a turned or mirrored quad needs no special
            // care.
            const SDL_FPoint bottom{screen[0].x + (screen[1].x - screen[0].x) * s, screen[0].y + (screen[1].y - screen[0].y) * s};
            const SDL_FPoint top{screen[3].x + (screen[2].x - screen[3].x) * s, screen[3].y + (screen[2].y - screen[3].y) * s};
            return SDL_FPoint{bottom.x + (top.x - bottom.x) * t, bottom.y + (top.y - bottom.y) * t};
        };
        Piece across[2], up[2];
        const int acrossCount = pieces(offset.x, across), upCount = pieces(offset.y, up);
        for (int i = 0; i < acrossCount; ++i) {
            for (int j = 0; j < upCount; ++j) {
                const Piece& a = across[i];
                const Piece& b = up[j];
                // The texel part and the screen part take the same fractions, so the scale of the
                // picture does not change. Scrolling on one axis makes two parts, on both axes
                // four.
                const Rect part(rect.x + a.texel * rect.width, rect.y + b.texel * rect.height, (a.to - a.from) * rect.width,
                                (b.to - b.from) * rect.height);
                const SDL_FPoint corners[4] = {at(a.from, b.from), at(a.to, b.from), at(a.to, b.to), at(a.from, b.to)};
                PaintPicture(sdlTexture, texture, part, corners, color);
            }
        }
    }

    // Bottom-left, bottom-right, top-right, top-left.
    static constexpr float kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

    // A door shader's property: the renderer's block first, then the material.
    static Vector4 DoorVector(const SpriteRenderer& sprite, const Material& material, int id) {
        const MaterialPropertyBlock* block = sprite.PropertyBlock();
        return block && block->HasProperty(id) ? block->GetVector(id) : material.GetVector(id);
    }
    // The fallback is used when neither holds the property, so that a missing squish means 1, an
    // undistorted door, and not 0, a far edge of no height.
    static float DoorFloat(const SpriteRenderer& sprite, const Material& material, int id, float fallback) {
        const MaterialPropertyBlock* block = sprite.PropertyBlock();
        if (block && block->HasProperty(id)) return block->GetFloat(id);
        return material.HasProperty(id) ? material.GetFloat(id) : fallback;
    }

    // The door shader (Material::DoorShaderName): `min` and `size` are the sprite's local rect.
    void PaintDoor(const View& view, const SpriteRenderer& sprite, const Material& material, Vector2 min, Vector2 size,
                   SDL_Color color) {
        static const int mainTex = Shader::PropertyToID("_MainTex"), atlas = Shader::PropertyToID("_TexAtlasCoords"),
                         flipX = Shader::PropertyToID("_FlipX"), horizontal = Shader::PropertyToID("_HoriDir"),
                         offsetId = Shader::PropertyToID("_Offset"), squishId = Shader::PropertyToID("_PerspectiveSquish");
        const MaterialPropertyBlock* block = sprite.PropertyBlock();
        Texture* texture = block && block->HasProperty(mainTex) ? block->GetTexture(mainTex) : material.GetTexture(mainTex);
        SDL_Texture* sdlTexture = TextureFor(texture);
        // Unlike a sprite, a door without pixels draws nothing, not a plain quad.
        if (!sdlTexture) return;
        const Vector4 coords = DoorVector(sprite, material, atlas);
        // The vector holds the size in x and y and the origin in z and w, as fractions of the
        // texture. With (0.5, 1, 0.5, 0) on a 128 x 64 texture the door uses the right half: x 64,
        // y 0, 64 wide and 64 high.
        const Rect rect(coords.z * static_cast<float>(texture->Width()), coords.w * static_cast<float>(texture->Height()),
                        coords.x * static_cast<float>(texture->Width()), coords.y * static_cast<float>(texture->Height()));
        const Vector4 along = DoorVector(sprite, material, horizontal);
        const Vector4 offset = DoorVector(sprite, material, offsetId);
        const float squish = DoorFloat(sprite, material, squishId, 1);
        const Matrix4x4& toWorld = sprite.GetTransform()->LocalToWorldMatrix();
        // Transformed as a direction, so the object's position is left out; the result is the
        // door's full height in world space and can be added to any point.
        const Vector3 up = toWorld.MultiplyVector({0, size.y, 0});
        // The hinge is at local x = 0 on the bottom of the sprite. The offset is added after the
        // transform, so it is in world units and does not turn or scale with the object.
        const Vector3 hinge = toWorld.MultiplyPoint3x4({0, min.y, 0}) + Vector3(offset.x, offset.y, 0);
        // The far edge is squish times as tall as the hinge edge and is lowered by half the
        // difference to stay centred. At 1.2 it starts 0.1 of the height below the hinge's foot
        // and ends 0.1 above its top; at 1 the door is a plain parallelogram.
        const Vector3 farEdge = hinge + Vector3(along.x, along.y, 0) - up * ((squish - 1) * 0.5f);
        const Vector3 world[4] = {hinge, farEdge, farEdge + up * squish, hinge + up};
        SDL_FPoint screen[4];
        // Mirrored, the texture's left edge goes to the far edge.
        const bool mirrored = DoorFloat(sprite, material, flipX, 0) >= 0.5f;
        // Swapping left and right corners changes which world point each texture corner lands on;
        // the shape on screen stays the same.
        static constexpr int kPlain[4] = {0, 1, 2, 3}, kMirrored[4] = {1, 0, 3, 2};
        for (int i = 0; i < 4; ++i)
            if (!Project(view, world[(mirrored ? kMirrored : kPlain)[i]], screen[i])) return;
        PaintPicture(sdlTexture, texture, rect, screen, color);
    }

    // `rect` of the texture at `screen`: copied when it lands on a rectangle, else two
    // triangles; a plain quad of `color` without a texture.
    void PaintPicture(SDL_Texture* sdlTexture, const Texture* texture, const Rect& rect, const SDL_FPoint (&screen)[4],
                      SDL_Color color) {
        if (sdlTexture && CopyPicture(sdlTexture, *texture, rect, screen, color)) return;
        if (sdlTexture) {
            // An earlier copy may have left its tint on the texture. Here the colour travels in
            // the vertices, so the texture goes back to neutral.
            SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
            SDL_SetTextureAlphaMod(sdlTexture, 255);
        }
        vertices.clear();
        // Two triangles sharing the diagonal from bottom-left to top-right, over the four corners
        // pushed below.
        indices.assign({0, 1, 2, 0, 2, 3});
        for (int i = 0; i < 4; ++i) {
            SDL_Vertex vertex{};
            vertex.position = screen[i];
            vertex.color = color;
            if (sdlTexture) {
                // Triangle texture coordinates run from 0 to 1 with v from the top, so the row is
                // inverted: y = 16 in a texture 64 high becomes v = 0.75.
                vertex.tex_coord.x = (rect.x + kCorners[i][0] * rect.width) / static_cast<float>(texture->Width());
                vertex.tex_coord.y = 1.0f - (rect.y + kCorners[i][1] * rect.height) / static_cast<float>(texture->Height());
            }
            vertices.push_back(vertex);
        }
        Submit(sdlTexture);
    }

    void DrawLine(const View& view, const LineRenderer& line) {
        const int count = line.PositionCount();
        // A loop has one more segment, from the last point back to the first; the remainder taken
        // on the next index closes it.
        const int segments = line.Loop() ? count : count - 1;
        if (count < 2) return;
        // The whole length is needed first, because width and colour change with the distance
        // covered and not with the number of points.
        float total = 0;
        for (int i = 0; i < segments; ++i)
            total += Vector3::Distance(line.WorldPosition(i), line.WorldPosition((i + 1) % count));
        const Color tint = MaterialTint(line);
        vertices.clear();
        indices.clear();
        float along = 0;
        for (int i = 0; i < segments; ++i) {
            const Vector3 a = line.WorldPosition(i), b = line.WorldPosition((i + 1) % count);
            const float length = Vector3::Distance(a, b);
            const float t0 = total > 0 ? along / total : 0, t1 = total > 0 ? (along + length) / total : 1;
            // Advanced before the segment can be skipped, so the gradient on later segments stays
            // in place.
            along += length;
            // Perpendicular to both the segment and the view direction, so the ribbon faces the
            // camera. It is zero for a segment without length or one pointing straight along the
            // view, and such a segment has nothing to show.
            const Vector3 side = Vector3::Cross(b - a, view.forward).Normalized();
            if (side == Vector3::Zero()) continue;
            // Half the width goes to each side. With widths of 0.2 and 0.4 and a multiplier of 1,
            // the point halfway along is 0.3 wide, so the offset is 0.15.
            const float w0 = Mathf::LerpUnclamped(line.StartWidth(), line.EndWidth(), t0) * line.WidthMultiplier() * 0.5f;
            const float w1 = Mathf::LerpUnclamped(line.StartWidth(), line.EndWidth(), t1) * line.WidthMultiplier() * 0.5f;
            const SDL_Color c0 = ToSdl(Multiply(Color::Lerp(line.StartColor(), line.EndColor(), t0), tint));
            const SDL_Color c1 = ToSdl(Multiply(Color::Lerp(line.StartColor(), line.EndColor(), t1), tint));
            const Vector3 quad[4] = {a - side * w0, a + side * w0, b + side * w1, b - side * w1};
            const SDL_Color colors[4] = {c0, c0, c1, c1};
            // Indices count from the vertices already gathered, since all segments share one
            // buffer and are submitted together.
            const int first = static_cast<int>(vertices.size());
            bool ok = true;
            SDL_Vertex corner[4]{};
            for (int k = 0; k < 4; ++k) {
                ok = ok && Project(view, quad[k], corner[k].position);
                corner[k].color = colors[k];
            }
            // Vertices and indices are added after all four corners have projected, so a failed
            // segment leaves no half-built quad behind.
            if (!ok) continue;
            vertices.insert(vertices.end(), corner, corner + 4);
            indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
        Submit(nullptr);
    }

    // Six indices a, a+1, a+2, a, a+2, a+3 over corners bottom-left, bottom-right, top-right, top-left
    // of one colour, as skeletons build them.
    bool CopyQuad(const Texture2D& source, SDL_Texture* texture, const int* quad, const std::vector<Vector2>& uvs) {
        // Reads the vertices PaintMesh has just placed, so it works on projected positions. False
        // means nothing was drawn and the caller must draw these six indices as triangles.
        const int a = quad[0];
        if (quad[1] != a + 1 || quad[2] != a + 2 || quad[3] != a || quad[4] != a + 2 || quad[5] != a + 3) return false;
        const SDL_Vertex* v = &vertices[static_cast<std::size_t>(a)];
        // A copy takes a single modulation colour, so a quad shaded from corner to corner has to
        // go through triangles.
        for (int k = 1; k < 4; ++k)
            if (std::memcmp(&v[k].color, &v[0].color, sizeof(SDL_Color)) != 0) return false;
        // The corners must span an upright rectangle in the texture. A region packed with a
        // quarter turn fails the next test and is left to triangles.
        const Vector2 uvMin = uvs[static_cast<std::size_t>(a)], uvMax = uvs[static_cast<std::size_t>(a) + 2];
        if (uvs[static_cast<std::size_t>(a) + 1] != Vector2(uvMax.x, uvMin.y) || uvs[static_cast<std::size_t>(a) + 3] != Vector2(uvMin.x, uvMax.y))
            return false;
        const float w = static_cast<float>(source.Width()), h = static_cast<float>(source.Height());
        const Rect texels{uvMin.x * w, uvMin.y * h, (uvMax.x - uvMin.x) * w, (uvMax.y - uvMin.y) * h};
        // UVs that run backwards or cover nothing cannot serve as a source rectangle for a copy.
        if (!(texels.width > 0) || !(texels.height > 0)) return false;
        const SDL_FPoint corners[4] = {v[0].position, v[1].position, v[2].position, v[3].position};
        const bool copied = CopyPicture(texture, source, texels, corners, v[0].color);
        // Reset whether or not the copy was made, as the next indices of the run may draw from the
        // same texture with vertex colours.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        return copied;
    }

    void DrawMesh(const View& view, const MeshRenderer& meshRenderer) {
        const Mesh* mesh = meshRenderer.GetMesh();
        if (!mesh) return;
        const Matrix4x4& toWorld = meshRenderer.GetTransform()->LocalToWorldMatrix();
        meshPoints.clear();
        for (const Vector3& vertex : mesh->Vertices()) {
            SDL_FPoint point;
            // The whole mesh is dropped when one vertex cannot be projected, since later steps
            // need meshPoints to match the mesh's vertices index for index.
            if (!Project(view, toWorld.MultiplyPoint3x4(vertex), point)) return;
            meshPoints.push_back(point);
        }
        passes.Collect(meshRenderer);
        const auto& colors = mesh->Colors();
        for (const Material* outline : passes.outlines) {
            OutlineOffsets(OutlinePixels(view, *outline, meshRenderer.GetTransform()->Position()), offsets);
            const Color shade = outline->GetColor(ColorId());
            meshColors.clear();
            for (std::size_t i = 0; i < meshPoints.size(); ++i) {
                Color vertexShade = shade;
                // A vertex lends the outline its alpha but not its colour, so faded parts of the
                // mesh have an equally faded outline in the material's shade.
                if (!colors.empty()) vertexShade.a *= colors[i].a;
                meshColors.push_back(ToSdl(vertexShade));
            }
            for (const SDL_FPoint& offset : offsets) PaintMesh(*mesh, offset, true);
        }
        // The points projected above serve every pass; just the colours are worked out again for
        // each material.
        for (const Material* material : passes.pictures) {
            const Color tint = MaterialTint(meshRenderer, material);
            meshColors.clear();
            for (std::size_t i = 0; i < meshPoints.size(); ++i)
                meshColors.push_back(ToSdl(colors.empty() ? tint : Multiply(colors[i], tint)));
            PaintMesh(*mesh, {0, 0}, false);
        }
    }

    // The projected mesh moved by `offset` in `meshColors`; its textures as silhouettes when asked.
    void PaintMesh(const Mesh& mesh, SDL_FPoint offset, bool silhouette) {
        const auto& uvs = mesh.Uvs();
        vertices.clear();
        for (std::size_t i = 0; i < meshPoints.size(); ++i) {
            SDL_Vertex vertex{};
            vertex.position = {meshPoints[i].x + offset.x, meshPoints[i].y + offset.y};
            vertex.color = meshColors[i];
            // Mesh UVs count v from the bottom and SDL from the top.
            if (!uvs.empty()) vertex.tex_coord = {uvs[i].x, 1.0f - uvs[i].y};
            vertices.push_back(vertex);
        }
        const auto& triangles = mesh.Triangles();
        const int total = static_cast<int>(triangles.size());
        const auto draw = [&](int from, int to, SDL_Texture* texture) {
            if (to <= from) return;
            indices.assign(triangles.begin() + from, triangles.begin() + to);
            Submit(texture);
        };
        int done = 0;
        for (const MeshTextureRun& run : mesh.TextureRuns()) {
            // Clamping keeps done <= from <= to <= total, so a run reaching past the end is cut
            // and indices already drawn are not drawn twice. With 12 indices and one run at 6 for
            // 6, the first half is drawn plain and the second textured.
            const int from = std::clamp(run.firstIndex, done, total);
            const int to = std::clamp(run.firstIndex + run.indexCount, from, total);
            // Indices that no run covers are drawn in vertex colours, and in their place in the
            // order, because later triangles cover earlier ones.
            draw(done, from, nullptr);
            Texture2D* source = run.texture.Get();
            // Without UVs a texture could not be placed, so the run is drawn plain. A run whose
            // texture is gone also gets null here, which is why the source is dereferenced just in
            // the textured branch.
            SDL_Texture* texture = uvs.empty() ? nullptr : silhouette ? SilhouetteFor(source) : TextureFor(source);
            if (texture) {
                SDL_SetTextureColorMod(texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(texture, 255);
            }
            if (!texture) {
                draw(from, to, nullptr);
            } else {
                // Quads are copied as pictures, like sprites; the rest go through triangles.
                int at = from;
                // Takes six indices at a time and draws each group before the next, so copies and
                // triangles keep the mesh's own order.
                for (; at + 6 <= to; at += 6) {
                    if (!CopyQuad(*source, texture, triangles.data() + at, uvs)) draw(at, at + 6, texture);
                }
                // Fewer than six indices can be left, such as one last triangle.
                draw(at, to, texture);
            }
            done = to;
        }
        draw(done, total, nullptr);
    }

    // Draws the camera into its render texture's pixels; the first camera of the frame into a
    // texture starts it clear.
    void PaintIntoTexture(const Camera& camera, RenderSystem& system) {
        RenderTexture* target = camera.TargetTexture();
        const int width = target ? target->Width() : 0, height = target ? target->Height() : 0;
        if (width <= 0 || height <= 0) return;
        CachedTarget& cached = targets[target->GetInstanceID()];
        cached.source = target;
        // A render target cannot be resized, so a change of size replaces it.
        if (cached.texture && (cached.width != width || cached.height != height)) {
            SDL_DestroyTexture(cached.texture);
            cached.texture = nullptr;
        }
        if (!cached.texture) {
            cached.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
            cached.width = width, cached.height = height;
            // A new target has undefined contents; 0 makes the check below clear it even if
            // another camera already painted this texture in the same frame.
            cached.paintedFrame = 0;
        }
        if (!cached.texture || SDL_SetRenderTarget(renderer, cached.texture) != 0) return;
        SDL_RenderSetClipRect(renderer, nullptr);
        // Later cameras in the same frame find the number equal and draw over what the first one
        // left.
        if (cached.paintedFrame != frame) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
            SDL_RenderClear(renderer);
            cached.paintedFrame = frame;
        }
        // The target's own size stands for both window and screen, so both scales are 1 and the
        // camera's pixel rect is taken as target pixels.
        PaintCamera(camera, system, width, height, width, height);
        SDL_RenderSetClipRect(renderer, nullptr);
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        // Sized after the camera is painted, because uploads made while painting use the same
        // buffer.
        upload.resize(rowBytes * static_cast<std::size_t>(height));
        // Reading back makes the picture available as ordinary pixels, which TextureFor then
        // uploads like any other texture. If it fails the buffer is not touched, and the texture
        // keeps its earlier picture and version.
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, upload.data(), static_cast<int>(rowBytes)) == 0) {
            // SDL's rows run top-down, ours bottom-up.
            auto* pixels = reinterpret_cast<std::uint8_t*>(target->PixelsToFill().data());
            for (int row = 0; row < height; ++row)
                std::memcpy(pixels + static_cast<std::size_t>(row) * rowBytes,
                            &upload[static_cast<std::size_t>(height - 1 - row) * rowBytes], rowBytes);
        }
        // Without this the screen's cameras would go on drawing into the texture.
        SDL_SetRenderTarget(renderer, nullptr);
    }

    void Paint(int width, int height) {
        // Raised before the texture cameras run, since PaintIntoTexture compares against it to
        // decide on clearing.
        ++frame;
        if (RenderSystem* system = RenderSystem::Find()) {
            system->CollectTextureCameras(cameras);
            for (Camera* camera : cameras) PaintIntoTexture(*camera, *system);
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        // Opaque black shows wherever no camera's rectangle reaches.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        RenderSystem* system = RenderSystem::Find();
        const int screenWidth = Screen::Width(), screenHeight = Screen::Height();
        // PaintCamera divides by the screen's size, so a zero there must not get through.
        if (system && screenWidth > 0 && screenHeight > 0 && width > 0 && height > 0) {
            system->CollectCameras(0, cameras);
            for (Camera* camera : cameras) PaintCamera(*camera, *system, width, height, screenWidth, screenHeight);
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        // Made on the first paint after a factory is set and then kept, so this painter holds on
        // to it if the factory is changed later.
        if (!overlay && gOverlayPainterFactory) overlay = gOverlayPainterFactory();
        if (overlay && width > 0 && height > 0) overlay->Paint(renderer, width, height);
        SDL_RenderSetClipRect(renderer, nullptr);
        // Hands the queued commands to SDL's backend. Nothing here presents the frame; that is
        // left to the caller.
        SDL_RenderFlush(renderer);
        // Runs once all drawing is done, so no cached texture is taken away in the middle of a
        // frame.
        ForgetDeadTextures();
    }

    void PaintCamera(const Camera& camera, RenderSystem& system, int width, int height, int screenWidth, int screenHeight) {
        View view;
        view.pixels = camera.PixelRect();
        view.scaleX = static_cast<float>(width) / static_cast<float>(screenWidth);
        view.scaleY = static_cast<float>(height) / static_cast<float>(screenHeight);
        view.targetHeight = height;
        view.worldToClip = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
        view.forward = camera.GetTransform()->Forward();
        // Each edge is rounded by itself, not the width. At scale 1.25 two cameras meeting at x =
        // 533 both round that edge to 666, leaving neither a gap nor an overlap between them.
        const int left = static_cast<int>(std::lround(view.pixels.x * view.scaleX));
        const int right = static_cast<int>(std::lround(view.pixels.XMax() * view.scaleX));
        const int top = height - static_cast<int>(std::lround(view.pixels.YMax() * view.scaleY));
        const int bottom = height - static_cast<int>(std::lround(view.pixels.y * view.scaleY));
        view.clip = {left, top, right - left, bottom - top};
        if (view.clip.w <= 0 || view.clip.h <= 0) return;
        SDL_RenderSetClipRect(renderer, &view.clip);
        // With other clear flags the pixels already there stay, which lets one camera draw on top
        // of another.
        if (camera.ClearFlags() == CameraClearFlags::SolidColor) {
            // The screen itself is opaque whatever the background's alpha.
            const Color32 background(camera.BackgroundColor());
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, 255);
            SDL_RenderFillRect(renderer, &view.clip);
        }
        // The fill above turned blending off for the renderer's own fills and lines, so it is
        // turned on again before anything else draws.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        renderers.clear();
        system.Collect(camera, renderers);
        for (const Renderer* item : renderers) {
            // There is no depth test: the order of the list alone decides what covers what. A
            // renderer of another type matches no branch and is passed over.
            if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(item))
                DrawSprite(view, *sprite, system);
            else if (const auto* line = dynamic_cast<const LineRenderer*>(item))
                DrawLine(view, *line);
            else if (const auto* mesh = dynamic_cast<const MeshRenderer*>(item))
                DrawMesh(view, *mesh);
        }
        // Comes last, while the camera's target is still bound, so that passes read the finished
        // picture.
        RunPasses(camera, system, width, height);
    }

    void RunPasses(const Camera& camera, RenderSystem& system, int width, int height) {
        if (system.passes.empty()) return;
        // Made anew for each camera, so its single read-back holds this camera's result and not an
        // earlier one's.
        PassTarget target(renderer, width, height, passPixels);
        // Above zero just while passes execute; the decrement below must match it.
        ++system.passesRunning;
        // By index: a pass may add another, which then runs too.
        for (std::size_t i = 0; i < system.passes.size(); ++i) system.passes[i]->Execute(camera, target);
        --system.passesRunning;
    }
};

ScenePainter::ScenePainter(SDL_Renderer* renderer) : _impl(std::make_unique<Impl>(renderer)) {}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header does
// not have to know.
ScenePainter::~ScenePainter() = default;

void ScenePainter::Paint(int width, int height) { _impl->Paint(width, height); }

// Takes effect for painters that have not made their overlay yet.
void SetOverlayPainterFactory(OverlayPainterFactory factory) { gOverlayPainterFactory = factory; }

} // namespace Engine::internal
