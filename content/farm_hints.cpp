/*
 * Hangs a one-time pulse on the chick found among the area's children, so the farm's chick has to
 * be built before this runs.
 */
#include "content/farm_hints.h"

#include "actors/base_2d_actor.h"
#include "actors/drag/hoistel.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "flow/areas/play_area.h"
#include "ui/effects/one_time_hints.h"

namespace Farmyard::Content {

using namespace Engine;

void BuildFarmHints(Veltra::PlayArea* area) {
    Transform* chick = area->GetTransform()->Find("Chick");
    auto* actor = chick ? chick->GetGameObject()->GetComponent<Veltra::Base2DActor>() : nullptr;
    // No chick, or one without a draggable part, means no hint, as there would be nothing to grab.
    if (!actor || !actor->Draggable()) return;
    // Not part of the farm's saved things: only the preference remembers the hint.
    auto* hint = GameObject::Create("ChickHint", area->GetTransform())->AddComponent<Veltra::UI::PulseUntilGrabbed>();
    hint->UniquePrefKey = kChickHintKey;
    hint->Hoistels.emplace_back(actor->Draggable());
}

} // namespace Farmyard::Content
