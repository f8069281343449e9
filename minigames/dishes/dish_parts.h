#pragma once

// The small parts of the dish-washing game: the tools and their dragging, the sparkles, and a
// picture drawn at random.

#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/ui/event_interfaces.h"

#include <vector>

namespace Engine {
class Image;
class RectTransform;
class Sprite;
} // namespace Engine

namespace DishesMinigame {

enum class CleanerTypes { Sponge = 0, SteelWool = 1 };

// On each tool.
class Cleaner : public Engine::Component {
public:
    CleanerTypes cleanerType = CleanerTypes::Sponge;
    CleanerTypes CleanerType() const { return cleanerType; }
};

// Children that pop up and shrink away one after another for `totalDuration` seconds.
class DirtSparkle : public Engine::Component {
public:
    float tweenTime = 0.75f;          // seconds to grow, and again to shrink
    float delayBetweenTweens = 0.5f;  // seconds between two children starting
    float maxTweenScale = 1;
    float totalDuration = 3;          // seconds
    // One flag per child, sized at creation: the child is popping.
    std::vector<bool> tweeningChildren;
    // Editor aid: restarts the sparkle each frame it is set.
    bool testSparkle = false;

    float SparkleDuration() const { return totalDuration; }
    bool IsSparkling() const { return _running; }
    // Nothing while already sparkling.
    void StartSparkling();
    // Every child back to zero size.
    void StopSparkling();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    struct Pop {
        int child = -1;
        float elapsed = 0;
        float fromScale = 0;
    };
    void StartPop();

    bool _running = false;
    float _elapsed = 0, _nextPop = 0;
    std::vector<Pop> _pops;
};

// A tool the child drags: it follows the pointer from press to release.
class FollowCursor : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    Engine::Weak<Engine::RectTransform> rectTransform; // this object's when unset
    bool isDragging = false;
    Engine::CallbackList<> onStartedDragging, onStoppedDragging;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

class RandomizeSprite : public Engine::Component {
public:
    Engine::Weak<Engine::Image> image;
    std::vector<Engine::Weak<Engine::Sprite>> sprites;

    void SetRandomizeSprite();
};

} // namespace DishesMinigame
