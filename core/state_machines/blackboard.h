#pragma once

#include "engine/assets/asset.h"
#include "engine/assets/game_event.h"

#include <string>
#include <string_view>

namespace Veltra::StateMachines {

// Data shared by the states of one machine; subclasses raise the change event with the
// blackboard as its value when one of their values changes.
class Blackboard : public Engine::AssetType<Blackboard> {
public:
    const std::string& ID() const { return _id; }
    Engine::ObjectGameEvent* OnBlackboardChanged() const { return _onBlackboardChanged.Get(); }
    // Authoring.
    void SetID(std::string_view id) { _id = id; }
    void SetOnBlackboardChanged(Engine::ObjectGameEvent* gameEvent) { _onBlackboardChanged = gameEvent; }

    // A copy with the same id and the same change event.
    virtual Blackboard* Clone() const;

private:
    std::string _id;
    Engine::Weak<Engine::ObjectGameEvent> _onBlackboardChanged;
};

} // namespace Veltra::StateMachines
