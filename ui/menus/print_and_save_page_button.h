#pragma once

// A printable page's button on the downloads page: opens the pop-up view with its picture.

#include "engine/core/component.h"

namespace Engine {
class Image;
}

namespace Veltra {

class PrintAndSavePageButton : public Engine::Component {
public:
    Engine::Weak<Engine::Image> image;
    Engine::Weak<Engine::GameObject> popUpScreen;

    // Hands the page's picture to the view's `DownloadImage`, then shows the view.
    void OpenScreen();
};

} // namespace Veltra
