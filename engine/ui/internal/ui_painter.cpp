/*
 * Draws the list of UI graphics onto an SDL renderer, back to front. Paint has the UI system build
 * the list, then for each visible entry sets the clip, camera and colour and passes it to the
 * drawing method for its kind. Those methods project local corners with Project and mostly end in
 * DrawShape, which copies or fills upright rectangles and draws triangles for the rest. Uploaded
 * pictures and rendered texts are cached by instance id between paints, and dropped at the end of
 * a paint once their owner is gone. The renderer, camera and scale members are set by Paint, so
 * the drawing methods work only within it.
 */
#include "engine/ui/internal/ui_painter.h"

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/internal/text_layout.h"
#include "engine/ui/internal/ui_font.h"
#include "engine/ui/internal/ui_system.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine::internal {

namespace {

SDL_Color ToSdl(const Color& color) {
    const Color32 c(color);
    return {c.r, c.g, c.b, c.a};
}

// White is neutral in the colour product, so a graphic without a material keeps its colour.
Color MaterialTint(const Graphic& graphic) {
    static const int colorId = Shader::PropertyToID("_Color");
    const Material* material = graphic.GetMaterial();
    return material ? material->Properties().GetColor(colorId, Color::White()) : Color::White();
}

// A corner of a drawn shape: where it lands on the target and which texel it shows.
struct Corner {
    // Target pixels, with y growing downwards.
    SDL_FPoint position;
    // Fractions of the texture, with v growing downwards.
    SDL_FPoint uv;
};

// Owns the SDL textures in its caches. They belong to the renderer they were created with and SDL
// frees them along with it, so the painter has to be destroyed before that renderer and be given
// the same one at each Paint.
class UIPainter final : public OverlayPainter {
public:
    ~UIPainter() override {
        for (auto& [id, cached] : _textures) SDL_DestroyTexture(cached.texture);
        for (auto& [id, cached] : _texts)
            if (cached.texture) SDL_DestroyTexture(cached.texture);
    }

    void Paint(SDL_Renderer* renderer, int width, int height) override {
        UISystem* system = UISystem::Find();
        const int screenWidth = Screen::Width(), screenHeight = Screen::Height();
        if (!system || screenWidth <= 0 || screenHeight <= 0) return;
        _renderer = renderer;
        _targetHeight = static_cast<float>(height);
        // UI positions are in screen pixels while the target may have another size: a 1920-wide
        // screen on a 960-wide target gives a scale of 0.5.
        _scaleX = static_cast<float>(width) / static_cast<float>(screenWidth);
        _scaleY = static_cast<float>(height) / static_cast<float>(screenHeight);
        _full = {0, 0, width, height};
        system->BuildDrawList();
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        for (const UIDrawEntry& entry : system->DrawList()) {
            const Graphic* graphic = entry.graphic.Get();
            const Canvas* canvas = entry.canvas.Get();
            // The entries hold weak references, so a graphic or canvas may be gone although it is
            // still listed.
            if (!entry.visible || !graphic || !canvas || !graphic->IsActiveAndEnabled()) continue;
            if (!SetClip(entry)) continue;
            // A null _camera stands for an overlay canvas in Project. A canvas that needs a camera
            // and has none is skipped, so that it is not taken for an overlay.
            _camera = entry.overlay ? nullptr : canvas->EventCamera();
            if (!entry.overlay && !_camera) continue;
            Color color = graphic->GetColor() * graphic->GetCanvasRenderer().GetColor() * MaterialTint(*graphic);
            color.a *= entry.alpha;
            // Written as a negation so that a NaN alpha is skipped too, not just zero and below.
            if (!(color.a > 0)) continue;
            // A drawn mesh takes precedence over the graphic's own kind. A graphic that has no
            // mesh and is none of the three kinds below draws nothing.
            if (const Mesh* mesh = graphic->GetDrawnMesh())
                DrawMesh(*graphic, *mesh, color);
            else if (const auto* image = dynamic_cast<const Image*>(graphic))
                DrawImage(*image, color);
            else if (const auto* raw = dynamic_cast<const RawImage*>(graphic))
                DrawRawImage(*raw, color);
            else if (const auto* text = dynamic_cast<const Text*>(graphic))
                DrawText(*text, graphic->GetCanvasRenderer().GetColor() * MaterialTint(*graphic), entry.alpha);
        }
        // The clip stays set on the renderer, so it is lifted for whatever is drawn next.
        SDL_RenderSetClipRect(renderer, nullptr);
        ForgetDead();
    }

private:
    // A picture as uploaded to SDL. The version tells whether the pixels have changed since, and
    // the size whether the SDL texture can be reused.
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        Weak<Texture> source;
    };
    // A text rendered to a texture, with the values it was rendered from; DrawText renders again
    // when one of them differs. Width and height are in target pixels.
    struct CachedText {
        SDL_Texture* texture = nullptr;
        Weak<Text> owner;
        std::string source;
        int pixelSize = 0;
        float wrapWidth = -1, lineSpacing = 1, alignment = 0;
        bool rich = true, bold = false;
        Color32 color;
        int width = 0, height = 0;
    };

