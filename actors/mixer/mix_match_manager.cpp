/*
 * Keeps the mixer, the three piece holders and the save in step. At start it collects the holders,
 * shows the one for the menu's category, dresses them and loads the stored costume. Clicks arrive
 * through Equip as a preview, which SetFinalSkin confirms and ReloadOriginal takes back.
 * LoadActiveSkin also gives the mixer the character id that names the chunk to save into, so it
 * has to run before a save.
 */
#include "actors/mixer/mix_match_manager.h"

#include "actors/mixer/mix_match_menu_manager.h"
#include "actors/mixer/skin_piece_holder.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "flow/save/save_manager.h"
#include "flow/save/save_slot.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"

namespace Veltra {

namespace {

// Null when the manager, the active slot or its storage is missing, so callers need a single test.
StorageContainer* ActiveStorage() {
    SaveManager* saveManager = SaveManager::Instance();
    SaveSlot* slot = saveManager ? saveManager->ActiveSlot() : nullptr;
    return slot ? slot->Storage() : nullptr;
}

} // namespace

bool WriteCostume(const std::string& id, const std::string& hat, const std::string& clothes, const std::string& pants) {
    // An empty id would name the chunk "actor:", which no character owns.
    if (id.empty()) return false;
    StorageContainer* storage = ActiveStorage();
    if (!storage) return false;
    const std::shared_ptr<StorageChunk> chunk = storage->GetChunk("actor:" + id);
    chunk->SetString(MixMatchManager::HeadSkinKey, hat);
    chunk->SetString(MixMatchManager::BodySkinKey, clothes);
    chunk->SetString(MixMatchManager::PantsSkinKey, pants);
    // Set even when all three names are empty, so an undressed choice counts as a costume too.
    chunk->SetBool(MixMatchManager::IsCostumeKey, true);
    return true;
}

void MixMatchManager::OnStart() {
    GetReferences();
    SetActiveSkinPiece();
    Initialize();
    LoadActiveSkin();
    // Set last because the menu waits for it before reading the worn pieces for its highlight.
    _setUp = true;
}

void MixMatchManager::GetReferences() {
    // Emptied first, so a category without a holder stays null. If two holders share a category,
    // the one found later wins; the bag, with value 3, has no place here.
    skinsPieces = {};
    for (Engine::GameObject* object : Engine::GameObject::FindGameObjectsWithTag(SkinPieceHolder::Tag)) {
        auto* holder = object->GetComponent<SkinPieceHolder>();
        if (!holder) continue;
        const int index = static_cast<int>(holder->itemType);
        if (index >= 0 && index < 3) skinsPieces[static_cast<std::size_t>(index)] = holder;
    }
}

void MixMatchManager::SetActiveSkinPiece() {
    for (const auto& holder : skinsPieces)
        if (holder) holder->GetGameObject()->SetActive(false);
    const MixMatchMenuManager* shown = menu.Get();
    // Without a menu the index is -1 and every holder stays hidden.
    const int index = shown ? static_cast<int>(shown->activeMenu) : -1;
    if (index < 0 || index >= 3) return;
    activeSkinPiece = skinsPieces[static_cast<std::size_t>(index)];
    if (activeSkinPiece) activeSkinPiece->GetGameObject()->SetActive(true);
}

void MixMatchManager::Initialize() {
    CharMixer* mixer = currentChar.Get();
    if (!mixer) {
        Engine::Debug::LogWarning("[MixMatchManager] no character mixer on " + GetGameObject()->GetName());
        return;
    }
    // Listed in the order of `skinsPieces`, so one index pairs a name with its holder.
    const std::string pieces[3] = {mixer->hatSkin, mixer->clothesSkin, mixer->pantsSkin};
    for (std::size_t i = 0; i < skinsPieces.size(); ++i)
        if (SkinPieceHolder* holder = skinsPieces[i].Get()) holder->InitilazieHolder(pieces[i]);
}

void MixMatchManager::LoadActiveSkin() {
    CharMixer* mixer = currentChar.Get();
    if (!mixer) return;
    StorageContainer* storage = ActiveStorage();
    if (!storage) {
        Engine::Debug::LogWarning("[MixMatchManager] no active save slot: the costume starts undressed");
        // The empty list clears all three names; the mixer still builds and shows its base look.
        mixer->setActiveSkinData({});
        return;
    }
    const std::shared_ptr<StorageChunk> memory = storage->GetChunk(MemoryChunk);
    // Both the id and the skin names are read from the memory chunk, whereas SaveSkinInfo writes
    // to the chunk of the character with that id.
    mixer->SetID(memory->GetString(LastSelectedCharacterKey));
    mixer->setActiveSkinData(LoadSkinInfo(*memory));
}

std::vector<std::string> MixMatchManager::LoadSkinInfo(const StorageChunk& chunk) {
    return {chunk.GetString(HeadSkinKey), chunk.GetString(BodySkinKey), chunk.GetString(PantsSkinKey)};
}

// The mixer picks the category from `activeMenu`, the holder is whichever one is shown. The two
// agree as long as the button belongs to the category on display.
void MixMatchManager::Equip(const std::string& skinURL, CharMixer::ItemType activeMenu) {
    if (CharMixer* mixer = currentChar.Get()) mixer->Equip(skinURL, activeMenu);
    if (SkinPieceHolder* holder = activeSkinPiece.Get()) holder->UpdateCombinedSkin(skinURL);
}

// Moves the point a cancel returns to, in the holders here and in the mixer through OptimizeSkin.
// SaveSkinInfo stores the names even for a mixer that saves nothing after its repack.
void MixMatchManager::SetFinalSkin() {
    for (const auto& holder : skinsPieces)
        if (holder) holder->oldSkin = holder->activeSkin;
    SaveSkinInfo();
    if (CharMixer* mixer = currentChar.Get()) mixer->OptimizeSkin();
}

void MixMatchManager::SaveSkinInfo() {
    CharMixer* mixer = currentChar.Get();
    if (!mixer) return;
    if (!WriteCostume(mixer->ID(), mixer->hatSkin, mixer->clothesSkin, mixer->pantsSkin)) {
        Engine::Debug::LogWarning("[MixMatchManager] the costume was not saved: no character id or no active slot");
        return;
    }
    Engine::Debug::LogWarning("load char of ID: " + mixer->ID());
    // The storage can be used without a test because WriteCostume has just succeeded with it.
    const std::shared_ptr<StorageChunk> chunk = ActiveStorage()->GetChunk("actor:" + mixer->ID());
    Engine::Debug::LogWarning(std::string("is costume after save: ") + (chunk->GetBool(IsCostumeKey) ? "True" : "False"));
}

// Holders and mixer each remember the confirmed names themselves, so both have to be turned back.
void MixMatchManager::ReloadOriginal() {
    for (const auto& holder : skinsPieces)
        if (holder) holder->UpdateCombinedSkin(holder->oldSkin);
    if (CharMixer* mixer = currentChar.Get()) mixer->ReturnToOldSkin();
}

} // namespace Veltra
