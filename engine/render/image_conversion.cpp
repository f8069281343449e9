#include "engine/render/image_conversion.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/texture_2d.h"

#include <SDL.h>
#include <SDL_image.h>
#include <turbojpeg.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace Engine {

namespace {

struct TurboHandle {
    tjhandle handle;
    explicit TurboHandle(tjhandle h) : handle(h) {}
    ~TurboHandle() {
        if (handle) tjDestroy(handle);
    }
    TurboHandle(const TurboHandle&) = delete;
    TurboHandle& operator=(const TurboHandle&) = delete;
};

bool IsJpg(std::span<const std::uint8_t> data) {
    return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool SizeFits(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0 || width > Texture::MaxSize || height > Texture::MaxSize) {
        error = format("the picture is {} x {}, outside 1..{}", width, height, Texture::MaxSize);
        return false;
    }
    return true;
}

bool DecodeJpg(std::span<const std::uint8_t> data, int& width, int& height, std::vector<Color32>& pixels,
               std::string& error) {
    TurboHandle decoder(tjInitDecompress());
    if (!decoder.handle) {
        error = "no JPG decoder";
        return false;
    }
    const auto size = static_cast<unsigned long>(data.size());
    int subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(decoder.handle, data.data(), size, &width, &height, &subsampling, &colorspace) != 0) {
        error = tjGetErrorStr2(decoder.handle);
        return false;
    }
    if (!SizeFits(width, height, error)) return false;
    std::vector<Color32> decoded(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // A damaged end of file is only a warning: the part that was read is kept, as viewers do.
    if (tjDecompress2(decoder.handle, data.data(), size, reinterpret_cast<unsigned char*>(decoded.data()), width, 0,
                      height, TJPF_RGBA, TJFLAG_BOTTOMUP) != 0 &&
        tjGetErrorCode(decoder.handle) != TJERR_WARNING) {
        error = tjGetErrorStr2(decoder.handle);
        return false;
    }
    pixels = std::move(decoded);
    return true;
}

bool DecodeWithImageLoader(std::span<const std::uint8_t> data, int& width, int& height, std::vector<Color32>& pixels,
                           std::string& error) {
    if (data.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "the file is too large";
        return false;
    }
    using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
    Surface loaded(IMG_Load_RW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1), SDL_FreeSurface);
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba || SDL_LockSurface(rgba.get()) != 0) {
        error = SDL_GetError();
        return false;
    }
    width = rgba->w, height = rgba->h;
    if (!SizeFits(width, height, error)) {
        SDL_UnlockSurface(rgba.get());
        return false;
    }
    std::vector<Color32> decoded(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Files run top-down; textures bottom-up.
    const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int row = 0; row < height; ++row)
        std::memcpy(&decoded[static_cast<std::size_t>(height - 1 - row) * static_cast<std::size_t>(width)],
                    bytes + static_cast<std::ptrdiff_t>(row) * rgba->pitch, static_cast<std::size_t>(width) * 4);
    SDL_UnlockSurface(rgba.get());
    pixels = std::move(decoded);
    return true;
}

} // namespace

namespace internal {

bool DecodeImage(std::span<const std::uint8_t> data, int& width, int& height, std::vector<Color32>& pixels,
                 std::string& error) {
    if (data.empty()) {
        error = "no bytes";
        return false;
    }
    return IsJpg(data) ? DecodeJpg(data, width, height, pixels, error)
                       : DecodeWithImageLoader(data, width, height, pixels, error);
}

} // namespace internal

std::vector<std::uint8_t> ImageConversion::EncodeToJPG(const Texture2D& texture, int quality) {
    if (!texture.HasPixels() || texture.Width() <= 0 || texture.Height() <= 0) {
        Debug::LogError(format("[ImageConversion] the texture '{}' has no pixels to encode", texture.GetName()));
        return {};
    }
    if (quality < 1 || quality > 100) {
        Debug::LogError(format("[ImageConversion] JPG quality {} is outside 1..100; using {}", quality,
                               std::clamp(quality, 1, 100)));
        quality = std::clamp(quality, 1, 100);
    }
    TurboHandle encoder(tjInitCompress());
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    if (!encoder.handle ||
        tjCompress2(encoder.handle, reinterpret_cast<const unsigned char*>(texture.Pixels().data()), texture.Width(), 0,
                    texture.Height(), TJPF_RGBA, &bytes, &size, TJSAMP_420, quality, TJFLAG_BOTTOMUP) != 0) {
        Debug::LogError(format("[ImageConversion] could not encode '{}' as JPG: {}", texture.GetName(),
                               encoder.handle ? tjGetErrorStr2(encoder.handle) : "no JPG encoder"));
        tjFree(bytes);
        return {};
    }
    std::vector<std::uint8_t> jpg(bytes, bytes + size);
    tjFree(bytes);
    return jpg;
}

bool ImageConversion::LoadImage(Texture2D& texture, std::span<const std::uint8_t> data) {
    int width = 0, height = 0;
    std::vector<Color32> pixels;
    std::string error;
    if (!internal::DecodeImage(data, width, height, pixels, error)) {
        Debug::LogError(format("[ImageConversion] could not read a picture for '{}': {}", texture.GetName(), error));
        return false;
    }
    return texture.Reinitialize(width, height, std::move(pixels));
}

} // namespace Engine