    // Sets the renderer's clip for an entry and returns false when nothing of it would show. Clips
    // have y up and the target has y down: on a target 540 high at scale 0.5, a clip from y 100 to
    // 300 runs from 540 - 150 = 390 to 540 - 50 = 490.
    bool SetClip(const UIDrawEntry& entry) {
        if (!entry.clipped) {
            SDL_RenderSetClipRect(_renderer, &_full);
            return true;
        }
        const float left = entry.clip.XMin() * _scaleX, right = entry.clip.XMax() * _scaleX;
        const float top = _targetHeight - entry.clip.YMax() * _scaleY,
                    bottom = _targetHeight - entry.clip.YMin() * _scaleY;
        // The edges are rounded first and then subtracted, so clips that share an edge meet
        // without a gap: 10.4 to 20.6 becomes 10 to 21, a width of 11.
        const SDL_Rect wanted{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                              static_cast<int>(std::lround(right) - std::lround(left)),
                              static_cast<int>(std::lround(bottom) - std::lround(top))};
        SDL_Rect clip;
        if (SDL_IntersectRect(&wanted, &_full, &clip) != SDL_TRUE) return false;
        SDL_RenderSetClipRect(_renderer, &clip);
        return true;
    }

    // A point of the graphic's own space on the target, y down.
    bool Project(const Transform& transform, Vector2 local, SDL_FPoint& out) const {
        Vector2 screen;
        if (!CanvasToScreen(_camera, transform.TransformPoint({local.x, local.y, 0}), screen)) return false;
        out = {screen.x * _scaleX, _targetHeight - screen.y * _scaleY};
        // A non-finite position counts as a failure, and callers then drop the shape.
        return std::isfinite(out.x) && std::isfinite(out.y);
    }

    // A picture's pixels or, for a render texture, what its cameras drew last.
    SDL_Texture* TextureFor(Texture* texture) {
        const std::vector<Color32>* pixels = nullptr;
        if (const auto* picture = dynamic_cast<const Texture2D*>(texture))
            pixels = &picture->Pixels();
        else if (const auto* target = dynamic_cast<const RenderTexture*>(texture))
            pixels = &target->Pixels();
        // Null comes back for a null texture, another texture kind or missing pixels, and the
        // callers then draw in plain colour. The size check also keeps the row copy below within
        // the pixel array.
        if (!pixels || pixels->empty() || texture->Width() <= 0 || texture->Height() <= 0 ||
            pixels->size() != static_cast<std::size_t>(texture->Width()) * static_cast<std::size_t>(texture->Height()))
            return nullptr;
        CachedTexture& cached = _textures[texture->GetInstanceID()];
        // Both tests are needed: after a failed creation the version is already current, but the
        // null texture makes the next paint try again.
        if (cached.texture && cached.version == texture->Version()) return cached.texture;
        const int width = texture->Width(), height = texture->Height();
        // An SDL texture cannot be resized, so a new size needs a new one; at the same size the
        // old one is overwritten.
        if (cached.texture && (cached.width != width || cached.height != height)) {
            SDL_DestroyTexture(cached.texture);
            cached.texture = nullptr;
        }
        cached.source = texture;
        cached.version = texture->Version();
        if (!cached.texture) {
            cached.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
            if (!cached.texture) return nullptr;
            cached.width = width, cached.height = height;
            SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
        }
        // Our rows run bottom-up, SDL's top-down.
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        // The flipped copy goes into a buffer kept between uploads. In a picture 4 rows high, row
        // 0 lands in row 3.
        _upload.resize(rowBytes * static_cast<std::size_t>(height));
        const auto* source = reinterpret_cast<const std::uint8_t*>(pixels->data());
        for (int row = 0; row < height; ++row)
            std::memcpy(&_upload[static_cast<std::size_t>(height - 1 - row) * rowBytes],
                        source + static_cast<std::size_t>(row) * rowBytes, rowBytes);
        SDL_UpdateTexture(cached.texture, nullptr, _upload.data(), static_cast<int>(rowBytes));
        SDL_SetTextureScaleMode(cached.texture, texture->GetFilterMode() == FilterMode::Point ? SDL_ScaleModeNearest
                                                                                              : SDL_ScaleModeLinear);
        return cached.texture;
    }

