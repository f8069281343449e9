#pragma once

// The character creator, layer "make_character_menu" of the character-maker area: the area's
// character stands on a UI anchor, three tabs (Head, Body, Legs) list the unlocked parts of
// their type as buttons, and a tap on one puts it on the character at once, saves the
// character into its "actor:" chunk of the active slot and plays the open tab's sound.
//
// Which character it edits is the id stored at `lastSelectedCharacterKey` (the characters
// menu's remembered selection), else the library's first custom character not made yet.
// Activation holds the loading screen up for half a second while the character is dressed;
// the hold ends on every way out (an activation error, the layer hidden or gone).

#include "engine/assets/value_reference.h"
#include "engine/async/routine.h"
#include "engine/math/color.h"
#include "ui/layers/layered_ui.h"

#include <string>
#include <vector>

namespace Engine {
class GridLayoutGroup;
class ObjectTemplate;
class RectTransform;
} // namespace Engine

namespace Studio::Brackwell::Hoistel::Data {
class HoistelConfig;
}

namespace Veltra {
class AreaCollection;
class CharacterDataLibrary;
class CharacterPartData;
class MainCamera;
class MainCameraCollection;
class MakeCharacterArea;
class SoundSet;
enum class CharacterPartType : std::int32_t;
} // namespace Veltra

namespace Veltra::UI {

class CharacterPartTypeButton;

class MakeCharacterMenuUI : public LayeredUI {
public:
    static constexpr const char* ID = "make_character_menu";
    // Seconds of game time the loading screen stays up after activation.
    static constexpr float LoadingHoldSeconds = 0.5f;

    // Set in the editor.
    Engine::Weak<Studio::Brackwell::Hoistel::Data::HoistelConfig> dragConfig;
    // Dotted storage path holding the id of the character to edit.
    Engine::StringReference lastSelectedCharacterKey;
    Engine::Weak<Engine::GridLayoutGroup> contentGrid;
    // A root carrying a CharacterPartButton.
    Engine::Weak<Engine::ObjectTemplate> partButtonTemplate;
    Engine::Weak<CharacterPartTypeButton> headButton;
    Engine::Weak<CharacterPartTypeButton> bodyButton;
    Engine::Weak<CharacterPartTypeButton> legsButton;
    // No operation reads these: the tabs switch icons instead.
    Engine::Color defaultPartTypeButtonColor = Engine::Color::White();
    Engine::Color selectedPartTypeButtonColor = Engine::Color::White();
    // Where the character stands, on a screen-space canvas.
    Engine::Weak<Engine::RectTransform> characterRoot;
    Engine::Weak<CharacterDataLibrary> characterLibrary;
    Engine::Weak<AreaCollection> areas;
    Engine::Weak<MainCameraCollection> mainCameras;
    Engine::Weak<SoundSet> headPartSFX;
    Engine::Weak<SoundSet> bodyPartSFX;
    Engine::Weak<SoundSet> legsPartSFX;

    std::string LayerID() const override { return ID; }
    void Activate(LayeredUIController* parent) override;

    // The tabs.
    void OnHeadClicked();
    void OnBodyClicked();
    void OnLegsClicked();
    // Given to every part button; nothing without the area.
    void OnPartClicked(CharacterPartData* partData);
    // The back button's wiring does the leaving.
    void OnBack() {}

    // None until an activation found it.
    MakeCharacterArea* Area() const { return _area.Get(); }
    CharacterPartType CurrentPartType() const { return _currentPartType; }
    // The parts the grid lists, in grid order.
    const std::vector<Engine::Weak<CharacterPartData>>& Parts() const { return _parts; }
    // Whether this screen holds the loading screen up now.
    bool HoldsLoadingScreen() const { return _holdsLoadingBlocker; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void SelectPartType(CharacterPartType type);
    void RebuildGrid();
    void HoldLoadingScreen();
    void ReleaseLoadingScreen();
    static Engine::Routine ReleaseAfterHold(Engine::Weak<MakeCharacterMenuUI> self);
    static Engine::Routine SaveCharacter(Engine::Weak<MakeCharacterMenuUI> self);

    Engine::Weak<MakeCharacterArea> _area;
    Engine::Weak<MainCamera> _mainCamera;
    CharacterPartType _currentPartType{};
    std::vector<Engine::Weak<CharacterPartData>> _parts;
    bool _holdsLoadingBlocker = false;
    Engine::RoutineHandle _hold;
};

} // namespace Veltra::UI
