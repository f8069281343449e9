/*
 * Paints the scene in software into an SDL surface and hands the picture out as pixels or as a
 * PNG. The constructor makes the surface, the renderer and the painter in that order, and the
 * painter exists only if the other two do, so IsValid tests it alone. Call Draw first: the reading
 * and encoding methods return what the surface holds at that moment. SavePng encodes in memory
 * before WritePng touches the disk, so a failed encoding leaves an existing file as it was.
 */
#include "engine/render/frame_drawer.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/io/atomic_file.h"
#include "engine/render/scene_painter.h"
#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>
#include <sys/stat.h>

namespace Engine {

struct FrameDrawer::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<internal::ScenePainter> painter;

    // Members are destroyed after this body, too late for the painter, hence the explicit reset.
    // The surface goes last because the renderer draws into it.
    ~Impl() {
        painter.reset(); // its textures belong to the renderer
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

FrameDrawer::FrameDrawer(int width, int height) : _impl(std::make_unique<Impl>()), _width(width), _height(height) {
    if (width <= 0 || height <= 0 || width > Texture::MaxSize || height > Texture::MaxSize) {
        Debug::LogError(format("[FrameDrawer] cannot draw into a picture of {} x {} pixels", width, height));
        return;
    }
    // This format puts the bytes in memory as R, G, B, A whatever the machine's byte order;
    // GetPixel and ReadPixels depend on that.
    _impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (_impl->surface) _impl->renderer = SDL_CreateSoftwareRenderer(_impl->surface);
    // Catches both failures, since the renderer stays null when there is no surface.
    if (!_impl->renderer) {
        Debug::LogError(format("[FrameDrawer] could not make a {} x {} picture: {}", width, height, SDL_GetError()));
        return;
    }
    _impl->painter = std::make_unique<internal::ScenePainter>(_impl->renderer);
}

FrameDrawer::~FrameDrawer() = default;

bool FrameDrawer::IsValid() const { return _impl->painter != nullptr; }

void FrameDrawer::Draw() {
    if (!IsValid()) {
        Debug::LogError(format("[FrameDrawer] nothing to draw into ({} x {})", _width, _height));
        return;
    }
    _impl->painter->Paint(_width, _height);
}

Color32 FrameDrawer::GetPixel(int x, int y) const {
    if (!IsValid() || x < 0 || y < 0 || x >= _width || y >= _height) return Color32(0, 0, 0, 0);
    SDL_Surface* surface = _impl->surface;
    // SDL stores the top row first while y counts from the bottom: in a picture 100 high, y 0 is
    // row 99. Rows are pitch bytes apart, which may be more than width * 4.
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                      static_cast<std::ptrdiff_t>(_height - 1 - y) * surface->pitch;
    const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
    return Color32(p[0], p[1], p[2], p[3]);
}

void FrameDrawer::ReadPixels(std::vector<Color32>& out) const {
    if (!IsValid()) {
        out.clear();
        return;
    }
    out.resize(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height));
    const SDL_Surface* surface = _impl->surface;
    const std::size_t rowBytes = static_cast<std::size_t>(_width) * 4;
    // Copied row by row to turn the picture bottom row first and to drop any padding at row ends.
    // Each Color32 must be exactly four bytes in R, G, B, A order for this copy to hold.
    for (int row = 0; row < _height; ++row)
        std::memcpy(&out[static_cast<std::size_t>(row) * static_cast<std::size_t>(_width)],
                    static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(_height - 1 - row) * surface->pitch,
                    rowBytes);
}

namespace {

// An SDL stream that appends what is written to a vector, so that a picture is encoded in
// memory and written to its file by the engine's own file layer.
struct PngBuffer {
    std::vector<std::uint8_t>& bytes;
    // The write position, which a seek may put beyond the end of the bytes.
    std::size_t at = 0;
};

PngBuffer& BufferOf(SDL_RWops* stream) { return *static_cast<PngBuffer*>(stream->hidden.unknown.data1); }

Sint64 BufferSize(SDL_RWops* stream) { return static_cast<Sint64>(BufferOf(stream).bytes.size()); }

Sint64 BufferSeek(SDL_RWops* stream, Sint64 offset, int whence) {
    PngBuffer& buffer = BufferOf(stream);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(buffer.at)
                                                : static_cast<Sint64>(buffer.bytes.size());
    // Only positions before the start fail. Seeking past the end changes no size; the next write
    // grows the vector and the gap is zero-filled.
    if (base + offset < 0) return SDL_SetError("seek before the start of a picture");
    buffer.at = static_cast<std::size_t>(base + offset);
    return static_cast<Sint64>(buffer.at);
}

size_t BufferRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t BufferWrite(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    PngBuffer& buffer = BufferOf(stream);
    const std::size_t length = size * count;
    // Grows only as far as needed, so going back to rewrite earlier bytes keeps the size: 20 bytes
    // at 90 of 100 make 110, 4 bytes at 10 leave 100.
    if (buffer.at + length > buffer.bytes.size()) buffer.bytes.resize(buffer.at + length);
    std::memcpy(buffer.bytes.data() + buffer.at, data, length);
    buffer.at += length;
    return count;
}

// Frees the stream alone; the bytes belong to the caller of EncodePng.
int BufferClose(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

} // namespace

bool FrameDrawer::EncodePng(std::vector<std::uint8_t>& png) const {
    png.clear();
    if (!IsValid()) {
        Debug::LogError("[FrameDrawer] no picture to encode");
        return false;
    }
    PngBuffer buffer{png};
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        Debug::LogError(format("[FrameDrawer] could not encode the picture: {}", SDL_GetError()));
        return false;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->size = BufferSize;
    stream->seek = BufferSeek;
    stream->read = BufferRead;
    stream->write = BufferWrite;
    stream->close = BufferClose;
    stream->hidden.unknown.data1 = &buffer;
    // The final 1 gives the stream away: the library closes it through BufferClose, so it must not
    // be used or freed afterwards.
    if (IMG_SavePNG_RW(_impl->surface, stream, 1) != 0) {
        Debug::LogError(format("[FrameDrawer] could not encode the picture: {}", IMG_GetError()));
        // Drops what was written before the failure, so the caller never gets half a picture.
        png.clear();
        return false;
    }
    return true;
}

bool FrameDrawer::WritePng(std::string_view path, std::span<const std::uint8_t> png) {
    const std::string file(path);
    // Looked at without following a link: only a regular file of its own is replaced.
    struct stat info {};
    // A link is refused even if it leads to a regular file. When lstat fails, as for a new file,
    // the write goes ahead and reports its own errors.
    if (::lstat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        Debug::LogError(format("[FrameDrawer] did not write '{}': something other than a regular file is there", file));
        return false;
    }
    std::string error;
    if (!AtomicFile::Write(file, png, error)) {
        Debug::LogError(format("[FrameDrawer] could not write '{}': {}", file, error));
        return false;
    }
    return true;
}

bool FrameDrawer::SavePng(std::string_view path) const {
    if (!IsValid()) {
        Debug::LogError(format("[FrameDrawer] no picture to write to '{}'", path));
        return false;
    }
    std::vector<std::uint8_t> png;
    return EncodePng(png) && WritePng(path, png);
}

} // namespace Engine