    // Destroys the SDL textures of owners that no longer exist. Without this the caches would grow
    // with each picture or text that comes and goes.
    void ForgetDead() {
        for (auto it = _textures.begin(); it != _textures.end();) {
            if (it->second.source.IsNone()) {
                SDL_DestroyTexture(it->second.texture);
                it = _textures.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = _texts.begin(); it != _texts.end();) {
            if (it->second.owner.IsNone()) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = _texts.erase(it);
            } else {
                ++it;
            }
        }
    }

    // A shape of `count` corners, fanned from the first. Axis-aligned pictures are copied texel
    // for texel: the software renderer samples triangles less exactly.
    void DrawShape(const Corner* corners, int count, SDL_Texture* texture, int textureWidth, int textureHeight,
                   const Color& color) {
        // Four corners are tried as an upright rectangle first; if that fails, or for another
        // count, the shape becomes triangles. The fan from corner 0 needs the corners in turning
        // order.
        const SDL_Color tint = ToSdl(color);
        if (count == 4 && texture && CopyAligned(corners, texture, textureWidth, textureHeight, tint)) return;
        if (count == 4 && !texture && FillAligned(corners, tint)) return;
        _vertices.clear();
        _indices.clear();
        for (int i = 0; i < count; ++i) {
            SDL_Vertex vertex{};
            vertex.position = corners[i].position;
            vertex.tex_coord = corners[i].uv;
            vertex.color = tint;
            _vertices.push_back(vertex);
        }
        // Five corners give the triangles 0 1 2, 0 2 3 and 0 3 4.
        for (int i = 1; i + 1 < count; ++i) _indices.insert(_indices.end(), {0, i, i + 1});
        if (texture) {
            // The mods set by CopyAligned or DrawText stay on the texture. Here the vertices carry
            // the tint, so without a reset an earlier tint would be multiplied in as well.
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        }
        if (!_indices.empty())
            SDL_RenderGeometry(_renderer, texture, _vertices.data(), static_cast<int>(_vertices.size()),
                               _indices.data(), static_cast<int>(_indices.size()));
    }

    // Corners bottom-left, bottom-right, top-right, top-left on an upright rectangle.
    static bool Upright(const Corner* c, SDL_FRect& box) {
        // In pixels; it absorbs the rounding errors of the projection.
        constexpr float tolerance = 0.01f;
        if (std::fabs(c[0].position.y - c[1].position.y) > tolerance ||
            std::fabs(c[2].position.y - c[3].position.y) > tolerance ||
            std::fabs(c[0].position.x - c[3].position.x) > tolerance ||
            std::fabs(c[1].position.x - c[2].position.x) > tolerance)
            return false;
        // Mirrored, flipped or flat rectangles fail here, since a plain copy would lose the
        // mirroring. They are drawn as triangles instead.
        if (!(c[1].position.x > c[0].position.x) || !(c[0].position.y > c[3].position.y)) return false;
        box = {c[0].position.x, c[3].position.y, c[1].position.x - c[0].position.x, c[0].position.y - c[3].position.y};
        return true;
    }

