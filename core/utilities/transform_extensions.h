#pragma once

#include "engine/core/object.h"
#include "engine/core/scene.h"

#include <iterator>
#include <string>
#include <vector>

namespace Engine {
class Transform;
}

namespace Veltra::Utilities {

// A lazy depth-first walk over transforms, each before its children, children in hierarchy
// order. Every begin() starts the walk over; objects destroyed meanwhile are skipped.
//   for (Engine::Transform* t : TransformExtensions::GetAllChildren(root)) ...
class TransformWalk {
public:
    class Iterator {
    public:
        using value_type = Engine::Transform*;
        using difference_type = std::ptrdiff_t;
        Engine::Transform* operator*() const { return _walk->_current; }
        Iterator& operator++() {
            _walk->Advance();
            return *this;
        }
        void operator++(int) { _walk->Advance(); }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) { return it.AtEnd(); }

    private:
        friend class TransformWalk;
        explicit Iterator(TransformWalk* walk) : _walk(walk) {}
        bool AtEnd() const { return _walk->_current == nullptr; }
        TransformWalk* _walk;
    };

    static TransformWalk Of(Engine::Transform* root);
    static TransformWalk OfScene(Engine::Scene scene);
    static TransformWalk OfAllScenes();

    Iterator begin();
    std::default_sentinel_t end() const { return {}; }

private:
    enum class Source { Subtree, Scene, AllScenes };
    TransformWalk(Source source, Engine::Transform* root, Engine::Scene scene);
    void Advance();
    // The next root to walk under, from the current scene or the ones after it; false at the end.
    bool NextRoot();
    bool NextScene();

    Source _source;
    Engine::Weak<Engine::Transform> _root;
    Engine::Scene _scene;
    int _sceneIndex = 0;
    int _sceneCount = 0;
    std::vector<Engine::Weak<Engine::Transform>> _roots;
    std::size_t _rootIndex = 0;
    std::vector<Engine::Weak<Engine::Transform>> _pending;
    Engine::Transform* _current = nullptr;
    // The loop body may destroy what it was given: its children are only taken while it lives.
    Engine::Weak<Engine::Transform> _currentLink;
};

struct TransformExtensions {
    // The names from the root down to the object, joined by "/".
    static std::string GetPath(const Engine::Transform* transform);
    // The transform itself, then every descendant.
    static TransformWalk GetAllChildren(Engine::Transform* transform) { return TransformWalk::Of(transform); }
    // Nothing for a scene that is not loaded.
    static TransformWalk GetAllTransformsInScene(Engine::Scene scene) { return TransformWalk::OfScene(scene); }
    // Every loaded scene in load order; the scene count is read when a walk begins.
    static TransformWalk GetAllTransformsInScenes() { return TransformWalk::OfAllScenes(); }
};

} // namespace Veltra::Utilities
