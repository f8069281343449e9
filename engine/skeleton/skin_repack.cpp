/*
 * Builds a copy of a skin whose pictures are regions of one new square texture. The distinct
 * pictures are collected and laid out on shelves at growing sizes until they fit; then their
 * pixels are copied, one new sprite is made per picture, and the attachments are pointed at those
 * sprites. Pixels read from source pictures stay in a cache held as run state, so a later repack
 * can reuse them. If no size fits, the old pictures are kept and no texture or material is made.
 */
#include "engine/skeleton/skin_repack.h"

#include "engine/assets/asset.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace Engine {

namespace {

// One source picture's pixels, read once; a changed or destroyed picture is read again.
struct CachedRegion {
    // The map is keyed by address, and a new sprite may get the address of a destroyed one; this
    // handle tells the two apart.
    Weak<Sprite> sprite;
    std::uint64_t textureVersion = 0;
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels; // rows from the bottom up
};

struct RegionCache {
    std::map<const Sprite*, CachedRegion> regions;
};

// A live sprite wins over the name; the name is looked up only when the handle gives nothing. Null
// means the attachment has no picture to pack.
Sprite* PictureOf(const Attachment& attachment) {
    if (Sprite* sprite = attachment.sprite.Get()) return sprite;
    return attachment.spriteName.empty() ? nullptr : Assets::Find<Sprite>(attachment.spriteName);
}

const CachedRegion& ReadRegion(Sprite& sprite) {
    auto& regions = Runtime::RunState<RegionCache>().regions;
    Texture2D* texture = sprite.GetTexture();
    const std::uint64_t version = texture ? texture->Version() : 0;
    // Creates an empty entry for a picture not seen before; its handle does not match the sprite,
    // so the check below falls through to reading. The returned reference stays valid while other
    // entries are added, but not after the cache is cleared.
    CachedRegion& region = regions[&sprite];
    if (region.sprite.Get() == &sprite && region.textureVersion == version) return region;
    const Rect& rect = sprite.GetRect();
    region.sprite = &sprite;
    region.textureVersion = version;
    // Must round exactly as Repack does for its placements, since the copy there takes
    // placement-sized rows from this buffer. A width of 0.4 rounds to 0 and is raised to 1.
    region.width = std::max(1, static_cast<int>(std::lround(rect.width)));
    region.height = std::max(1, static_cast<int>(std::lround(rect.height)));
    // Starts fully clear, so a picture without a texture or readable pixels gives a transparent
    // region of the right size.
    region.pixels.assign(static_cast<std::size_t>(region.width) * static_cast<std::size_t>(region.height), Color32(0, 0, 0, 0));
    if (texture && texture->HasPixels()) {
        const int x0 = static_cast<int>(std::lround(rect.x)), y0 = static_cast<int>(std::lround(rect.y));
        for (int y = 0; y < region.height; ++y)
            for (int x = 0; x < region.width; ++x)
                region.pixels[static_cast<std::size_t>(y * region.width + x)] = texture->GetPixel(x0 + x, y0 + y);
    }
    return region;
}

struct Placement {
    const Sprite* source = nullptr;
    int width = 0, height = 0;
    int x = 0, y = 0;
};

// Shelves from the bottom up, tallest first; false when they do not fit in `size` squared.
bool PackShelves(std::vector<Placement*>& byHeight, int size, int padding) {
    // With size 32 and padding 2, pictures of 20x10, 10x8 and 8x6 go to (0, 0), (22, 0) and (0,
    // 12): the second ends exactly at 32, and the third opens a new shelf at 10 + 2.
    int x = 0, y = 0, shelf = 0;
    for (Placement* place : byHeight) {
        // The wrap below needs x > 0, so a picture wider than the whole square has to be refused
        // here or it would be placed past the edge.
        if (place->width > size) return false;
        if (x > 0 && x + place->width > size) {
            y += shelf + padding;
            x = 0;
            shelf = 0;
        }
        if (y + place->height > size) return false;
        place->x = x;
        place->y = y;
        x += place->width + padding;
        shelf = std::max(shelf, place->height);
    }
    return true;
}

} // namespace