    bool CopyAligned(const Corner* c, SDL_Texture* texture, int width, int height, SDL_Color tint) {
        SDL_FRect box;
        if (!Upright(c, box)) return false;
        const float u0 = c[0].uv.x, u1 = c[1].uv.x, vTop = c[3].uv.y, vBottom = c[0].uv.y;
        // Flipped coordinates, or ones reaching outside the texture, cannot be expressed as a
        // source rectangle.
        if (!(u1 > u0) || !(vBottom > vTop) || u0 < 0 || u1 > 1 || vTop < 0 || vBottom > 1) return false;
        // On a texture 256 wide, u from 0.25 to 0.5 gives x 64 and a width of 64.
        const SDL_Rect texels{static_cast<int>(std::lround(u0 * static_cast<float>(width))),
                              static_cast<int>(std::lround(vTop * static_cast<float>(height))),
                              static_cast<int>(std::lround((u1 - u0) * static_cast<float>(width))),
                              static_cast<int>(std::lround((vBottom - vTop) * static_cast<float>(height)))};
        // A part that rounds to no texels is left to the triangle path.
        if (texels.w <= 0 || texels.h <= 0) return false;
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        SDL_RenderCopyF(_renderer, texture, &texels, &box);
        return true;
    }

    bool FillAligned(const Corner* c, SDL_Color tint) {
        SDL_FRect box;
        if (!Upright(c, box)) return false;
        // Translucent fills depend on the draw blend mode that Paint set before the loop.
        SDL_SetRenderDrawColor(_renderer, tint.r, tint.g, tint.b, tint.a);
        SDL_RenderFillRectF(_renderer, &box);
        return true;
    }

    // The rectangle's local corners and their texture coordinates (v down, as SDL reads them).
    bool Quad(const Transform& transform, const Rect& local, const Rect& uv, Corner (&out)[4]) const {
        const Vector2 points[4] = {{local.XMin(), local.YMin()},
                                   {local.XMax(), local.YMin()},
                                   {local.XMax(), local.YMax()},
                                   {local.XMin(), local.YMax()}};
        const SDL_FPoint uvs[4] = {{uv.XMin(), 1 - uv.YMin()},
                                   {uv.XMax(), 1 - uv.YMin()},
                                   {uv.XMax(), 1 - uv.YMax()},
                                   {uv.XMin(), 1 - uv.YMax()}};
        for (int i = 0; i < 4; ++i) {
            // One corner that cannot be projected drops the whole rectangle.
            if (!Project(transform, points[i], out[i].position)) return false;
            out[i].uv = uvs[i];
        }
        return true;
    }

    void DrawImage(const Image& image, const Color& color) {
        const Rect rect = image.GetDrawingRect();
        if (!(rect.width > 0) || !(rect.height > 0)) return;
        const Sprite* sprite = image.GetSprite();
        Texture2D* texture = sprite ? sprite->GetTexture() : nullptr;
        // Without a sprite or its pixels this is null, and the image is drawn as a plain coloured
        // rectangle.
        SDL_Texture* sdl = TextureFor(texture);
        Rect uv{0, 0, 1, 1};
        if (sdl) {
            const Rect& texels = sprite->GetRect();
            const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
            // Texels become fractions of the texture: a sprite at 64, 32 and sized 64 by 32 on a
            // 256 by 128 texture gives 0.25 for all four values.
            uv = {texels.x / w, texels.y / h, texels.width / w, texels.height / h};
        }
        const int tw = sdl ? texture->Width() : 0, th = sdl ? texture->Height() : 0;
        const Transform& transform = *image.GetTransform();
        const float fill = image.FillAmount();
        // A fill of 1 or more is an ordinary full picture and goes on to the last lines.
        if (image.GetType() == Image::Type::Filled && fill < 1) {
            if (!(fill > 0)) return;
            if (image.GetFillMethod() == Image::FillMethod::Radial360)
                return DrawRadial(image, rect, uv, sdl, tw, th, color);
            // Rectangle and texture coordinates are cut by the same fraction, so the picture is
            // revealed and not squeezed. With a width of 200 and a fill of 0.25 the part is 50
            // wide, and from the far end it starts at 150.
            Rect part = rect, partUv = uv;
            const bool fromEnd = image.FillOrigin() == 1;
            if (image.GetFillMethod() == Image::FillMethod::Horizontal) {
                part.width *= fill, partUv.width *= fill;
                if (fromEnd) part.x = rect.XMax() - part.width, partUv.x = uv.XMax() - partUv.width;
            } else {
                part.height *= fill, partUv.height *= fill;
                if (fromEnd) part.y = rect.YMax() - part.height, partUv.y = uv.YMax() - partUv.height;
            }
            Corner corners[4];
            if (Quad(transform, part, partUv, corners)) DrawShape(corners, 4, sdl, tw, th, color);
            return;
        }
        Corner corners[4];
        if (Quad(transform, rect, uv, corners)) DrawShape(corners, 4, sdl, tw, th, color);
    }

