#pragma once

#include "actors/mixer/char_mixer.h"
#include "engine/assets/game_event.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"

#include <string>

namespace Engine {
class SkeletonGraphic;
}

namespace Veltra {

class MixMatchManager;

// One piece of the menu: shows its skin on a UI skeleton and puts it on when clicked.
class MixAndMatchButton : public Engine::Component {
public:
    Engine::Weak<MixMatchManager> skinsSystem;
    std::string itemSkin;
    CharMixer::ItemType itemType = CharMixer::ItemType::accessories;
    Engine::Weak<Engine::SkeletonGraphic> skeleton;
    // Shown while the button's piece is worn.
    Engine::Weak<Engine::GameObject> outline;
    Engine::Weak<Engine::VoidGameEvent> _itemSwitch;
    Engine::Weak<Engine::GameObject> menuObject;

    // Bound to the button's click.
    void SendItemInfo();
    // Shows `itemSkin` on the button's skeleton.
    void InitializeButton();

protected:
    void OnCreate() override;

private:
    Engine::Vector3 _startScale{1, 1, 1};
};

// A category tab: raises `onClick` with `index` when clicked.
class MenuSkinTypeSelectionButtons : public Engine::Component {
public:
    Engine::Weak<Engine::IntGameEvent> onClick;
    int index = 0;

    void clicked();
};

} // namespace Veltra
