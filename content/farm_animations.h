#pragma once

#include "engine/core/component.h"

#include <cstdint>
#include <string>

namespace Veltra {
class Base2DActor;
class Draggable2DAnimal;
class Draggable2DCharacter;
} // namespace Veltra

namespace Engine {
class ParticleSystem;
class SkeletonAnimation;
}

namespace Farmyard::Content {

// The farm's animations as skeleton text, keyed by the bone, slot and attachment names of the
// villager and cow skeletons; each goes after its skeleton's bones, slots and skins.
const char* VillagerAnimationText();
const char* CowAnimationText();

// Loads the dust puff's picture (content/art/effects/dust) and makes the occasional
// animations the characters and animals share; after the art.
void RegisterFarmAnimationAssets();

// A villager's occasional animations (a wave, a look around) on a track of their own, and a
// cow's idle set (grazing, mooing now and then) and sitting set (its ride pose on what it is
// put on). They wait while the actor is carried or sits in a tray.
void GiveOccasionalAnimations(Veltra::Draggable2DCharacter* character);
void GiveAnimalAnimations(Veltra::Draggable2DAnimal* animal);

// Puffs a little dust where its actor lands on the ground (not on another actor). An animal
// also squashes ("land") and goes back to its idle loop.
class LandingDust : public Engine::Component {
public:
    Engine::Weak<Veltra::Base2DActor> actor;
    Engine::Weak<Engine::ParticleSystem> dust;

    // A dust system under the actor, and the component wired to its landings.
    static LandingDust* AddTo(Veltra::Base2DActor* actor);

protected:
    void OnDestroy() override;

private:
    void Landed();

    std::uint64_t _token = 0;
};

// Plays a one-shot reaction on a track of its own above the character code's (idle 0, drag 1)
// when the actor's drag component is touched, then fades the track out.
class TouchReaction : public Engine::Component {
public:
    static constexpr int kTrack = 2;
    static constexpr float kFadeOut = 0.15f;

    Engine::Weak<Engine::SkeletonAnimation> skeleton;
    std::string animationName;

    // Wired to the actor's drag component; none without one.
    static TouchReaction* AddTo(Veltra::Base2DActor* actor, Engine::SkeletonAnimation* skeleton, std::string animationName);

protected:
    void OnDestroy() override;

private:
    void Touched();

    Engine::Weak<Veltra::Base2DActor> _actor;
    std::uint64_t _token = 0;
};

} // namespace Farmyard::Content
