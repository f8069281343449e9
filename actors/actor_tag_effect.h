#pragma once

#include "engine/core/component.h"

namespace Veltra {

namespace Tags {
class Tag;
}
class Actor;

// Holds a tag on its actor while it exists; the tag goes when the last effect holding it goes.
class ActorTagEffect : public Engine::Component {
public:
    // What goes when the effect is removed: the component alone, or its whole object.
    enum class LifecycleType { Component = 0, SceneObject = 1 };

    LifecycleType lifecycleType = LifecycleType::Component;
    Engine::Weak<Tags::Tag> actorTag;

    Actor* GetActor() const { return _actor.Get(); }
    void Initialize(Actor* actor);
    // Takes the effect off its actor, then destroys it (or its object).
    void Remove();

protected:
    void OnDestroy() override;

private:
    Engine::Weak<Actor> _actor;
};

} // namespace Veltra