    // A pie of the picture from its centre, starting at the origin's side and turning the fill
    // amount of a full turn.
    void DrawRadial(const Image& image, const Rect& rect, const Rect& uv, SDL_Texture* sdl, int tw, int th,
                    const Color& color) {
        static constexpr float startAngles[4] = {-90, 0, 90, 180}; // bottom, right, top, left
        // The mask keeps the index within the four entries.
        const float start = startAngles[image.FillOrigin() & 3] * Mathf::Deg2Rad;
        // Angles grow counter-clockwise because local y points up, so clockwise turns by negative
        // angles.
        const float direction = image.FillClockwise() ? -1.0f : 1.0f;
        const float sweep = image.FillAmount() * 2 * Mathf::PI;
        const Vector2 center = rect.Center();
        const float halfW = rect.width * 0.5f, halfH = rect.height * 0.5f;
        // The sweep's ends and every corner between them, in turning order.
        float angles[6];
        // At most 6 angles come together: the start, up to four corners and the end. With the
        // centre that makes 7 of the 8 places in shape.
        int count = 0;
        angles[count++] = 0;
        const float cornerAngles[4] = {std::atan2(halfH, halfW), std::atan2(halfH, -halfW), std::atan2(-halfH, -halfW),
                                       std::atan2(-halfH, halfW)};
        float along[4];
        int corners = 0;
        for (float cornerAngle : cornerAngles) {
            // How far into the turn this corner comes, brought into 0 to 2 pi. Starting at the top
            // (90 degrees) and going clockwise, the top right corner of a square at 45 degrees
            // gives (45 - 90) * -1 = 45.
            float t = (cornerAngle - start) * direction;
            while (t < 0) t += 2 * Mathf::PI;
            while (t >= 2 * Mathf::PI) t -= 2 * Mathf::PI;
            // A corner exactly at the start or end is left out, as that point is added anyway.
            if (t > 0 && t < sweep) along[corners++] = t;
        }
        // Insertion sort puts the corners in the order the sweep meets them, which the fan needs;
        // at most four values are sorted.
        for (int i = 1; i < corners; ++i)
            for (int j = i; j > 0 && along[j - 1] > along[j]; --j) std::swap(along[j - 1], along[j]);
        for (int i = 0; i < corners; ++i) angles[count++] = along[i];
        angles[count++] = sweep;
        Corner shape[8];
        const Transform& transform = *image.GetTransform();
        // Gives a local point the texture coordinate it has in the full picture, so the pie shows
        // the picture undistorted.
        auto place = [&](Vector2 local, Corner& out) {
            const float u = (local.x - rect.x) / rect.width, v = (local.y - rect.y) / rect.height;
            out.uv = {uv.x + u * uv.width, 1 - (uv.y + v * uv.height)};
            return Project(transform, local, out.position);
        };
        if (!place(center, shape[0])) return;
        for (int i = 0; i < count; ++i) {
            const float angle = start + direction * angles[i];
            const float dx = std::cos(angle), dy = std::sin(angle);
            // Distance from the centre to the rectangle's edge along the ray, the nearer of the
            // vertical and horizontal sides. With halves of 50 and 30 at 45 degrees these are 70.7
            // and 42.4, so the ray ends on the horizontal side. A ray nearly parallel to a side
            // counts that side as infinitely far.
            const float reach = std::min(std::fabs(dx) > 1e-6f ? halfW / std::fabs(dx) : Mathf::Infinity,
                                         std::fabs(dy) > 1e-6f ? halfH / std::fabs(dy) : Mathf::Infinity);
            if (!place({center.x + dx * reach, center.y + dy * reach}, shape[i + 1])) return;
        }
        DrawShape(shape, count + 1, sdl, tw, th, color);
    }

