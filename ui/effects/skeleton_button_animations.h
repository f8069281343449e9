#pragma once

#include "engine/async/routine.h"
#include "engine/core/component.h"

#include <string>
#include <vector>

namespace Engine {
class SkeletonGraphic;
}

namespace Veltra::UI {

// A skeleton-animated button that idles (track 0, looping) and now and then plays one of its
// animations once over the idle (track 1), each at its own random interval.
class SkeletonButtonAnimations : public Engine::Component {
public:
    struct AnimationData {
        std::string animation;
        // Seconds between two plays, drawn anew after each play.
        float minInterval = 0;
        float maxInterval = 0;
        float currentInterval = 0;
    };

    // Set in the editor.
    Engine::Weak<Engine::SkeletonGraphic> skeletonGraphic;
    std::string idleAnimation;
    std::vector<AnimationData> animations;
    bool running = true;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    static Engine::Routine Run(Engine::Weak<SkeletonButtonAnimations> self);
    void PlayIdle();
    void Play(const AnimationData& entry);

    Engine::RoutineHandle routine;
};

} // namespace Veltra::UI
