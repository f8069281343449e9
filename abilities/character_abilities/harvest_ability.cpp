/*
 * Harvests the plants its owner overlaps, frame after frame, until the ability is cancelled or
 * destroyed. The routine checks the game mode once and then calls HarvestOverlapped each frame,
 * which shows a marker for each plant with crops, books the crops in the game mode's inventory
 * stats, destroys them and clears the plant's list.
 */
#include "abilities/character_abilities/harvest_ability.h"

#include "actors/presentation/harvest_notification.h"
#include "actors/draggable_2d_object.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "flow/game_modes/base_game_mode.h"
#include "items/farming/planted_2d_object.h"

#include <string>

namespace Veltra {

namespace internal {

HarvestNotification* ShowHarvestMarker(Engine::ObjectTemplate* markerTemplate, Engine::Vector3 at, Engine::Transform* parent,
                                Engine::Sprite* sprite, const std::string& count) {
    Engine::GameObject* made = Engine::Instantiate(markerTemplate, at, Engine::Quaternion::Identity(), parent);
    HarvestNotification* marker = made ? made->GetComponent<HarvestNotification>() : nullptr;
    // A template without a HarvestNotification is of no use as a marker, so the object just made
    // is destroyed and not left in the scene.
    if (!marker) {
        if (made) Engine::Object::Destroy(made);
        return nullptr;
    }
    // With no sprite given, the one in the template stays.
    if (Engine::SpriteRenderer* renderer = marker->SpriteRenderer(); renderer && sprite) renderer->SetSprite(sprite);
    if (Engine::Text* text = marker->CountText()) text->SetText(count);
    return marker;
}

} // namespace internal

// Harvest

Engine::Routine HarvestAbility::RunActionAbility(Engine::Weak<CharacterAbilityManager>, CharacterAbilityArgs) {
    return Harvest(this);
}

bool HarvestAbility::GameModeCounts() {
    GameMode* mode = GameMode::CurrentGameMode();
    if (!mode) {
        Engine::Debug::LogError("[HarvestAbility] failed to find current game mode!");
        return false;
    }
    if (!dynamic_cast<BaseGameMode*>(mode)) {
        Engine::Debug::LogError("[HarvestAbility] current game mode must derive from BaseGameMode");
        return false;
    }
    return true;
}

Engine::Routine HarvestAbility::Harvest(Engine::Weak<HarvestAbility> self) {
    // Tested once per run, so a missing or unsuitable game mode logs one error and not one per
    // frame.
    if (GameModeCounts()) {
        // The ability may be destroyed while the routine waits, so the weak reference is tested
        // before each pass.
        while (self) {
            self->HarvestOverlapped();
            co_await Engine::NextFrame();
        }
        co_return;
    }
    // Nothing more to do, yet it runs until it is cancelled like any other harvest.
    while (self) co_await Engine::NextFrame();
}

void HarvestAbility::HarvestOverlapped() {
    // Read again each frame because the mode can change after the check at the start; without a
    // suitable one the pass is skipped silently.
    auto* mode = dynamic_cast<BaseGameMode*>(GameMode::CurrentGameMode());
    if (!mode) return;
    for (const Engine::Weak<Base2DActor>& actor : GetOverlappedActors()) {
        auto* planted = dynamic_cast<Planted2DObject*>(actor.Get());
        // Plants without crops are skipped before the marker is made, so no marker ever reads "0".
        if (!planted || planted->IsDestroyed() || planted->SpawnedCropCount() <= 0) continue;
        HarvestNotification* marker =
            internal::ShowHarvestMarker(_notificationTemplate.Get(), planted->GetTransform()->Position(), planted->GetTransform()->Parent(),
                       nullptr, std::to_string(planted->SpawnedCropCount()));
        // The stat goes up once per crop, so three crops with one id add three increments under a
        // single marker reading "3". The marker takes each crop's sprite in turn and ends up
        // showing the last one set.
        for (int index = 0; index < planted->SpawnedCropCount(); ++index) {
            Base2DActor* crop = planted->GetSpawnedActor(index);
            if (!crop) continue;
            if (auto* counted = dynamic_cast<Draggable2DObject*>(crop); counted && counted->IsInventoryIDValid()) {
                const std::string id = counted->InventoryID().value_or(std::string());
                Engine::Debug::Log("Incrementing inventory ID " + id);
                mode->IncrementInventoryStat(id);
                Engine::Sprite* sprite = counted->InventoryItemSprite();
                if (!sprite) {
                    Engine::Debug::LogWarning("[HarvestAbility] spawned crop inventory sprite not set");
                } else if (Engine::SpriteRenderer* renderer = marker ? marker->SpriteRenderer() : nullptr) {
                    renderer->SetSprite(sprite);
                }
            }
            // Crops without a valid inventory ID are removed too, though they add to no stat.
            Engine::Object::Destroy(crop->GetGameObject());
        }
        // Must come after the loop, which reads crops from this list by index. A plant that still
        // reported crops would be harvested again on the next frame.
        planted->ClearSpawnedActors();
    }
}

} // namespace Veltra
