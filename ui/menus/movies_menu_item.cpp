/*
 * Shows one movie cell, either filled or blank, and passes its play, delete and share clicks to
 * listeners with itself as the argument. The cell owns the texture it makes from a picture file,
 * so it destroys it before loading another, when turning blank and when it is destroyed itself.
 * ShowVideo does not load the picture; LoadImage is a separate call.
 */
#include "ui/menus/movies_menu_item.h"

#include "engine/assets/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/io/whole_file.h"
#include "engine/render/image_conversion.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/raw_image.h"

#include <filesystem>
#include <vector>

namespace Veltra {

using Engine::Debug;

void MoviesMenuItem::OnDestroy() { DestroyPicture(); }

void MoviesMenuItem::OnPlay() { onPlayClicked.Invoke(this); }

void MoviesMenuItem::OnDelete() { onDeleteClicked.Invoke(this); }

void MoviesMenuItem::OnShare() { onShareClicked.Invoke(this); }

void MoviesMenuItem::LoadImage(const std::string& filePath) {
    DestroyPicture();
    Engine::RawImage* image = movieImage.Get();
    if (!image) return;
    // Only a file of the library itself: a link could show any picture on the machine.
    std::error_code error;
    // symlink_status looks at the link itself rather than its target. A missing file also ends
    // here, since its type is not regular and the error code keeps the call from throwing.
    if (std::filesystem::symlink_status(filePath, error).type() != std::filesystem::file_type::regular) {
        Debug::LogWarning("[MoviesMenuItem] " + filePath + " is not a picture file of the library; the cell shows none");
        return;
    }
    std::vector<std::uint8_t> bytes;
    std::string failure;
    if (Engine::WholeFile::Read(filePath, Engine::Texture2D::MaxFileSize, bytes, failure) != Engine::WholeFile::Status::Read) {
        Debug::LogError("[MoviesMenuItem] failed to read the picture " + filePath + ": " + failure);
        return;
    }
    // The size 2 by 2 is only a start; the ratio below is read after decoding, for example 1920 by
    // 1080 gives about 1.78.
    auto* texture = Engine::Assets::Create<Engine::Texture2D>(std::filesystem::path(filePath).filename().string(), 2, 2);
    if (!Engine::ImageConversion::LoadImage(*texture, bytes)) {
        Engine::Object::Destroy(texture);
        return;
    }
    _picture = texture;
    image->SetTexture(texture);
    if (auto* fitter = image->GetComponent<Engine::AspectRatioFitter>(); fitter && texture->Height() > 0)
        fitter->SetAspectRatio(static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()));
}

void MoviesMenuItem::ShowVideo(const std::string& path) {
    videoPath = path;
    if (normalItemObject) normalItemObject->SetActive(true);
    if (blankItemObject) blankItemObject->SetActive(false);
}

void MoviesMenuItem::ShowBlank() {
    DestroyPicture();
    videoPath.clear();
    // A blank cell keeps no listeners, so they must be added again when it is reused.
    onPlayClicked.Clear();
    onDeleteClicked.Clear();
    onShareClicked.Clear();
    if (normalItemObject) normalItemObject->SetActive(false);
    if (blankItemObject) blankItemObject->SetActive(true);
}

void MoviesMenuItem::DestroyPicture() {
    // The image lets go of the texture before it is destroyed. This also clears a texture that the
    // cell did not make, which is not destroyed.
    if (Engine::RawImage* image = movieImage.Get(); image && image->GetTexture()) image->SetTexture(nullptr);
    if (_picture) Engine::Object::Destroy(_picture.Get());
    _picture = nullptr;
}

} // namespace Veltra
