/*
 * Plays the assembly of a sandwich from the pieces in a wheel pile. The pieces move to start
 * targets, then together to finish targets while a star burst fades in, and are finally scaled.
 * Each move hands the children to a new parent and tweens them to its local zero, so the targets'
 * placement defines the motion. The coroutine waits for the tween durations rather than for the
 * tweens themselves. The finished pieces stay under the finish targets until Clear destroys them.
 */
#include "items/sandwich/sandwich_maker_assembly_animation_handler.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "ui/wheels/wheeled_ui_pile.h"

#include <array>
#include <utility>
#include <vector>

namespace Veltra {

namespace {

using Pair = std::pair<Engine::Weak<Engine::Transform>, Engine::Weak<Engine::Transform>>;

// A missing piece becomes null, which the helpers below skip, so an incomplete pile still plays
// with what it has.
Engine::Transform* At(const std::vector<Engine::Transform*>& transforms, std::size_t index) {
    return index < transforms.size() ? transforms[index] : nullptr;
}

} // namespace

Engine::Routine SandwichMakerAssemblyAnimationHandler::RunAnimation(UI::WheeledUIPile& activePile) {
    const Engine::Weak<SandwichMakerAssemblyAnimationHandler> self = this;
    ShowStarBurst(false);
    // The pile is read only before the first wait, so the coroutine does not need it afterwards.
    // Slot 0 holds both breads: index 0 is used as the top, index 1 as the bottom.
    const std::vector<Engine::Transform*> bread = activePile.GetTransformsForSlotId(0);
    const std::vector<Engine::Transform*> one = activePile.GetTransformsForSlotId(1);
    const std::vector<Engine::Transform*> two = activePile.GetTransformsForSlotId(2);
    if (bread.size() < 2 || one.empty() || two.empty())
        Engine::Debug::LogError("[SandwichMakerAssemblyAnimationHandler] the pile lacks a slot of the sandwich; "
                                "what it lacks is not assembled");
    // Top bread, first filling, second filling, bottom bread: pile slot, start target, finish target.
    const std::array<std::pair<Engine::Transform*, Pair>, 4> layers{{
        {At(bread, 0), {TopBreadStartAnimationTarget, TopBreadFinishAnimationTarget}},
        {At(one, 0), {IngredientOneStartAnimationTarget, IngredientOneFinishAnimationTarget}},
        {At(two, 0), {IngredientTwoStartAnimationTarget, IngredientTwoFinishAnimationTarget}},
        {At(bread, 1), {BottomBreadStartAnimationTarget, BottomBreadFinishAnimationTarget}},
    }};
    // Weak copies of the targets outlive the waits; the raw slot pointers in the layers array are
    // used only in the loop below.
    std::array<Pair, 4> targets;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        targets[i] = layers[i].second;
        // Reparented first, because the local zero the children then move to is that of the new
        // parent.
        ReparentAllChildren(layers[i].first, targets[i].first.Get());
        AnimateChildrenTowardsLocalZero(targets[i].first.Get(), TimeToGoToStart);
    }
    co_await Engine::WaitSeconds(TimeToGoToStart);
    if (!self) co_return;
    co_await Engine::WaitSeconds(WaitAfterGoToStart);
    if (!self) co_return;

    for (const auto& [start, finish] : targets) {
        ReparentAllChildren(start.Get(), finish.Get());
        AnimateChildrenTowardsLocalZero(finish.Get(), TimeToAssemble);
    }
    if (Engine::Image* burst = StarBurst.Get()) {
        Engine::Color color = burst->GetColor();
        // Made transparent before it is shown, so the burst does not flash at its previous
        // opacity.
        color.a = 0;
        burst->SetColor(color);
        ShowStarBurst(true);
        Engine::Weak<Engine::Image> fading = burst;
        // Lasts as long as the assembly move, so the burst reaches full opacity as the pieces
        // arrive. The colour is read anew at each step and only its alpha changes.
        Engine::Tween::Float(0, 1, TimeToAssemble, [fading](float alpha) {
            if (Engine::Image* image = fading.Get()) {
                Engine::Color shown = image->GetColor();
                shown.a = alpha;
                image->SetColor(shown);
            }
        }).SetTarget(burst);
    }
    co_await Engine::WaitSeconds(TimeToAssemble);
    if (!self) co_return;
    co_await Engine::WaitSeconds(WaitAFterAssembly);
    if (!self) co_return;

    for (const auto& target : targets) {
        // A copy for the callback, which runs after this loop has moved on.
        Engine::Weak<Engine::Transform> finish = target.second;
        if (!finish) continue;
        // The scale is set on the children, not on the target, so the target keeps its own scale
        // for the next run. With a ScaleTarget of 1.2, the pieces go from 1 to 1.2.
        Engine::Tween::Float(1, ScaleTarget, TimeToScale, [finish](float scale) {
            RescaleAllChildren(finish.Get(), scale);
        }).SetTarget(finish.Get());
    }
    co_await Engine::WaitSeconds(TimeToScale);
    if (!self) co_return;
    co_await Engine::WaitSeconds(WaitAfterScale);
    if (!self) co_return;
    ShowStarBurst(false);
}

// Covers the finish targets only, where a completed run leaves its pieces.
void SandwichMakerAssemblyAnimationHandler::Clear() {
    DestroyAllChildren(TopBreadFinishAnimationTarget.Get());
    DestroyAllChildren(IngredientOneFinishAnimationTarget.Get());
    DestroyAllChildren(IngredientTwoFinishAnimationTarget.Get());
    DestroyAllChildren(BottomBreadFinishAnimationTarget.Get());
}

void SandwichMakerAssemblyAnimationHandler::DestroyAllChildren(Engine::Transform* parent) {
    if (!parent) return;
    // Counts down so that the indices still to come stay valid if a child leaves the list.
    for (int i = parent->ChildCount() - 1; i >= 0; --i) Engine::Object::Destroy(parent->GetChild(i)->GetGameObject());
}

void SandwichMakerAssemblyAnimationHandler::ReparentAllChildren(Engine::Transform* oldParent, Engine::Transform* newParent) {
    if (!oldParent || !newParent) return;
    // Counts down because each move shortens the old parent's list. Counting up with three
    // children, moving child 0 would shift the others and index 1 would skip one.
    for (int i = oldParent->ChildCount() - 1; i >= 0; --i) oldParent->GetChild(i)->SetParent(newParent, true);
}

void SandwichMakerAssemblyAnimationHandler::AnimateChildrenTowardsLocalZero(Engine::Transform* parent, float time) {
    if (!parent) return;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        Engine::Transform* child = parent->GetChild(i);
        // A tween still running on the child would pull it towards its earlier goal while the new
        // one plays.
        Engine::Tweens::Kill(child);
        Engine::Tween::MoveLocal(child, {0, 0, 0}, time);
    }
}

void SandwichMakerAssemblyAnimationHandler::RescaleAllChildren(Engine::Transform* parent, float scale) {
    if (!parent) return;
    for (int i = 0; i < parent->ChildCount(); ++i) parent->GetChild(i)->SetLocalScale({scale, scale, scale});
}

void SandwichMakerAssemblyAnimationHandler::ShowStarBurst(bool shown) {
    if (Engine::Image* burst = StarBurst.Get()) burst->GetGameObject()->SetActive(shown);
}

} // namespace Veltra
