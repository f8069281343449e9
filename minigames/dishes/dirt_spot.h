#pragma once

#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"
#include "minigames/dishes/dish_parts.h"

#include <functional>
#include <vector>

namespace Engine {
class GameObject;
class Image;
} // namespace Engine

namespace Veltra {
class SoundSet;
}

namespace DishesMinigame {

// A patch of dirt that its own kind of tool cleans by rubbing: resting the tool on it does
// nothing. Clean once `curScrubTime` reaches the drawn `scrubTime`.
class DirtSpot : public Engine::Component {
public:
    // Set in the editor.
    CleanerTypes requiredCleanerType = CleanerTypes::Sponge;
    float minScrubTime = 0.5f, maxScrubTime = 2.5f; // seconds of rubbing, both ends possible
    Engine::Weak<Engine::Image> image;
    float minTransparency = 0; // opacity just before clean
    Engine::Weak<Veltra::SoundSet> cleanedSound;
    Engine::Weak<DirtSparkle> sparkle, Spongesoap, SteelWoolsoap;

    float scrubTime = 0, curScrubTime = 0;
    Engine::CallbackList<> onSpotCleaned;
    bool isBeingCleaned = false;
    // The tool that cleans it.
    Engine::Weak<Engine::GameObject> cleaner;
    Engine::Vector3 lastCleanerPos;
    // Rubbing started or goes on; rubbing stopped.
    std::function<void(DirtSpot*)> onDirtSpotBeingCleaned, onDirtSpotStoppedBeingCleaned;

    bool isCleaned() const { return scrubTime <= curScrubTime; }
    // Draws the rubbing time. With no tool of the required kind among `spotCleaners` the spot
    // could never be cleaned: it is logged and starts clean, without raising onSpotCleaned.
    void Initialize(const std::vector<Engine::Weak<Cleaner>>& spotCleaners);
    void Clean();

    void OnTriggerEnter2D(Engine::Collider2D* other) override;
    void OnTriggerExit2D(Engine::Collider2D* other) override;

protected:
    void OnDisable() override;
    void OnUpdate() override;

private:
    void SetOpacity(float alpha);
    void BeingCleaned();
    void StoppedBeingCleaned();
};

} // namespace DishesMinigame
