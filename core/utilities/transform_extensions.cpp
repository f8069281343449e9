/*
 * Walks transform hierarchies one step at a time and builds path names. Advance takes the next
 * live transform from a stack; when the stack runs dry NextRoot supplies another root, and
 * NextScene refills the root list when that is used up. All the progress sits in the
 * TransformWalk, so iterators of one walk move together and a new begin() restarts them all.
 */
#include "core/utilities/transform_extensions.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"


namespace Veltra::Utilities {

TransformWalk::TransformWalk(Source source, Engine::Transform* root, Engine::Scene scene)
    : _source(source), _root(root), _scene(scene) {}

TransformWalk TransformWalk::Of(Engine::Transform* root) { return TransformWalk(Source::Subtree, root, {}); }

TransformWalk TransformWalk::OfScene(Engine::Scene scene) { return TransformWalk(Source::Scene, nullptr, scene); }

TransformWalk TransformWalk::OfAllScenes() { return TransformWalk(Source::AllScenes, nullptr, {}); }

TransformWalk::Iterator TransformWalk::begin() {
    _pending.clear();
    _roots.clear();
    _rootIndex = 0;
    _current = nullptr;
    _currentLink = nullptr;
    switch (_source) {
    case Source::Subtree:
        if (_root) _pending.push_back(_root);
        break;
    case Source::Scene:
        _sceneIndex = 0;
        _sceneCount = 0;
        // A subtree walk puts its root straight on the stack; a scene walk lists its roots here
        // and leaves NextRoot to feed them in singly.
        if (_scene.IsValid() && _scene.IsLoaded())
            for (Engine::GameObject* root : _scene.GetRootGameObjects()) _roots.emplace_back(root->GetTransform());
        break;
    case Source::AllScenes:
        _sceneIndex = 0;
        _sceneCount = Engine::Scenes::Count();
        break;
    }
    Advance();
    return Iterator(this);
}

void TransformWalk::Advance() {
    // Children are read only when the walk moves on, so changes the loop body makes to them are
    // seen. After begin() the link is empty and this step does nothing.
    if (Engine::Transform* visited = _currentLink.Get()) {
        // Children go on the stack last-first so that the first child comes out next.
        for (int i = visited->ChildCount() - 1; i >= 0; --i) _pending.emplace_back(visited->GetChild(i));
    }
    _current = nullptr;
    _currentLink = nullptr;
    for (;;) {
        while (!_pending.empty()) {
            Engine::Transform* next = _pending.back().Get();
            _pending.pop_back();
            if (next) {
                _current = next;
                _currentLink = next;
                return;
            }
        }
        if (!NextRoot()) return;
    }
}

bool TransformWalk::NextRoot() {
    for (;;) {
        while (_rootIndex < _roots.size()) {
            const Engine::Weak<Engine::Transform>& root = _roots[_rootIndex++];
            if (root) {
                // One root at a time, so its whole subtree is finished before the next root
                // starts.
                _pending.push_back(root);
                return true;
            }
        }
        if (!NextScene()) return false;
    }
}

bool TransformWalk::NextScene() {
    // The other sources have no further scenes, so running out of roots ends them.
    if (_source != Source::AllScenes) return false;
    while (_sceneIndex < _sceneCount) {
        const Engine::Scene scene = Engine::Scenes::GetAt(_sceneIndex++);
        if (!scene.IsValid() || !scene.IsLoaded()) continue;
        // The index must go back to 0 with the new list, or the first roots of this scene would be
        // passed over.
        _roots.clear();
        _rootIndex = 0;
        for (Engine::GameObject* root : scene.GetRootGameObjects()) _roots.emplace_back(root->GetTransform());
        return true;
    }
    return false;
}

std::string TransformExtensions::GetPath(const Engine::Transform* transform) {
    if (!transform) return {};
    std::vector<const Engine::Transform*> chain;
    // Collected from the object upwards, then read backwards: Door, Barn, Farm becomes
    // "Farm/Barn/Door".
    for (const Engine::Transform* at = transform; at; at = at->Parent()) chain.push_back(at);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) path += '/';
        path += (*it)->GetGameObject()->GetName();
    }
    return path;
}

} // namespace Veltra::Utilities
