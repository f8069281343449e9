#pragma once

// Scales background objects for the screen's aspect ratio (width / height), a frame after it is
// enabled: `startScale` at `startRatio`, `endScale` at `endRatio`, linear between them and
// extrapolated beyond. Each object keeps its own authored scale as the base, recorded once.

#include "engine/async/routine.h"
#include "engine/core/component.h"

#include <vector>

namespace Veltra::Abilities {

class RatioScaler : public Engine::Component {
public:
    // Set in the editor.
    std::vector<Engine::Weak<Engine::Transform>> ObjectsToScale;
    float startRatio = 2;
    float startScale = 1;
    float endRatio = 0.4f;
    float endScale = 0.7f;

    // The local x scales of ObjectsToScale, recorded at the first scaling.
    std::vector<float> initialScales;

    // The factor for a screen of `aspect` (width / height).
    float ScaleFor(float aspect) const;

protected:
    void OnEnable() override;

private:
    static Engine::Routine ScaleNextFrame(Engine::Weak<RatioScaler> self);
    void Scale();

    bool _recorded = false;
};

} // namespace Veltra::Abilities
