#pragma once

// The downloads page: for each configured folder of printable pictures among the built-in
// resources (under `path`, "DownloadbleImages/"), a heading and a block of page buttons, one
// per picture, each opening the pop-up view with its page. A folder name is one name inside
// `path`: one that would reach outside it is refused.

#include "engine/core/component.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ObjectTemplate;
class Sprite;
} // namespace Engine

namespace Veltra {

class MenuDownloadsManager : public Engine::Component {
public:
    static constexpr const char* kDefaultPath = "DownloadbleImages/";

    std::vector<Engine::Weak<Engine::Sprite>> loadedSprites;
    // Set in the editor.
    Engine::Weak<Engine::ObjectTemplate> buttonTemplate;
    Engine::Weak<Engine::GameObject> popUpScreen;
    std::string path = kDefaultPath;
    std::vector<std::string> folders;
    Engine::Weak<Engine::ObjectTemplate> titleTemplate;
    Engine::Weak<Engine::ObjectTemplate> orgTemplate;
    Engine::Weak<Engine::GameObject> PagePerent;

    // Builds the page again, after what is there.
    void InitializeMenu();
    // A folder name that stays inside `path`: not empty, not "." or "..", no separator.
    static bool IsFolderName(std::string_view folder);

protected:
    void OnStart() override;

private:
    void BuildFolder(const std::string& folder);
};

} // namespace Veltra
