#pragma once

#include "engine/core/callback_list.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// A handle to a loaded (or once loaded) scene; stays safe to hold after the scene is gone.
class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : _handle(handle) {}

    int Handle() const { return _handle; }
    bool IsValid() const;
    bool IsLoaded() const;
    std::string Name() const;
    int BuildIndex() const;
    int RootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;

    friend bool operator==(const Scene& a, const Scene& b) { return a._handle == b._handle; }

private:
    int _handle = 0;
};

// Content builds a scene's object tree; creation and enable hooks run after it returns.
using SceneBuilder = std::function<void(Scene)>;

struct SceneDefinition {
    std::string name;
    int buildIndex = -1; // -1: loadable by name only
    SceneBuilder build;
    // Its objects get a 2D physics world of their own instead of sharing the default one.
    bool ownPhysicsScene = false;
};

// The scene registry and loads. Loads asked for during a frame happen at the start of the next.
struct Scenes {
    static void Register(SceneDefinition definition);
    static bool Exists(std::string_view name);
    static bool Load(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static bool Load(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static bool Unload(Scene scene);
    static bool Unload(std::string_view name);
    // An empty scene made now, added beside the open ones (not made active, no loaded
    // callback); none, and an error, for an empty name or one already open.
    static Scene CreateScene(std::string_view name);

    static Scene GetActive();
    static bool SetActive(Scene scene);
    static Scene GetByName(std::string_view name);
    static Scene GetByBuildIndex(int buildIndex);
    // Loaded scenes in load order, without the one kept across loads.
    static int Count();
    static Scene GetAt(int index);
    static int CountInBuildSettings();
    static std::string NameOfBuildIndex(int buildIndex);
    // -1 for a name that is not registered or is loadable by name only.
    static int BuildIndexOf(std::string_view name);

    static CallbackList<Scene, Scene>& ActiveSceneChanged();
    static CallbackList<Scene, LoadSceneMode>& SceneLoaded();
    static CallbackList<Scene>& SceneUnloaded();
};

} // namespace Engine
