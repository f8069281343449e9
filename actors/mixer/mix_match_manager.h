#pragma once

#include "actors/mixer/char_mixer.h"
#include "engine/core/component.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Veltra {

class MixMatchMenuManager;
class SkinPieceHolder;
class StorageChunk;

// The costume screen: ties the mixer, the three piece holders and the menu of pieces together.
class MixMatchManager : public Engine::Component {
public:
    static constexpr const char* MemoryChunk = "character_maker_memory";
    static constexpr const char* LastSelectedCharacterKey = "last_selected_character";
    static constexpr const char* IsCostumeKey = "isCostume";
    static constexpr const char* HeadSkinKey = "head_skin_Memory";
    static constexpr const char* BodySkinKey = "body_skin_Memory";
    static constexpr const char* PantsSkinKey = "pants_skin_Memory";

    Engine::Weak<CharMixer> currentChar;
    // 0 hat, 1 clothes, 2 trousers.
    std::array<Engine::Weak<SkinPieceHolder>, 3> skinsPieces;
    Engine::Weak<MixMatchMenuManager> menu;
    Engine::Weak<SkinPieceHolder> activeSkinPiece;

    void Equip(const std::string& skinURL, CharMixer::ItemType activeMenu);
    void SetActiveSkinPiece();
    // Confirm (bound to the screen's button).
    void SetFinalSkin();
    // Cancel (bound to the screen's button).
    void ReloadOriginal();
    void LoadActiveSkin();
    // The three skin keys of a chunk: hat, clothes, trousers.
    static std::vector<std::string> LoadSkinInfo(const StorageChunk& chunk);
    void SaveSkinInfo();

    // Whether the set-up has run (at the first frame).
    bool IsSetUp() const { return _setUp; }

protected:
    void OnStart() override;

private:
    void GetReferences();
    void Initialize();

    bool _setUp = false;
};

// Writes "isCostume" and the three skin keys into "actor:" + id; returns false (logged by the
// caller's class) when there is no id or no active slot.
bool WriteCostume(const std::string& id, const std::string& hat, const std::string& clothes, const std::string& pants);

} // namespace Veltra
