#pragma once

// What a daily task gives when it completes. The achievement sets its reward up at activation
// (handing over the actor factory) and triggers it on the step that reaches its maximum,
// before its completion event:
//
//     reward->SetUpAchievement(achievement, factory);   // Achievement::Activate
//     reward->TriggerReward(achievement);               // Achievement::IncrementCount

#include "engine/assets/asset.h"
#include "engine/core/object.h"

namespace Engine {
class Sprite;
}

namespace Veltra {

class Achievement;
class AddressableActorFactory;

class AchievementReward : public Engine::Asset {
public:
    // Set in the editor.
    Engine::Weak<Engine::Sprite> _icon;

    virtual Engine::Sprite* Icon() { return _icon.Get(); }
    virtual void SetUpAchievement(Achievement* achievement, AddressableActorFactory* actorFactory);
    virtual void TriggerReward(Achievement* achievement) = 0;

protected:
    Engine::Weak<AddressableActorFactory> _actorFactory;
};

} // namespace Veltra
