#pragma once

// One cell of the movies grid: a recording (its picture, and play, delete and share buttons
// that raise the cell's events) or a blank cell that does nothing.
//
//     cell->ShowVideo(path);          // normal look; then cell->LoadImage(picturePath)
//     cell->onPlayClicked.Add(...);   // the buttons call OnPlay(), OnDelete(), OnShare()
//     cell->ShowBlank();              // blank look, no path, no listeners, no picture

#include "engine/core/callback_list.h"
#include "engine/core/component.h"

#include <string>

namespace Engine {
class RawImage;
class Texture2D;
} // namespace Engine

namespace Veltra {

class MoviesMenuItem : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<Engine::GameObject> blankItemObject;
    Engine::Weak<Engine::GameObject> normalItemObject;
    // The picture; the cell owns the texture it shows.
    Engine::Weak<Engine::RawImage> movieImage;
    Engine::CallbackList<MoviesMenuItem*> onPlayClicked;
    Engine::CallbackList<MoviesMenuItem*> onDeleteClicked;
    Engine::CallbackList<MoviesMenuItem*> onShareClicked;
    // Full path of the video file; empty for a blank cell.
    std::string videoPath;

    const std::string& VideoPath() const { return videoPath; }
    bool IsBlank() const { return videoPath.empty(); }

    void OnPlay();
    void OnDelete();
    void OnShare();
    // Shows the picture file in `movieImage`, replacing the one shown. A file that is not a
    // regular file, or not a picture, leaves the image empty.
    void LoadImage(const std::string& filePath);
    // The normal look for the video at `path` (listeners are the caller's to add).
    void ShowVideo(const std::string& path);
    // The blank look: the picture destroyed, the path cleared, every listener removed.
    void ShowBlank();
    Engine::Texture2D* Picture() const { return _picture.Get(); }

protected:
    void OnDestroy() override;

private:
    void DestroyPicture();

    Engine::Weak<Engine::Texture2D> _picture;
};

} // namespace Veltra
