/*
 * Each enable starts a routine that waits one frame and then sets a uniform scale on the listed
 * objects, computed from the screen's current aspect and each object's recorded x scale.
 */
#include "abilities/props/ratio_scaler.h"

#include "engine/core/transform.h"
#include "engine/render/screen.h"

using namespace Engine;

namespace Veltra::Abilities {

void RatioScaler::OnEnable() { StartRoutine(this, ScaleNextFrame(this)); }

float RatioScaler::ScaleFor(float aspect) const {
    // Equal ratios would divide by zero below. With the defaults, an aspect of 1.2 gives f 0.5 and
    // a scale of 0.85.
    if (endRatio == startRatio) return startScale;
    const float f = (aspect - startRatio) / (endRatio - startRatio);
    return endScale * f + startScale * (1 - f);
}

Routine RatioScaler::ScaleNextFrame(Weak<RatioScaler> self) {
    co_await NextFrame();
    if (self) self->Scale();
}

void RatioScaler::Scale() {
    // Recorded once, because a later enable would read sizes that are already scaled and compound
    // them. A missing object still adds an entry, which keeps the two lists' indices matched.
    if (!_recorded) {
        initialScales.clear();
        for (const Weak<Transform>& object : ObjectsToScale) initialScales.push_back(object ? object->LocalScale().x : 1.0f);
        _recorded = true;
    }
    const int height = Screen::Height();
    if (height <= 0) return;
    const float s = ScaleFor(static_cast<float>(Screen::Width()) / static_cast<float>(height));
    for (std::size_t i = 0; i < ObjectsToScale.size() && i < initialScales.size(); ++i) {
        const float scale = s * initialScales[i];
        if (Transform* object = ObjectsToScale[i].Get()) object->SetLocalScale({scale, scale, scale});
    }
}

} // namespace Veltra::Abilities
