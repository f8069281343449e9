/*
 * Gives the dish game its sparkle, its draggable tools and its random picture. The sparkle has two
 * layers: a clock that starts a pop at fixed intervals, and a list of pops that OnUpdate scales up
 * and down. The flags in tweeningChildren link the two, keeping a child that is still popping from
 * being chosen again. Dragging is a flag set by the press and release events and read once per
 * update.
 */
#include "minigames/dishes/dish_parts.h"

#include "core/tween/scale_funcs.h"
#include "engine/assets/random.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/event_data.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

using namespace Engine;

namespace DishesMinigame {

void DirtSparkle::OnCreate() { tweeningChildren.assign(static_cast<std::size_t>(GetTransform()->ChildCount()), false); }

void DirtSparkle::StartSparkling() {
    if (_running) return;
    _running = true;
    _elapsed = 0;
    // The first pop is due at time 0, so it starts with the next update.
    _nextPop = 0;
}

void DirtSparkle::StopSparkling() {
    // Unlike the end of totalDuration, which lets running pops finish, this drops them halfway.
    _running = false;
    _pops.clear();
    Transform* self = GetTransform();
    for (std::size_t i = 0; i < tweeningChildren.size(); ++i) {
        tweeningChildren[i] = false;
        if (static_cast<int>(i) < self->ChildCount()) self->GetChild(static_cast<int>(i))->SetLocalScale(Vector3(0, 0, 0));
    }
}

void DirtSparkle::StartPop() {
    std::vector<int> free;
    for (std::size_t i = 0; i < tweeningChildren.size(); ++i)
        if (!tweeningChildren[i]) free.push_back(static_cast<int>(i));
    // When the children are all busy this pop is left out, not postponed.
    if (free.empty() || GetTransform()->ChildCount() < static_cast<int>(tweeningChildren.size())) return;
    const int child = free[static_cast<std::size_t>(Random::Range(0, static_cast<int>(free.size())))];
    tweeningChildren[static_cast<std::size_t>(child)] = true;
    // Growth starts from the child's present size, so a child that isn't at zero doesn't jump.
    _pops.push_back({child, 0, GetTransform()->GetChild(child)->LocalScale().x});
}

void DirtSparkle::OnUpdate() {
    if (testSparkle) {
        testSparkle = false;
        StopSparkling();
        StartSparkling();
    }
    const float delta = Time::DeltaTime();
    // Each pop grows from its scale to the top, then shrinks to nothing, eased in and out.
    for (Pop& pop : _pops) {
        pop.elapsed += delta;
        Transform* child = pop.child < GetTransform()->ChildCount() ? GetTransform()->GetChild(pop.child) : nullptr;
        if (!child) continue;
        // t runs from 0 to 1 while growing and from 1 to 2 while shrinking. With tweenTime 0.75
        // and a start from 0, 0.375 seconds gives t = 0.5 and half the top scale. A tweenTime of 0
        // gives 2, which ends the pop at once.
        const float t = tweenTime > 0 ? pop.elapsed / tweenTime : 2;
        const float scale = t < 1 ? pop.fromScale + (maxTweenScale - pop.fromScale) * Veltra::Tweening::ScaleFuncs::SineEaseInOut(t)
                            : t < 2 ? maxTweenScale * (1 - Veltra::Tweening::ScaleFuncs::SineEaseInOut(t - 1))
                                    : 0;
        child->SetLocalScale(Vector3(scale, scale, scale));
        if (t >= 2) tweeningChildren[static_cast<std::size_t>(pop.child)] = false;
    }
    std::erase_if(_pops, [this](const Pop& pop) { return !tweeningChildren[static_cast<std::size_t>(pop.child)]; });
    if (!_running) return;
    // A long frame catches up: at 1.2 seconds with the next pop due at 0.5, pops start for 0.5 and
    // 1.0. With a duration of 3 and a delay of 0.5 there are six starts, from 0 to 2.5.
    while (_running && _elapsed >= _nextPop) {
        if (_nextPop >= totalDuration) {
            _running = false;
            break;
        }
        StartPop();
        // The lower bound keeps the loop moving forward when the delay is 0 or negative.
        _nextPop += std::max(delayBetweenTweens, 1e-3f);
    }
    _elapsed += delta;
}

void FollowCursor::OnCreate() {
    if (!rectTransform) rectTransform = GetComponent<RectTransform>();
}

void FollowCursor::OnPointerDown(PointerEventData&) {
    isDragging = true;
    onStartedDragging.Invoke();
}

void FollowCursor::OnPointerUp(PointerEventData&) {
    isDragging = false;
    onStoppedDragging.Invoke();
}

void FollowCursor::OnUpdate() {
    if (!isDragging || !rectTransform) return;
    RectTransform* parent = rectTransform->ParentRectTransform();
    if (!parent) return;
    const Vector3 mouse = Input::MousePosition();
    Vector2 local;
    // The tool's anchored position becomes the pointer's point in the parent, without the offset
    // of the press. If the conversion fails, the tool keeps its last place.
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, {mouse.x, mouse.y}, nullptr, local))
        rectTransform->SetAnchoredPosition(local);
}

void RandomizeSprite::SetRandomizeSprite() {
    // The draw below needs at least one sprite to index; the same sprite can come up twice
    // running.
    if (!image || sprites.empty()) return;
    image->SetSprite(sprites[static_cast<std::size_t>(Random::Range(0, static_cast<int>(sprites.size())))].Get());
}

} // namespace DishesMinigame
