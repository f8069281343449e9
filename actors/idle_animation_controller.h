#pragma once

// Now and then plays a weighted random idle animation on track 1 of the actor's skeleton,
// waiting a random cooldown between them; a playing one is stopped while the actor's tags match
// the pause query.

#include "engine/core/component.h"

#include <string>
#include <vector>

namespace Engine {
class SkeletonAnimation;
class TrackEntry;
} // namespace Engine

namespace Veltra {

class Actor;
namespace Tags {
class Tag;
class TagQuery;
} // namespace Tags

class IdleAnimationController : public Engine::Component {
public:
    struct IdleAnimationData {
        std::string idleAnim; // animation name
        float weight = 1;
    };
    static constexpr int IdleTrack = 1;

    // Set in the editor.
    Engine::Weak<Engine::SkeletonAnimation> _skeleton;
    Engine::Weak<Tags::TagQuery> _pauseIdleAnimationQuery;
    Engine::Weak<Tags::Tag> _idlePlayTag; // not read
    float _minCooldown = 0; // seconds
    float _maxCooldown = 1;
    std::vector<IdleAnimationData> _animationData;

    bool IsPlayingIdle() const { return _idleTrack != nullptr; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    // The entry is the skeleton's: it is only trusted while it is still its track's current one.
    Engine::TrackEntry* PlayingEntry() const;
    void StopIdle();
    void StartRandomIdle();

    Engine::Weak<Actor> _actor;
    Engine::TrackEntry* _idleTrack = nullptr;
    float _currentTime = 0; // seconds left to wait
};

} // namespace Veltra