Skin SkinRepack::Repack(const Skin& skin, std::string_view name, const Material* materialPropertySource,
                        Material*& outputMaterial, Texture2D*& outputTexture, const Settings& settings) {
    // Cleared first, so that the early return below leaves both outputs null.
    outputMaterial = nullptr;
    outputTexture = nullptr;
    Skin result(name);
    for (int bone : skin.Bones()) result.AddBone(bone);
    for (int constraint : skin.Constraints()) result.AddConstraint(constraint);

    // Each picture once, however many attachments show it.
    std::vector<Placement> places;
    for (const auto& [key, attachment] : skin.Attachments()) {
        const Sprite* picture = PictureOf(attachment);
        if (!picture) continue;
        const bool listed = std::any_of(places.begin(), places.end(), [picture](const Placement& p) { return p.source == picture; });
        if (listed) continue;
        const Rect& rect = picture->GetRect();
        places.push_back({picture, std::max(1, static_cast<int>(std::lround(rect.width))),
                          std::max(1, static_cast<int>(std::lround(rect.height)))});
    }
    // Pointers are taken only once the list is complete, because growing it could move the
    // placements. Sorting the pointers leaves the list itself in place, and the packer writes
    // positions through them.
    std::vector<Placement*> byHeight;
    for (Placement& place : places) byHeight.push_back(&place);
    // Stable, so that equal heights keep the skin's order and two runs pack alike.
    std::stable_sort(byHeight.begin(), byHeight.end(), [](const Placement* a, const Placement* b) { return a->height > b->height; });

    const int padding = std::max(0, settings.padding);
    const int maxSize = std::clamp(settings.maxAtlasSize, 1, Texture::MaxSize);
    int size = 0;
    // Doubles the side up to the limit: a limit of 100 tries 32, 64, then 100. A failed try leaves
    // some positions behind, but the next one sets them again from the start. The side stays 0
    // when nothing fits or there are no pictures.
    if (!places.empty())
        for (int trying = std::min(32, maxSize);; trying = std::min(trying * 2, maxSize)) {
            if (PackShelves(byHeight, trying, padding)) {
                size = trying;
                break;
            }
            if (trying == maxSize) break;
        }

    if (size == 0) {
        if (!places.empty())
            Debug::LogError(format("[SkinRepack] the pictures of '{}' do not fit in {} pixels: the skin keeps its pictures",
                                   skin.Name(), maxSize));
        // The setting for attachments without a picture applies here too: when it is off, they are
        // dropped even though nothing was packed.
        for (const auto& [key, attachment] : skin.Attachments())
            if (settings.useOriginalNonrenderables || PictureOf(attachment)) result.SetAttachment(key.first, attachment);
        if (settings.clearCache) ClearCache();
        return result;
    }

    // Pixels that no region covers, padding included, stay transparent.
    std::vector<Color32> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), Color32(0, 0, 0, 0));
    for (const Placement& place : places) {
        const CachedRegion& region = ReadRegion(*const_cast<Sprite*>(place.source));
        // Copies row by row, as the two buffers have different row lengths. For a region at (22,
        // 0) in a side of 64, its row 3 starts at 3 * 64 + 22 = 214.
        for (int y = 0; y < place.height; ++y)
            std::copy_n(region.pixels.begin() + static_cast<std::ptrdiff_t>(y) * region.width, place.width,
                        pixels.begin() + static_cast<std::ptrdiff_t>(place.y + y) * size + place.x);
    }
    auto* texture = Assets::Create<Texture2D>(name);
    texture->Reinitialize(size, size, std::move(pixels));
    // A given material is cloned, so naming the new one leaves the source as it was.
    auto* material = materialPropertySource ? Assets::Clone(materialPropertySource) : Assets::Create<Material>();
    if (material) material->SetName(std::string(name));

    // One new sprite per source picture, shared by the attachments that show it. Pivot and pixels
    // per unit come from the source, so the new sprite is anchored and scaled the same way.
    std::map<const Sprite*, Sprite*> packed;
    for (const Placement& place : places)
        packed[place.source] = Sprite::Create(texture,
                                              Rect(static_cast<float>(place.x), static_cast<float>(place.y),
                                                   static_cast<float>(place.width), static_cast<float>(place.height)),
                                              place.source->NormalizedPivot(), place.source->PixelsPerUnit());
    for (const auto& [key, attachment] : skin.Attachments()) {
        const Sprite* picture = PictureOf(attachment);
        if (!picture) {
            if (settings.useOriginalNonrenderables) result.SetAttachment(key.first, attachment);
            continue;
        }
        Attachment copy = attachment;
        copy.sprite = packed[picture];
        // PictureOf falls back to the name once the sprite is gone; with the name cleared, the
        // copy cannot return to the unpacked picture.
        copy.spriteName.clear();
        result.SetAttachment(key.first, std::move(copy));
    }
    outputMaterial = material;
    outputTexture = texture;
    if (settings.clearCache) ClearCache();
    return result;
}

void SkinRepack::ClearCache() {
    if (auto* cache = Runtime::TryRunState<RegionCache>()) cache->regions.clear();
}

int SkinRepack::CachedRegionCount() {
    const auto* cache = Runtime::TryRunState<RegionCache>();
    return cache ? static_cast<int>(cache->regions.size()) : 0;
}

} // namespace Engine
