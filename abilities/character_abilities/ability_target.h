#pragma once

#include "engine/async/routine.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"

#include <any>
#include <cstdint>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Veltra {

class CharacterAbility;

struct AbilityTargetArgs {
    Engine::Weak<Engine::GameObject> source;
    std::any objectArg;
};

// Asks the player for the target of an ability; a kind overrides RunTargeting, whose routine
// fills the result lists and calls EndTargeting.
class AbilityTarget : public Engine::Component {
public:
    enum class TargetResultType : std::int32_t { None = 0, SceneObject = 1, Hit = 2, Point = 3 };

    TargetResultType ResultType() const { return _resultType; }
    const std::vector<Engine::Weak<Engine::GameObject>>& TargetObject() const { return _targetObjects; }
    const std::vector<Engine::RaycastHit>& TargetHits() const { return _targetHits; }
    const std::vector<Engine::Vector3>& TargetPoints() const { return _targetPoints; }
    bool IsRunning() const { return _isRunning; }

    // False when it runs already; otherwise clears the results and starts the targeting.
    bool StartTargeting(CharacterAbility* ability, const AbilityTargetArgs& args = {});
    void CancelTargeting();
    virtual void EndTargeting();

protected:
    virtual Engine::Routine RunTargeting(Engine::Weak<CharacterAbility> ability, AbilityTargetArgs args) = 0;

    TargetResultType _resultType = TargetResultType::None;
    std::vector<Engine::Weak<Engine::GameObject>> _targetObjects;
    std::vector<Engine::RaycastHit> _targetHits;
    std::vector<Engine::Vector3> _targetPoints;

private:
    Engine::RoutineHandle _routine;
    bool _isRunning = false;
};

} // namespace Veltra
