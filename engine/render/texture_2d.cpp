/*
 * Keeps a picture's pixels beside the size held by the base class. Loading goes from the whole
 * file through the decoder to Reinitialize, which checks before it changes anything, so a failure
 * at any step leaves size and pixels as they were. The methods here keep the pixel list either
 * empty or exactly Width() * Height() long, and the index arithmetic depends on that.
 */
#include "engine/render/texture_2d.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/io/whole_file.h"
#include "engine/render/image_conversion.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

Texture2D::Texture2D(int width, int height) { SetSize(width, height, "Texture2D"); }

Texture2D* Texture2D::Load(std::string_view path) {
    auto texture = std::make_unique<Texture2D>();
    // On failure the unique_ptr frees the half-made texture; only one that loaded is named and
    // handed to the assets.
    if (!texture->LoadFromFile(path)) return nullptr;
    texture->SetName(std::filesystem::path(path).stem().string());
    return static_cast<Texture2D*>(Assets::Adopt(std::move(texture)));
}

bool Texture2D::LoadFromFile(std::string_view path) {
    const std::string file(path);
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (WholeFile::Read(file, MaxFileSize, bytes, error) != WholeFile::Status::Read) {
        Debug::LogError(format("[Texture2D] could not read picture '{}': {}", file, error));
        return false;
    }
    int width = 0, height = 0;
    std::vector<Color32> pixels;
    if (!internal::DecodeImage(bytes, width, height, pixels, error)) {
        Debug::LogError(format("[Texture2D] could not read picture '{}': {}", file, error));
        return false;
    }
    return Reinitialize(width, height, std::move(pixels));
}

bool Texture2D::Reinitialize(int width, int height, std::vector<Color32> pixels) {
    // Sizes are checked here as well as in SetSize because SetSize empties the texture when it
    // refuses. Testing for negatives first also keeps them from turning into huge unsigned numbers
    // in the product.
    if (width < 0 || height < 0 || width > MaxSize || height > MaxSize ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        Debug::LogError(format("[Texture2D] {} pixels do not make a {} x {} picture for '{}'", pixels.size(), width,
                               height, GetName()));
        return false;
    }
    SetSize(width, height, "Texture2D");
    _pixels = std::move(pixels);
    return true;
}

Color32 Texture2D::GetPixel(int x, int y) const {
    // Must come before the clamps: in a 0 x 0 texture the upper bound would be -1, below the lower
    // one, which std::clamp does not allow.
    if (_pixels.empty()) return Color32(0, 0, 0, 0);
    x = std::clamp(x, 0, Width() - 1);
    y = std::clamp(y, 0, Height() - 1);
    // Row by row from the bottom: in a picture 4 wide, (1, 2) is index 2 * 4 + 1 = 9.
    return _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width()) + static_cast<std::size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
        Debug::LogError(format("[Texture2D] pixel ({}, {}) is outside the {} x {} texture '{}'", x, y, Width(), Height(),
                               GetName()));
        return;
    }
    // Comes after the range check, so a refused pixel allocates nothing. The version is left alone
    // here; Apply raises it once after a run of calls.
    EnsurePixels();
    _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width()) + static_cast<std::size_t>(x)] = color;
}

bool Texture2D::SetPixels(std::vector<Color32> pixels) {
    const std::size_t expected = static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height());
    if (pixels.size() != expected) {
        Debug::LogError(format("[Texture2D] {} pixels given for the {} x {} texture '{}'", pixels.size(), Width(),
                               Height(), GetName()));
        return false;
    }
    _pixels = std::move(pixels);
    Touch();
    return true;
}

void Texture2D::Fill(Color32 color) {
    EnsurePixels();
    std::fill(_pixels.begin(), _pixels.end(), color);
    Touch();
}

void Texture2D::EnsurePixels() {
    if (_pixels.empty())
        _pixels.assign(static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height()), Color32(0, 0, 0, 0));
}

} // namespace Engine
