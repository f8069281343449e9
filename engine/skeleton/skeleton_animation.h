#pragma once

#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_renderer.h"

#include <memory>
#include <string>

namespace Engine {

// A skeleton renderer that also plays animations: its state advances every frame by the
// game's frame time times `timeScale` (so events and notices fire even off screen), and at the
// late update the tracks pose the skeleton, when a camera saw it at the last draw.
class SkeletonAnimation : public SkeletonRenderer {
public:
    // Set on track 0 when the skeleton is built, looping when `loop`; empty for none.
    std::string animationName;
    bool loop = false;
    // 0 pauses the animations; negative values count as 0.
    float timeScale = 1;

    // None until the skeleton is built.
    AnimationState* GetAnimationState() const { return _state.get(); }

    void Initialize(bool overwrite = false) override;

protected:
    void OnUpdate() override;
    void ApplyAnimation() override;

private:
    std::unique_ptr<AnimationState> _state;
};

} // namespace Engine
