#pragma once

// Harvesting by a vehicle's attachment: only while it is mounted on a vehicle.

#include "abilities/character_abilities/harvest_ability.h"
#include "abilities/character_abilities/vehicle_attachment_ability.h"

namespace Veltra::Abilities {

class VehicleAttachmentHarvestAbility : public VehicleAttachmentAbility<HarvestAbility> {};

} // namespace Veltra::Abilities