    // Quads (indices a, a+1, a+2, a, a+2, a+3) and lone triangles, each in its first vertex's colour.
    void DrawMesh(const Graphic& graphic, const Mesh& mesh, const Color& color) {
        const auto& points = mesh.Vertices();
        const auto& uvs = mesh.Uvs();
        const auto& colors = mesh.Colors();
        const auto& triangles = mesh.Triangles();
        const auto& runs = mesh.TextureRuns();
        const Transform& transform = *graphic.GetTransform();
        const int total = static_cast<int>(triangles.size());
        // The run index moves only forward along with at, so the texture runs have to be sorted by
        // their first index.
        std::size_t run = 0;
        for (int at = 0; at + 3 <= total;) {
            while (run < runs.size() && runs[run].firstIndex + runs[run].indexCount <= at) ++run;
            // Triangles before, between or after the runs are drawn in plain colour.
            const bool inRun = run < runs.size() && runs[run].firstIndex <= at;
            const int end = inRun ? runs[run].firstIndex + runs[run].indexCount
                                  : (run < runs.size() ? runs[run].firstIndex : total);
            // Without coordinates the corners' uv is not filled in, so the texture is left out
            // too.
            Texture2D* texture = inRun && !uvs.empty() ? runs[run].texture.Get() : nullptr;
            SDL_Texture* sdl = TextureFor(texture);
            const int* t = &triangles[static_cast<std::size_t>(at)];
            // Six indices such as 4 5 6 4 6 7 are drawn as one shape with corners 4 to 7, which
            // lets DrawShape take its rectangle path. The test against end keeps a quad from
            // spanning two runs.
            const bool quad = at + 6 <= end && t[1] == t[0] + 1 && t[2] == t[0] + 2 && t[3] == t[0] && t[4] == t[0] + 2 &&
                              t[5] == t[0] + 3;
            const int count = quad ? 4 : 3;
            Corner corners[4];
            bool placed = true;
            for (int k = 0; k < count; ++k) {
                const int index = quad ? t[0] + k : t[k];
                const Vector3& p = points[static_cast<std::size_t>(index)];
                // Once a corner fails the rest are not projected and the shape is skipped, but at
                // still moves on below.
                placed = placed && Project(transform, {p.x, p.y}, corners[k].position);
                if (!uvs.empty()) corners[k].uv = {uvs[static_cast<std::size_t>(index)].x, 1 - uvs[static_cast<std::size_t>(index)].y};
            }
            if (placed) {
                const Color tint = colors.empty() ? color : colors[static_cast<std::size_t>(t[0])] * color;
                DrawShape(corners, count, sdl, sdl ? texture->Width() : 0, sdl ? texture->Height() : 0, tint);
            }
            at += quad ? 6 : 3;
        }
    }

    void DrawRawImage(const RawImage& raw, const Color& color) {
        const RectTransform* rectTransform = raw.GetComponent<RectTransform>();
        if (!rectTransform) return;
        const Rect rect = rectTransform->GetRect();
        if (!(rect.width > 0) || !(rect.height > 0)) return;
        Texture* texture = raw.GetTexture();
        SDL_Texture* sdl = TextureFor(texture);
        Corner corners[4];
        // A uv rectangle reaching past 0 to 1 is accepted; CopyAligned turns it down and it goes
        // through the triangle path.
        if (Quad(*raw.GetTransform(), rect, raw.UvRect(), corners))
            DrawShape(corners, 4, sdl, sdl ? texture->Width() : 0, sdl ? texture->Height() : 0, color);
    }

