#pragma once

#include "engine/render/texture_format.h"
#include "engine/skeleton/skin.h"

#include <string_view>

namespace Engine {

class Material;
class Texture2D;

// Packs the pictures of a skin's attachments into one new texture, so that a skin combined from
// many skins draws from a single picture.
//     Material* material = nullptr; Texture2D* atlas = nullptr;
//     Skin packed = SkinRepack::Repack(skeleton.GetSkin(), "Repacked skin", source, material, atlas);
// The texture and material belong to the caller (Object::Destroy them when replaced).
struct SkinRepack {
    struct Settings {
        int maxAtlasSize = 1024; // pixels, each side
        int padding = 2;         // clear pixels between regions
        TextureFormat format = TextureFormat::RGBA32;
        bool mipmaps = false; // this engine draws without mipmaps; kept for callers that ask
        // Attachments without a picture are kept in the result (a copy of each); off, they are left out.
        bool useOriginalNonrenderables = true;
        bool clearCache = false; // forget the regions read before, after this repack
    };

    // A copy of `skin` named `name` (bones and constraints too) whose pictured attachments show
    // regions of one new texture. `materialPropertySource` gives the new material its shader and
    // values (none: the default material). When the regions do not fit in `maxAtlasSize`, or
    // the skin has no picture, the copy keeps the old pictures and `outputTexture` is none.
    static Skin Repack(const Skin& skin, std::string_view name, const Material* materialPropertySource,
                       Material*& outputMaterial, Texture2D*& outputTexture, const Settings& settings);
    static Skin Repack(const Skin& skin, std::string_view name, const Material* materialPropertySource,
                       Material*& outputMaterial, Texture2D*& outputTexture) {
        return Repack(skin, name, materialPropertySource, outputMaterial, outputTexture, Settings{});
    }
    // Forgets the regions read from source pictures by earlier repacks.
    static void ClearCache();
    // Source pictures whose regions are kept for the next repack.
    static int CachedRegionCount();
};

} // namespace Engine
