#pragma once

// The layer "movies_menu": one cell per recording of the library (the ".mp4" files directly in
// the persistent data folder, with their ".jpg" pictures), blank cells up to six. A cell plays
// its video in the player layer, shares it, or deletes it and its picture after a question.
//
//     layers->RegisterLayer(menu);
//     layers->ActivateLayer(menu, -1);   // lists the folder anew each time
//
// Only files this activation listed are played, shared or deleted, and a cell turns blank only
// once its video and picture are really gone.

#include "engine/async/routine.h"
#include "ui/layers/layered_ui.h"

#include <string>
#include <vector>

namespace Engine {
class GridLayoutGroup;
class ObjectTemplate;
} // namespace Engine

namespace Studio::Brackwell::Hoistel::Data {
class HoistelConfig;
}

namespace Veltra {

class MoviesMenuItem;
class VideoPlayerUI;

class MoviesMenuUI : public UI::LayeredUI {
public:
    static constexpr const char* ID = "movies_menu";
    static constexpr const char* VIDEO_PLAYER_LAYER = "video_player_menu";
    static constexpr int MinimumCellCount = 6;

    // Set in the editor.
    Engine::Weak<Studio::Brackwell::Hoistel::Data::HoistelConfig> dragConfig;
    Engine::Weak<Engine::GridLayoutGroup> itemGrid;
    Engine::Weak<Engine::ObjectTemplate> menuItemTemplate;
    Engine::Weak<Engine::ObjectTemplate> videoPlayerTemplate;
    // The player of the last play.
    Engine::Weak<VideoPlayerUI> _videoPlayerUI;

    std::string LayerID() const override { return ID; }
    void Activate(UI::LayeredUIController* parent) override;
    void Deactivate() override;

    void OnPlayVideo(MoviesMenuItem* item);
    void OnDeleteVideo(MoviesMenuItem* item);
    void OnShareVideo(MoviesMenuItem* item);
    static void ShareVideo(const std::string& filePath);
    void OnShareVideoPath(const std::string& videoPath) { ShareVideo(videoPath); }

    // The cells under the grid, in grid order.
    std::vector<MoviesMenuItem*> Cells() const;

protected:
    void OnStart() override;

private:
    static Engine::Routine DeleteRoutine(Engine::Weak<MoviesMenuUI> self, Engine::Weak<MoviesMenuItem> item);
    // Takes the picture and then the video out of the folder, so that a failure never leaves a
    // cell without its video; false, logged, when either stays.
    static bool DeleteRecording(const std::string& videoPath);
    MoviesMenuItem* AddCell();
    // Listed by this activation and still not deleted.
    bool IsListed(const MoviesMenuItem* item) const;
    void Forget(const std::string& videoPath);

    std::vector<std::string> _listedPaths;
};

} // namespace Veltra
