#pragma once

#include "engine/core/component.h"

#include <memory>
#include <vector>

namespace Veltra::Tweening {

class Tween;

// Drives every live tween once per frame, in the order they were made. One lives per engine
// run, on a hidden object "_Tweener" kept across scene loads, made with the first tween.
class Tweener : public Engine::Component {
public:
    // The run's Tweener, made when there is none; none (logged) outside an engine run.
    static Tweener* Shared();

    void Register(std::shared_ptr<Tween> tween);
    int ActiveCount() const { return static_cast<int>(_activeTweens.size()); }

protected:
    void OnUpdate() override;

private:
    std::vector<std::shared_ptr<Tween>> _activeTweens;
};

} // namespace Veltra::Tweening