    // Draws a text from a cached texture, rendering it again when the layout, colour or alignment
    // has changed. The tint comes without the text's own colour, because that is rendered into the
    // texture; its alpha is applied while drawing.
    void DrawText(const Text& text, const Color& tint, float groupAlpha) {
        const RectTransform* rectTransform = text.GetComponent<RectTransform>();
        if (!rectTransform || text.GetText().empty()) return;
        const Transform& transform = *text.GetTransform();
        // Pixels per unit of the text's own space, so that glyphs are drawn at the size they show at.
        SDL_FPoint origin, up;
        if (!Project(transform, {0, 0}, origin) || !Project(transform, {0, 1}, up)) return;
        // The projected length of one local unit upwards. At 1.5 pixels per unit, a font size of
        // 24 is laid out at 36 pixels.
        const float pixelsPerUnit = std::hypot(up.x - origin.x, up.y - origin.y);
        if (!(pixelsPerUnit > 1e-4f) || !std::isfinite(pixelsPerUnit)) return;
        const int pixelSize = static_cast<int>(std::lround(static_cast<float>(text.FontSize()) * pixelsPerUnit));
        // The upper bound equals the size clamp in the text layout; past it the layout would no
        // longer have the size asked for.
        if (pixelSize < 1 || pixelSize > 1000) return;
        const Rect rect = rectTransform->GetRect();
        // Wrapping is done in pixels, like the measuring. A rectangle without width gives 0, which
        // means no wrapping.
        const float wrap = rect.width > 0 ? rect.width * pixelsPerUnit : 0;
        const TextLayout& layout = text.Layout(pixelSize, wrap);
        if (layout.lines.empty()) return;
        const float alignment = HorizontalAlignment(text.Alignment());
        CachedText& cached = _texts[text.GetInstanceID()];
        // Alpha is fixed at 1 here, so fading a text does not cause it to be rendered again.
        const Color32 base(Color(text.GetColor().r, text.GetColor().g, text.GetColor().b, 1));
        if (!cached.texture || cached.source != layout.source || cached.pixelSize != layout.pixelSize ||
            cached.wrapWidth != layout.wrapWidth || cached.lineSpacing != layout.lineSpacing ||
            cached.rich != layout.rich || cached.bold != layout.bold || !(cached.color == base) ||
            cached.alignment != alignment) {
            // The texture has to be destroyed before the reset below, which drops the pointer to
            // it.
            if (cached.texture) SDL_DestroyTexture(cached.texture);
            cached = CachedText{};
            // The cast serves the weak reference; the text itself is not changed here.
            cached.owner = const_cast<Text*>(&text);
            cached.source = layout.source;
            cached.pixelSize = layout.pixelSize;
            cached.wrapWidth = layout.wrapWidth;
            cached.lineSpacing = layout.lineSpacing;
            cached.rich = layout.rich;
            cached.bold = layout.bold;
            cached.color = base;
            cached.alignment = alignment;
            if (SDL_Surface* surface = RenderTextSurface(layout, alignment, base.r, base.g, base.b, 255)) {
                cached.texture = SDL_CreateTextureFromSurface(_renderer, surface);
                cached.width = surface->w;
                cached.height = surface->h;
                SDL_FreeSurface(surface);
                if (cached.texture) SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
            }
        }
        // Rendering or uploading failed, so nothing is drawn. The null texture makes the next
        // paint try again.
        if (!cached.texture) return;
        // Back from pixels to the text's own units, to place the texture within the rectangle.
        const float width = static_cast<float>(cached.width) / pixelsPerUnit;
        const float height = static_cast<float>(cached.height) / pixelsPerUnit;
        // A text 80 wide in a rectangle 200 wide starts 60 in when centred. If it is wider than
        // the rectangle the offset turns negative, and it sticks out on both sides.
        const float left = rect.x + (rect.width - width) * alignment;
        const float top = rect.YMax() - (rect.height - height) * VerticalAlignmentFromTop(text.Alignment());
        Corner corners[4];
        if (!Quad(transform, Rect(left, top - height, width, height), Rect(0, 0, 1, 1), corners)) return;
        // Whole pixels keep the glyphs as sharp as they were drawn.
        SDL_FRect box;
        if (Upright(corners, box)) {
            // The size comes from the cached pixels and not from the projected box, so texels map
            // one to one onto the target.
            box = {std::round(box.x), std::round(box.y), static_cast<float>(cached.width),
                   static_cast<float>(cached.height)};
            Color color = tint;
            color.a *= text.GetColor().a * groupAlpha;
            const SDL_Color mod = ToSdl(color);
            SDL_SetTextureColorMod(cached.texture, mod.r, mod.g, mod.b);
            SDL_SetTextureAlphaMod(cached.texture, mod.a);
            SDL_RenderCopyF(_renderer, cached.texture, nullptr, &box);
            return;
        }
        Color color = tint;
        color.a *= text.GetColor().a * groupAlpha;
        // Rotated or skewed text keeps its projected corners and is drawn as triangles.
        DrawShape(corners, 4, cached.texture, cached.width, cached.height, color);
    }

    SDL_Renderer* _renderer = nullptr;
    const Camera* _camera = nullptr;
    float _targetHeight = 0, _scaleX = 1, _scaleY = 1;
    SDL_Rect _full{};
    std::unordered_map<std::int64_t, CachedTexture> _textures;
    std::unordered_map<std::int64_t, CachedText> _texts;
    // These buffers are refilled for each shape or upload and keep their capacity between frames.
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    std::vector<std::uint8_t> _upload;
};

} // namespace

std::unique_ptr<OverlayPainter> MakeUIPainter() { return std::make_unique<UIPainter>(); }

} // namespace Engine::internal
