#pragma once

// What moves in the fishing game: the lure bobbing and shaking, the landed fish's flight,
// the line between rod and lure, and an element eased towards a target by the reel's progress.

#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace Engine {
class Canvas;
class RectTransform;
class Transform;
} // namespace Engine

namespace FishingMinigame {

class UILineRenderer;

// While on: y = rest y + bobbingHeight x sin(t x bobbingSpeed), t the game's time since start.
class BobbingMotion : public Engine::Component {
public:
    Engine::Weak<Engine::RectTransform> uiElement; // this object's rectangle when unset
    float bobbingHeight = 10, bobbingSpeed = 1;
    Engine::Vector2 originalPosition;
    bool isBobbing = false;

    void StartBobbing();
    void StopBobbing();

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

// While on: x = rest x + shakeDistance x sin(t x shakeSpeed).
class ShakeMotion : public Engine::Component {
public:
    Engine::Weak<Engine::RectTransform> uiElement;
    float shakeDistance = 10, shakeSpeed = 1;
    Engine::Vector2 originalPosition;
    bool isShaking = false;

    void StartShaking();
    void StopShaking();

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

// The landed fish flies from the start marker to the end marker in `duration` seconds.
class FishCelebration : public Engine::Component {
public:
    Engine::Weak<Engine::RectTransform> uiElement;
    Engine::Weak<Engine::Transform> startTransform, endTransform;
    float duration = 1;
    Engine::CallbackList<> onComplete;

    void MoveUIElement();
    bool IsMoving() const { return _moving; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Reset();

    bool _moving = false;
    float _elapsed = 0;
    Engine::Vector2 _from, _to;
};

// Keeps the line's two points on `start` and `end`, mapped through the main camera.
class FishingLine : public Engine::Component {
public:
    Engine::Weak<Engine::RectTransform> start, end;
    // Found at creation.
    Engine::Weak<UILineRenderer> uiLineRenderer;
    Engine::Weak<Engine::Canvas> canvas;

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

// Eases `uiElement` from where it was enabled towards `targetElement` by a share (0..1).
class UIMoveTowardsSmooth : public Engine::Component {
public:
    Engine::Weak<Engine::RectTransform> uiElement, targetElement;
    float moveSpeed = 5;
    Engine::Vector2 originalPosition, targetPosition; // world
    bool isMoving = false;

    void SetMovePercentage(float percentage);

protected:
    void OnEnable() override;
    void OnDisable() override { isMoving = false; }
    void OnUpdate() override;
};

} // namespace FishingMinigame
