#pragma once

// The overlap reactions of a vehicle's attachment: only while it is mounted on a vehicle.

#include "abilities/character_abilities/change_state_abilities.h"
#include "abilities/character_abilities/notify_state_overlap_2d_ability.h"
#include "abilities/character_abilities/vehicle_attachment_ability.h"

namespace Veltra {

// The name is spelled so where it is authored.
class VehicleAttachementNotifyStateOverlap2DAbility : public VehicleAttachmentAbility<NotifyStateOverlap2DAbility> {};

namespace Abilities {

class VehicleAttachmentChangeStateOverlap2DAbility : public VehicleAttachmentAbility<ChangeStateOverlap2DAbility> {};

} // namespace Abilities

} // namespace Veltra
