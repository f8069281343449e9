/*
 * Fills one grid button from a character part. SetCharacterPartButton stores the part and its
 * callback, sets the icon, then dresses the skeleton and moves it so that the part's region is in
 * view. Both skeleton steps read the stored part, so it has to be set before they run, and a tap
 * later passes that same part to the callback.
 */
#include "ui/menus/character_part_button.h"

#include "actors/characters/character_part_data.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/skeleton/skin.h"
#include "engine/ui/image.h"

#include <string>

namespace Veltra::UI {

// The spans point into static arrays and so stay valid; a type without a case gets an empty span,
// which leaves the whole skeleton hidden.
std::span<const std::string_view> CharacterPartButton::SlotsShownFor(CharacterPartType type) {
    switch (type) {
    case CharacterPartType::Head: return HeadSlots;
    case CharacterPartType::Body: return BodySlots;
    case CharacterPartType::Legs: return LegsSlots;
    default: return {};
    }
}

void CharacterPartButton::SetCharacterPartButton(CharacterPartData* data,
                                                 std::function<void(CharacterPartData*)> callback) {
    // Cleared first so that a button filled a second time doesn't also call its earlier listener;
    // an empty callback leaves it with none.
    _buttonCallback.Clear();
    if (callback) _buttonCallback.Add(std::move(callback));
    _partData = data;
    if (Engine::Image* picture = icon.Get()) {
        Engine::Sprite* sprite = data ? data->icon.Get() : nullptr;
        picture->SetSprite(sprite);
        // Without a picture an image is a plain rectangle over the part.
        picture->SetEnabled(sprite != nullptr);
        if (sprite) picture->SetNativeSize();
    }
    SetupSkeletonGraphic();
    PositionSkeletonGraphic();
}

void CharacterPartButton::OnClicked() { _buttonCallback.Invoke(_partData.Get()); }

void CharacterPartButton::SetupSkeletonGraphic() {
    const CharacterPartData* part = _partData.Get();
    Engine::SkeletonGraphic* graphic = characterSkeleton.Get();
    if (!part || !graphic) return;
    graphic->Initialize();
    Engine::Skeleton* skeleton = graphic->GetSkeleton();
    if (!skeleton) return;
    // Stays empty when the part names no skin or the name isn't found; just the first of the
    // part's skins is used.
    Engine::Skin skin("new-skin");
    if (!part->skins.empty()) {
        if (const Engine::Skin* found = skeleton->Data().FindSkin(part->skins.front()))
            skin.AddSkin(*found);
        else
            Engine::Debug::LogWarning("[CharacterPartButton] failed to find skin " + part->skins.front() +
                                      " in skeleton " + skeleton->Data().Name());
    }
    skeleton->SetSkin(skin);
    // Comes before the alpha changes, because the setup pose also resets slot colors and would
    // bring hidden slots back.
    skeleton->SetToSetupPose();
    for (Engine::Slot& slot : skeleton->Slots()) slot.SetAlpha(0);
    for (std::string_view name : SlotsShownFor(part->partType))
        if (Engine::Slot* slot = skeleton->FindSlot(name)) slot->SetAlpha(1);
}

void CharacterPartButton::PositionSkeletonGraphic() {
    const CharacterPartData* part = _partData.Get();
    Engine::SkeletonGraphic* graphic = characterSkeleton.Get();
    if (!part || !graphic) return;
    float y = 0;
    float scale = 1;
    // The offset is in the parent's units and isn't scaled: for Head, a point 800 above the
    // skeleton's origin lands at -400 + 0.5 * 800 = 0, the parent's origin.
    switch (part->partType) {
    case CharacterPartType::Head: y = -400, scale = 0.5f; break;
    case CharacterPartType::Body: y = -254, scale = 0.75f; break;
    case CharacterPartType::Legs: y = -77, scale = 0.65f; break;
    default: return;
    }
    Engine::Transform* transform = graphic->GetTransform();
    transform->SetLocalPosition({0, y, 0});
    transform->SetLocalScale({scale, scale, 1});
}

} // namespace Veltra::UI
