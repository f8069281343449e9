#pragma once

#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "flow/sound/sound_manager.h"
#include "minigames/dishes/dish_parts.h"

#include <vector>

namespace Engine {
class RectTransform;
}

namespace Veltra {
class SoundSet;
}

namespace DishesMinigame {

class DirtSpot;

// One dish: it slides in, some of its spots already clean, sparkles once all are clean and
// then raises onDishCleaned; one scrubbing loop plays while any spot is rubbed.
class DirtyDish : public Engine::Component {
public:
    // Set in the editor.
    std::vector<Engine::Weak<DirtSpot>> dirtSpots;
    Engine::Weak<Engine::RectTransform> rectTrans;
    float perChanceASpotIsHidden = 30; // percent
    int maxHiddenSpots = 3;            // 0: no limit
    Engine::Weak<DirtSparkle> dishSparkle;
    Engine::Weak<Veltra::SoundSet> cleaningSound;
    bool shouldBeRandomlyRotated = true;

    Engine::CallbackList<> onDishCleaned, onDishShowCalled, onDishShown, onDishHidden;
    Engine::Weak<Engine::RectTransform> startPos;
    std::vector<DirtSpot*> spotsBeingCleaned;
    Veltra::SoundHandle cleaningAudioSource;

    void Initialize(const std::vector<Engine::Weak<Cleaner>>& cleaners);
    void ShowDish(Engine::RectTransform* startPosition, float showTime);
    void HideDish(Engine::RectTransform* endPosition, float hideTime);
    void HideDishImmediate(Engine::RectTransform* hidePos);
    void DishShown();
    void DishHidden();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    enum class Slide { None, In, Out };
    void CheckAllClean();
    void SpotBeingCleaned(DirtSpot* spot);
    void SpotStoppedBeingCleaned(DirtSpot* spot);

    Slide _slide = Slide::None;
    float _slideTime = 0, _slideElapsed = 0, _fromY = 0, _toY = 0;
    // The sparkle of this showing: started once, raises onDishCleaned after its duration.
    bool _sparkled = false;
    float _sparkleLeft = -1;
    std::vector<std::uint64_t> _spotTokens;
};

} // namespace DishesMinigame
