/*
 * Passes on clicks in the costume menu: a piece button equips its skin through the manager, a
 * category tab raises its index.
 */
#include "actors/mixer/mix_and_match_button.h"

#include "actors/mixer/mix_match_manager.h"
#include "engine/core/game_object.h"
#include "engine/skeleton/skeleton_graphic.h"

namespace Veltra {

void MixAndMatchButton::OnCreate() {
    _startScale = GetTransform()->LocalScale();
    if (!itemSkin.empty()) InitializeButton();
}

void MixAndMatchButton::InitializeButton() {
    _startScale = GetTransform()->LocalScale();
    Engine::SkeletonGraphic* graphic = skeleton.Get();
    if (!graphic) return;
    // The name has to be set before the forced initialization, which applies it to a skeleton that
    // a reused button has already built.
    graphic->initialSkinName = itemSkin;
    graphic->Initialize(true);
}

void MixAndMatchButton::SendItemInfo() {
    // Equipping comes first, so listeners of the event find the piece already worn.
    if (MixMatchManager* system = skinsSystem.Get()) system->Equip(itemSkin, itemType);
    if (Engine::VoidGameEvent* itemSwitch = _itemSwitch.Get()) itemSwitch->Raise(this);
}

void MenuSkinTypeSelectionButtons::clicked() {
    if (Engine::IntGameEvent* event = onClick.Get()) event->Raise(index, this);
}

} // namespace Veltra
