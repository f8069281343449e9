/*
 * Layers named skins from the skeleton's data into one skin and puts it on a UI skeleton. The base
 * look is kept apart, so that a change of one piece rebuilds only the combined skin from it. The
 * piece names are the pending choice and `activeSkins` the confirmed one: ReturnToOldSkin copies
 * it back, OptimizeSkin overwrites it after repacking the worn skin. The repacked texture and
 * material are owned here and destroyed before the next repack or with the component.
 */
#include "actors/mixer/char_mixer.h"

#include "actors/mixer/mix_match_manager.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/skeleton/skin_repack.h"

namespace Veltra {

namespace {

// An index outside the list gives a static empty string, so the returned reference stays valid: -1
// yields an empty name, which AddNamed skips.
const std::string& Entry(const std::vector<std::string>& list, int index) {
    static const std::string none;
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : none;
}

} // namespace

const char* CharMixer::NameOf(ItemType type) {
    switch (type) {
    case ItemType::accessories: return "accessories";
    case ItemType::clothes: return "clothes";
    case ItemType::legs: return "legs";
    case ItemType::bag: return "bag";
    }
    return "";
}

void CharMixer::OnCreate() { EnsureGraphic(); }

void CharMixer::OnDestroy() { ReleaseRuntimeAssets(); }

Engine::SkeletonGraphic* CharMixer::EnsureGraphic() {
    // The lookup happens on demand, so the public methods do not depend on OnCreate having run.
    if (!_graphic) _graphic = GetComponent<Engine::SkeletonGraphic>();
    if (Engine::SkeletonGraphic* graphic = _graphic.Get()) {
        graphic->Initialize();
        return graphic;
    }
    return nullptr;
}

void CharMixer::AddNamed(Engine::Skin& into, const std::string& name) {
    // An empty name is "none": it finds nothing, and that is no fault.
    if (name.empty()) return;
    Engine::SkeletonGraphic* graphic = EnsureGraphic();
    Engine::Skeleton* skeleton = graphic ? graphic->GetSkeleton() : nullptr;
    const Engine::Skin* found = skeleton ? skeleton->Data().FindSkin(name) : nullptr;
    if (!found) {
        Engine::Debug::LogWarning("[CharMixer] no skin named '" + name + "' to add: left out");
        return;
    }
    into.AddSkin(*found);
}

// Starts from a new skin, so parts chosen earlier do not linger. The skeleton is not touched: a
// changed hair, eye or nose index shows only after the next UpdateCombinedSkin.
void CharMixer::UpdateCharacterSkin() {
    _baseCharacterSkin = Engine::Skin("character-base");
    AddNamed(_baseCharacterSkin, baseSkin);
    AddNamed(_baseCharacterSkin, Entry(noseSkins, activeNoseIndex));
    AddNamed(_baseCharacterSkin, eyelidsSkin);
    AddNamed(_baseCharacterSkin, Entry(eyesSkins, activeEyesIndex));
    AddNamed(_baseCharacterSkin, Entry(hairSkins, activeHairIndex));
    _hasBaseSkin = true;
}

void CharMixer::UpdateCombinedSkin() {
    Engine::SkeletonGraphic* graphic = EnsureGraphic();
    Engine::Skeleton* skeleton = graphic ? graphic->GetSkeleton() : nullptr;
    if (!skeleton) {
        Engine::Debug::LogWarning("[CharMixer] no skeleton to dress on " + GetGameObject()->GetName());
        return;
    }
    // A mixer without this flag gets its base look from setActiveSkinData or a direct
    // UpdateCharacterSkin; pieces equipped before that are worn without one.
    if (!_hasBaseSkin && _buildsBaseWhenMissing) UpdateCharacterSkin();
    characterSkin = Engine::Skin("character-combined");
    if (_hasBaseSkin) characterSkin.AddSkin(_baseCharacterSkin);
    AddNamed(characterSkin, clothesSkin);
    AddNamed(characterSkin, pantsSkin);
    if (!bagSkin.empty()) AddNamed(characterSkin, bagSkin);
    if (!hatSkin.empty()) AddNamed(characterSkin, hatSkin);
    skeleton->SetSkin(characterSkin);
    // Resets the pose so that the slots take their attachments from the new skin instead of
    // keeping those of the previous one.
    skeleton->SetToSetupPose();
}

// An empty name takes the piece off. `activeSkins` is left alone, so a hat, clothes or trousers
// can still be cancelled; the bag has no confirmed entry to return to.
void CharMixer::Equip(const std::string& itemSkin, ItemType itemType) {
    switch (itemType) {
    case ItemType::accessories: hatSkin = itemSkin; break;
    case ItemType::clothes: clothesSkin = itemSkin; break;
    case ItemType::legs: pantsSkin = itemSkin; break;
    case ItemType::bag: bagSkin = itemSkin; break;
    }
    UpdateCombinedSkin();
}

// The order matters: the combined skin copies the base look, so the base is built first, and the
// names are recorded as confirmed last. The bag stays as it was. An empty list leaves the base
// look and any bag.
void CharMixer::setActiveSkinData(const std::vector<std::string>& skins) {
    hatSkin = Entry(skins, 0);
    clothesSkin = Entry(skins, 1);
    pantsSkin = Entry(skins, 2);
    UpdateCharacterSkin();
    UpdateCombinedSkin();
    InitliazeMixer();
}

void CharMixer::InitliazeMixer() { activeSkins = {hatSkin, clothesSkin, pantsSkin}; }

void CharMixer::ReleaseRuntimeAssets() {
    // Sprites are matched by their texture, so this has to happen while the atlas still exists.
    // Sprites that lie on another texture were not cut from this atlas and are spared.
    Engine::Texture2D* atlas = runtimeAtlas.Get();
    // The regions of the old atlas go with it.
    if (atlas)
        for (const auto& [key, attachment] : characterSkin.Attachments())
            if (Engine::Sprite* sprite = attachment.sprite.Get(); sprite && sprite->GetTexture() == atlas)
                Engine::Object::Destroy(sprite);
    if (Engine::Material* material = runtimeMaterial.Get()) Engine::Object::Destroy(material);
    if (atlas) Engine::Object::Destroy(atlas);
    runtimeMaterial = nullptr;
    runtimeAtlas = nullptr;
}

void CharMixer::OptimizeSkin() {
    Engine::SkeletonGraphic* graphic = EnsureGraphic();
    Engine::Skeleton* skeleton = graphic ? graphic->GetSkeleton() : nullptr;
    if (!skeleton || !skeleton->GetSkin()) {
        Engine::Debug::LogWarning("[CharMixer] no dressed skeleton to repack on " + GetGameObject()->GetName());
        return;
    }
    // Taken as a copy because the skeleton is given another skin further down.
    const Engine::Skin current = *skeleton->GetSkin();
    ReleaseRuntimeAssets();
    Engine::SkinRepack::Settings settings;
    settings.maxAtlasSize = 1024;
    settings.padding = 2;
    settings.format = Engine::TextureFormat::RGBA32;
    settings.mipmaps = false;
    settings.useOriginalNonrenderables = true;
    settings.clearCache = false;
    Engine::Material* material = nullptr;
    Engine::Texture2D* atlas = nullptr;
    Engine::Skin repacked = Engine::SkinRepack::Repack(current, "Repacked skin", graphic->GetMaterial(), material, atlas, settings);
    // Weak references do not free what they name: ReleaseRuntimeAssets has to destroy both
    // objects.
    runtimeMaterial = material;
    runtimeAtlas = atlas;
    characterSkin.Clear();
    characterSkin = std::move(repacked);
    skeleton->SetSkin(characterSkin);
    skeleton->SetToSetupPose();
    // The reset to the setup pose drops the animated one, so the animation state is applied again
    // at once; otherwise the setup pose could show until the next animation update.
    if (Engine::AnimationState* state = graphic->GetAnimationState()) state->Apply(*skeleton);
    Engine::SkinRepack::ClearCache();
    Engine::Resources::UnloadUnusedAssets();
    // Recorded before saving and whether or not the save succeeds, so a later cancel returns to
    // this look even when nothing was stored.
    activeSkins = {hatSkin, clothesSkin, pantsSkin};
    if (_savesAfterRepack) SaveSkinData();
}

void CharMixer::SaveSkinData() const {
    if (!WriteCostume(_id, hatSkin, clothesSkin, pantsSkin))
        Engine::Debug::LogWarning("[CharMixer] the costume was not saved: no character id or no active slot");
}

// With no confirmed entries the size checks keep the current names, and the skeleton is merely
// dressed again.
void CharMixer::ReturnToOldSkin() {
    if (activeSkins.size() > 0) hatSkin = activeSkins[0];
    if (activeSkins.size() > 1) clothesSkin = activeSkins[1];
    if (activeSkins.size() > 2) pantsSkin = activeSkins[2];
    UpdateCombinedSkin();
}

// An empty string means that nothing is worn in the category, while none means that the category
// has no answer here.
std::optional<std::string> CharMixer::UpdateHighLightSkin(ItemType type) const {
    Engine::Debug::Log("got yo highlight update");
    switch (type) {
    case ItemType::accessories: return hatSkin;
    case ItemType::clothes: return clothesSkin;
    case ItemType::legs: return pantsSkin;
    default: return std::nullopt;
    }
}

} // namespace Veltra
