#pragma once

// Planting by dragging a tool over fields: the first field the tool overlaps that is in its start
// state, and holds nothing yet, gets a new planted object, which drops into the field with the
// keyed effect "planted" and a marker showing "1". At most one planting per frame; it loops
// until it is cancelled.

#include "abilities/character_abilities/overlap_2d_base_ability.h"
#include "engine/assets/game_event.h"
#include "engine/math/vector3.h"

#include <vector>

namespace Engine {
class ObjectTemplate;
class Sprite;
} // namespace Engine

namespace Veltra {

class PlantAbility : public Overlap2DBaseAbility {
public:
    // Set in the editor.
    Engine::Weak<Engine::ObjectGameEvent> ThingPlantedEvent;
    Engine::StringReference _startStateID;
    // Templates of Base2DActor kinds; one is picked at random for each planting.
    std::vector<Engine::Weak<Engine::ObjectTemplate>> _plantedActorTemplates;
    bool _animatePlanting = true;
    Engine::StringReference _plantedEffectName{std::string("planted")};
    bool _showNotification = true;
    Engine::Vector3 _notificationOffset{0, 1, 0};
    Engine::Weak<Engine::Sprite> _plantNotificationSprite;
    Engine::Weak<Engine::ObjectTemplate> _notificationTemplate;

    // Uniformly one of `_plantedActorTemplates`; none when there are none.
    virtual Engine::ObjectTemplate* GetPlantedActorTemplate();

protected:
    Engine::Routine RunActionAbility(Engine::Weak<CharacterAbilityManager> parentManager,
                                     CharacterAbilityArgs args) override;

private:
    static Engine::Routine Plant(Engine::Weak<PlantAbility> self);
    // At most one planting per call.
    void PlantOverlapped();
    void PlantInto(Base2DActor* field);
};

} // namespace Veltra
