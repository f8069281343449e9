#pragma once

#include "engine/core/component.h"

namespace Veltra {
class Base2DActor;
}

namespace Engine {
class ParticleSystem;
}

namespace Farmyard::Content {

// The farm's animations as skeleton text, keyed by the bone, slot and attachment names of the
// villager and cow skeletons; each goes after its skeleton's bones, slots and skins.
const char* VillagerAnimationText();
const char* CowAnimationText();

// Paints the dust puff's picture; once, with the other farm pictures.
void RegisterFarmAnimationAssets();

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

} // namespace Farmyard::Content
