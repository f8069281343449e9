#pragma once

#include "engine/core/component.h"

#include <cstdint>
#include <vector>

namespace Engine {
class SpriteRenderer;
}

namespace Veltra {
class ActorState;
class ActorStateMachine;
class Base2DActor;
class Static2DObject;
namespace Tags {
class TagQuery;
}
} // namespace Veltra

namespace Veltra::Abilities {

// Beside a toy box actor: while the box is open, the bubble over it shows one toy still
// outside it, drawn at random; putting that toy in asks for another, and the bubble goes when
// every toy is in. Follows the box's state machine and never changes it.
class ToyBoxMiniGame : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<Base2DActor> toyBoxActor;
    std::vector<Engine::Weak<Static2DObject>> toyboxHolders;
    Engine::Weak<ActorState> openState, closeState; // compared by id
    Engine::Weak<Engine::SpriteRenderer> spriteRenderer;
    Engine::Weak<Tags::TagQuery> objectTag;
    bool ShouldUpdateListOnOpen = false;

    std::vector<Engine::Weak<Base2DActor>> toys, toysInBox, toysOutsideBox;
    Engine::Weak<ActorStateMachine> stateMachine;
    Engine::Weak<Base2DActor> requestedToy;
    bool isOpen = false;

    void OnToyBoxClosed();

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void BuildToyList();
    void StateChanged();
    void OnToyBoxOpened();
    void HeldActorsChanged();
    // Destroyed toys leave the list here, so none is asked for that cannot come.
    void SortToys();
    void RequestToy();
    void ShowBubble(bool shown);

    std::uint64_t _stateToken = 0;
    std::vector<std::pair<Engine::Weak<Static2DObject>, std::uint64_t>> _holderTokens;
};

} // namespace Veltra::Abilities
