#pragma once

#include "actors/mixer/char_mixer.h"
#include "engine/async/routine.h"
#include "engine/core/component.h"

#include <vector>

namespace Engine {
class ObjectTemplate;
class SkeletonGraphic;
} // namespace Engine

namespace Veltra {

class MixAndMatchButton;
class MixMatchManager;

// The menu of pieces of one category: a button for every skin of the skeleton whose name
// contains the category's name, taken from a pool of hidden buttons before new ones are made.
class MixMatchMenuManager : public Engine::Component {
public:
    static constexpr const char* ReadyTag = "DDM";

    Engine::Weak<MixMatchManager> manager;
    Engine::Weak<Engine::ObjectTemplate> buttonTemplate;
    std::vector<Engine::Weak<MixAndMatchButton>> activeButtons;
    std::vector<Engine::Weak<MixAndMatchButton>> unActiveButtons;
    Engine::Weak<CharMixer> charMixer;
    Engine::Weak<Engine::SkeletonGraphic> charMixerSkeleton;
    CharMixer::ItemType activeMenu = CharMixer::ItemType::accessories;

    // Listener of the category buttons' integer event: 0, 1 or 2 chooses the category; any
    // value rebuilds the menu.
    void ShiftMenu(Engine::Object* sender, int index);
    void ResetMenu();
    void HighLightActiveSkinsButton();

    bool IsLoaded() const { return _loaded; }

protected:
    void OnStart() override;

private:
    static Engine::Routine WaitAndLoad(Engine::Weak<MixMatchMenuManager> self);
    void LoadMenu();

    bool _loaded = false;
};

} // namespace Veltra
