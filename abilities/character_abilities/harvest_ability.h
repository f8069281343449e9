#pragma once

// Harvesting by dragging a tool over fields: each ripe planted object the tool overlaps has its
// crops counted into the game mode's counted inventory, one per crop, and destroyed, with a
// floating marker showing the count. It loops once per frame until it is cancelled.

#include "abilities/character_abilities/overlap_2d_base_ability.h"
#include "engine/math/vector3.h"

#include <string>

namespace Engine {
class ObjectTemplate;
class Sprite;
} // namespace Engine

namespace Veltra {

class HarvestNotification;

namespace internal {
// A marker from `markerTemplate` at `at` under `parent` with `sprite` (none: the template's) and
// `count`; none when the template makes no HarvestNotification.
HarvestNotification* ShowHarvestMarker(Engine::ObjectTemplate* markerTemplate, Engine::Vector3 at,
                                       Engine::Transform* parent, Engine::Sprite* sprite, const std::string& count);
} // namespace internal

class HarvestAbility : public Overlap2DBaseAbility {
public:
    // Set in the editor: a template whose root carries a HarvestNotification.
    Engine::Weak<Engine::ObjectTemplate> _notificationTemplate;

    // Whether the current game mode is a base game mode, which harvests and produce count into;
    // logs why not. The produce ability asks the same.
    static bool GameModeCounts();

protected:
    Engine::Routine RunActionAbility(Engine::Weak<CharacterAbilityManager> parentManager,
                                     CharacterAbilityArgs args) override;

private:
    static Engine::Routine Harvest(Engine::Weak<HarvestAbility> self);
    void HarvestOverlapped();
};

} // namespace Veltra
