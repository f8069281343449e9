/*
 * Dresses a wheel item as one character in the state the active save slot has for it, and fades
 * it. SetFromCharacterData reads the character's record, builds one skin from its saved parts,
 * starts the idle animation and passes the saved head accessory to WearHeldHead. That call comes
 * last, so its change to the hair slot lands on the new skin and pose. Without a save slot the
 * character is still shown, with no saved parts and with its hair visible.
 */
#include "ui/wheels/driver_menu_character_item.h"

#include "actors/accessories/accessory_collection.h"
#include "actors/characters/character_data.h"
#include "actors/characters/character_data_library.h"
#include "actors/characters/character_skin.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/skeleton/skin.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "flow/save/save_manager.h"
#include "flow/save/save_slot.h"
#include "flow/save/storage_value.h"

#include <memory>
#include <string>

namespace Veltra::UI {

namespace {

// A text of the record, "" when it is missing or of another kind; nothing is stored.
std::string SavedText(const StorageChunk& chunk, const std::string& key) {
    return chunk.GetPropertyType(key) == StorageChunk::PropertyType::String ? chunk.GetString(key) : std::string();
}

// Null when there is no save manager, active slot or storage, which the caller treats as a
// character with nothing saved.
std::shared_ptr<StorageChunk> RecordOf(const CharacterData& character) {
    SaveManager* saves = SaveManager::Instance();
    SaveSlot* slot = saves ? saves->ActiveSlot() : nullptr;
    if (!slot || !slot->Storage()) return nullptr;
    return slot->Storage()->GetChunk("actor:" + character.id.Value());
}

// A missing skeleton, or one without a "hair" slot, is passed over silently.
void SetHairAlpha(Engine::Skeleton* skeleton, float alpha) {
    if (Engine::Slot* hair = skeleton ? skeleton->FindSlot("hair") : nullptr) hair->SetAlpha(alpha);
}

} // namespace

void DriverMenuCharacterItem::SetAlpha(float alpha) {
    // Stored before the Fade check, so CurrentAlpha answers correctly even for an item without a
    // fade image.
    _currentAlpha = alpha;
    Engine::Image* fade = Fade.Get();
    if (!fade) return;
    Engine::Color color = fade->GetColor();
    // The image covers the character, so it grows more opaque as the item fades: an alpha of 0.25
    // gives the cover 0.75, and an alpha of 1 makes it invisible.
    color.a = 1 - alpha;
    fade->SetColor(color);
    // Repeated on each call, since SetFromCharacterData also sends the hat follower to the last
    // place.
    fade->GetTransform()->SetAsLastSibling();
}

void DriverMenuCharacterItem::SetFromCharacterData(CharacterData* character) {
    Engine::GameObject* object = GetGameObject();
    object->SetActive(true);
    _representedData = character;
    if (!character) return;
    object->SetName(character->GetName());
    const std::shared_ptr<StorageChunk> record = RecordOf(*character);
    if (!record) Engine::Debug::LogWarning("[DriverMenuCharacterItem] no active save slot to read " + character->id.Value());

    Engine::SkeletonGraphic* graphic = Skeleton.Get();
    if (graphic) graphic->Initialize();
    Engine::Skeleton* skeleton = graphic ? graphic->GetSkeleton() : nullptr;
    if (skeleton) {
        std::vector<CharacterPartData*> parts;
        const CharacterDataLibrary* library = _characterLibrary.Get();
        // A count of 3 reads active_part_0 to active_part_2. Without a record the count is 0 and
        // the list of parts stays empty.
        const int count = record ? ReadCount(*record, "active_part_count") : 0;
        for (int i = 0; i < count; ++i) {
            const std::string name = SavedText(*record, "active_part_" + std::to_string(i));
            CharacterPartData* part = library ? library->FindPartData(name) : nullptr;
            // An unknown name, or a missing library, costs only this part: the others are still
            // worn.
            if (!part) {
                Engine::Debug::LogWarning("[DriverMenuCharacterItem] failed to find character part data " + name);
                continue;
            }
            parts.push_back(part);
        }
        Engine::Skin skin("character-base");
        AddCharacterSkins(skeleton->Data(), *character, parts, skin, "DriverMenuCharacterItem");
        skeleton->SetSkin(skin);
        // The pose is reset after the skin change and before the looping idle starts, so a reused
        // item does not carry over its earlier pose.
        skeleton->SetToSetupPose();
        if (Engine::AnimationState* state = graphic->GetAnimationState()) state->SetAnimation(0, "idle stance", true);
    }
    if (Engine::Transform* follower = _hatFollower.Get()) follower->SetAsLastSibling();
    WearHeldHead(record ? SavedText(*record, "held_head") : std::string());
}

void DriverMenuCharacterItem::WearHeldHead(const std::string& heldHead) {
    Engine::SkeletonGraphic* graphic = Skeleton.Get();
    Engine::Skeleton* skeleton = graphic ? graphic->GetSkeleton() : nullptr;
    const AccessoryTemplate* accessory = nullptr;
    // An empty name skips the search, so it cannot match an accessory whose own id is empty.
    if (const AccessoryCollection* accessories = heldHead.empty() ? nullptr : _accessories.Get())
        for (const AccessoryTemplate* candidate : accessories->Items())
            if (candidate->uniqueId.Value() == heldHead) {
                accessory = candidate;
                break;
            }
    Engine::Image* hat = _hatVisual.Get();
    // An unknown accessory shows like none: a pooled item must not keep another character's hat.
    if (!accessory) {
        if (hat) hat->GetGameObject()->SetActive(false);
        SetHairAlpha(skeleton, 1);
        return;
    }
    if (hat) {
        Engine::Sprite* sprite = accessory->previewSprite.Get();
        hat->SetSprite(sprite);
        // Follows SetSprite, because the native size is taken from the sprite just assigned. The
        // preview scale is then applied on top.
        hat->SetNativeSize();
        hat->GetGameObject()->SetActive(true);
        hat->GetTransform()->SetLocalScale({accessory->previewScale, accessory->previewScale, accessory->previewScale});
        if (Engine::RectTransform* rect = hat->GetGameObject()->GetComponent<Engine::RectTransform>()) {
            // The sprite's pivot is divided by its size to give the fraction the rect expects: a
            // pivot of (50, 25) in a 200 by 100 sprite becomes (0.25, 0.25). A missing or
            // zero-sized sprite keeps the old pivot, which avoids a division by zero.
            if (sprite && sprite->GetRect().width > 0 && sprite->GetRect().height > 0)
                rect->SetPivot({sprite->Pivot().x / sprite->GetRect().width, sprite->Pivot().y / sprite->GetRect().height});
            rect->SetAnchoredPosition({0, 0});
        }
    }
    SetHairAlpha(skeleton, 0);
}

} // namespace Veltra::UI
