#pragma once

// A spot that shows its hidden objects once the right actor is dropped into its trigger, and
// swallows that actor: a feeding trough that shows food when the chick arrives.
//
//     reveal->objectsToDisappearUntilTrigger = {food};   // shown at alpha 1, hidden at alpha 0
//     reveal->_triggerObjectTag = chickQuery;
//
// The objects fade out (one renderer a frame) `timeUntilDisappearInSeconds` of real time after
// creation or after TriggerDisappear, and fade in, one renderer a frame, on a trigger. Nothing
// is saved.

#include "core/tags/tag.h"
#include "engine/assets/wired_event.h"
#include "engine/async/routine.h"
#include "engine/core/component.h"

#include <vector>

namespace Engine {
class Collider2D;
class SpriteRenderer;
} // namespace Engine

namespace Veltra {

namespace Tags {
class TagQuery;
}
class Base2DActor;
class EmoteReactionManager;
class SoundSet;

class ShowObjectAfterTrigger : public Engine::Component {
public:
    // Set in the editor.
    std::vector<Engine::Weak<Engine::SpriteRenderer>> objectsToDisappearUntilTrigger;
    float timeUntilDisappearInSeconds = 60; // real seconds
    Engine::Weak<Tags::TagQuery> _triggerObjectTag;
    bool onlyConsumeOneTrigger = true;
    Engine::Weak<SoundSet> allObjectsDisappearSFX;
    Engine::Weak<SoundSet> triggerConsumedSFX;
    bool reactToTrigger = false;
    Engine::Weak<EmoteReactionManager> emoteManager;
    // Each carries a Base2DActor, which is given a happy emote on a trigger.
    std::vector<Engine::Weak<Engine::GameObject>> emoteActors;
    Engine::WiredEvent<> onAppear;
    Engine::WiredEvent<> onDisappear;

    Engine::RoutineHandle DisappearCoroutine() const { return _disappearCoroutine; }

    // Bound in the editor: restarts the fade-out countdown.
    void TriggerDisappear();

    bool AllHidden() const;
    bool AllVisible() const;

protected:
    void OnCreate() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;

    // The fade-in for the accepted trigger actor.
    virtual Engine::Routine makeObjectsAppear(Engine::Weak<Base2DActor> triggerActor);
    void FinishAppearing();

private:
    static Engine::Routine Disappear(Engine::Weak<ShowObjectAfterTrigger> self);
    static Engine::Routine ResetRenderersAtEndOfFrame(Engine::Weak<Base2DActor> touched);
    // Lets whatever rides on it fall off, lets go of it and destroys it.
    static void Consume(Base2DActor* triggerActor);

    Engine::RoutineHandle _disappearCoroutine;
};

// Reveals only the renderers whose tag the trigger actor carries.
class ShowObjectAfterTriggerMultiTag : public ShowObjectAfterTrigger {
public:
    struct TagForSubObject {
        Engine::Weak<Tags::Tag> Tag;
        Engine::Weak<Engine::SpriteRenderer> SpriteRenderer;
    };
    std::vector<TagForSubObject> TagForSubObjects;

protected:
    Engine::Routine makeObjectsAppear(Engine::Weak<Base2DActor> triggerActor) override;
};

} // namespace Veltra
