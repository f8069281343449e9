#pragma once

#include "core/tags/i_tag_container_storage.h"
#include "engine/core/component.h"

#include <cstdint>

namespace Veltra {

class Actor;
class BaseActionAbility;
namespace Tags {
class TagContainer;
}

enum class AbilityEffectTrigger : std::int32_t { Begin = 0, End = 1, Success = 2, Fail = 3, Proc = 4 };
enum class AbilityEffectWaitType : std::int32_t { FireAndForget = 0, WaitToFinish = 1 };

// Something an actor shows when one of its action abilities reaches a moment (its trigger);
// placed on the actor's object beside the abilities' manager.
class BaseAbilityEffect : public Engine::Component, public Tags::ITagContainerStorage {
public:
    AbilityEffectTrigger _trigger = AbilityEffectTrigger::Begin;
    AbilityEffectWaitType _waitType = AbilityEffectWaitType::FireAndForget;
    Engine::Weak<Tags::TagContainer> _tags;

    AbilityEffectTrigger Trigger() const { return _trigger; }
    AbilityEffectWaitType WaitType() const { return _waitType; }
    Tags::TagContainer* GetTagContainer() override;
    virtual void Play(BaseActionAbility* ability, Actor* target, Actor* owner) = 0;
    virtual bool CanSkip() const { return false; }
    virtual void Skip() {}
    // Seconds the ability waits for a WaitToFinish effect.
    virtual float WaitDuration() const { return 0; }
};

} // namespace Veltra
