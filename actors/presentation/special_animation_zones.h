#pragma once

#include "engine/core/component.h"

#include <string>
#include <vector>

namespace Engine {
class Collider2D;
}

namespace Veltra {

class Draggable2DCharacter;

// A trigger zone in which characters play a special animation while they stand in it.
class SpecialAnimationZones : public Engine::Component {
public:
    std::string specialAnimation; // skeleton animation name
    Engine::Weak<Engine::Collider2D> _triggerCollider;
    std::vector<Engine::Weak<Draggable2DCharacter>> charactersInZone;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;
    void OnTriggerExit2D(Engine::Collider2D* other) override;

private:
    void Enter(Draggable2DCharacter* character);
};

} // namespace Veltra
