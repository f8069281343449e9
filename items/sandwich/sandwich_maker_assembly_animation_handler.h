#pragma once

// The assembly on the sandwich-maker screen: the four items of the centre pile (top bread,
// first filling, second filling, bottom bread) fly out to their start targets, stack onto their
// finish targets under a star burst, and swell. With the default timings it takes 1.6 s of game
// time; the items stay under the finish targets until Clear().
//
//     co_await Engine::StartRoutine(handler, handler->RunAnimation(centrePile));

#include "engine/async/routine.h"
#include "engine/core/component.h"

namespace Engine {
class Image;
class Transform;
} // namespace Engine

namespace Veltra {

namespace UI {
struct WheeledUIPile;
}

class SandwichMakerAssemblyAnimationHandler : public Engine::Component {
public:
    // Seconds of scaled game time, and a scale factor.
    float TimeToGoToStart = 0.25f;
    float WaitAfterGoToStart = 0.1f;
    float TimeToAssemble = 0.6f;
    float WaitAFterAssembly = 0.1f;
    float TimeToScale = 0.2f;
    float WaitAfterScale = 0.35f;
    float ScaleTarget = 1.4f;

    // Set in the editor: transforms on the screen.
    Engine::Weak<Engine::Transform> BottomBreadStartAnimationTarget;
    Engine::Weak<Engine::Transform> IngredientOneStartAnimationTarget;
    Engine::Weak<Engine::Transform> IngredientTwoStartAnimationTarget;
    Engine::Weak<Engine::Transform> TopBreadStartAnimationTarget;
    Engine::Weak<Engine::Transform> BottomBreadFinishAnimationTarget;
    Engine::Weak<Engine::Transform> IngredientOneFinishAnimationTarget;
    Engine::Weak<Engine::Transform> IngredientTwoFinishAnimationTarget;
    Engine::Weak<Engine::Transform> TopBreadFinishAnimationTarget;
    Engine::Weak<Engine::Image> StarBurst;

    // `activePile` holds two transforms of slot 0 (top slice, then bottom slice) and one each of
    // slots 1 and 2; it is read before the first wait only.
    Engine::Routine RunAnimation(UI::WheeledUIPile& activePile);
    // Destroys what the assembly left under the four finish targets.
    void Clear();

    static void DestroyAllChildren(Engine::Transform* parent);
    // Every child, last first, keeping its world position.
    static void ReparentAllChildren(Engine::Transform* oldParent, Engine::Transform* newParent);
    static void AnimateChildrenTowardsLocalZero(Engine::Transform* parent, float time);
    static void RescaleAllChildren(Engine::Transform* parent, float scale);

private:
    void ShowStarBurst(bool shown);
};

} // namespace Veltra
