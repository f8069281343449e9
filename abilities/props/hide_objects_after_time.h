#pragma once

// Objects shown for a while and then faded out (signs that fade): TriggerAppear shows them for
// an actor (wired to ValidItemPlacedOn.onProperItemPlaced), and every fade-in ends by starting
// the next fade-out, `timeUntilDisappearInSeconds` real seconds later. One routine at a time.

#include "abilities/props/show_object_after_trigger.h"

namespace Veltra::Abilities {

class HideObjectsAfterTime : public Engine::Component {
public:
    using TagForSubObject = ShowObjectAfterTriggerMultiTag::TagForSubObject;

    // Set in the editor.
    bool HideOnAwake = false;
    std::vector<Engine::Weak<Engine::SpriteRenderer>> objectsToDisappearUntilTrigger;
    float timeUntilDisappearInSeconds = 60; // real seconds
    Engine::Weak<SoundSet> allObjectsDisappearSFX;
    Engine::Weak<SoundSet> triggerConsumedSFX;
    Engine::WiredEvent<> onAppear;
    Engine::WiredEvent<> onDisappear;
    // When set, a fade-in shows only the renderers whose tag the actor carries.
    std::vector<TagForSubObject> TagForSubObjects;

    Engine::RoutineHandle DisappearCoroutine() const { return _routine; }

    // Bound in the editor.
    void TriggerDisappear();
    void TriggerAppear(Base2DActor* triggeringActor);

protected:
    void OnCreate() override;

    virtual Engine::Routine makeObjectsAppear(Engine::Weak<Base2DActor> triggerActor);

private:
    static Engine::Routine Disappear(Engine::Weak<HideObjectsAfterTime> self);
    void FinishAppearing();

    Engine::RoutineHandle _routine;
};

} // namespace Veltra::Abilities
