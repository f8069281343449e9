#pragma once

#include "ui/wheels/wheeled_ui_rect_transform_item.h"

#include <vector>

namespace Engine {
class Image;
class SkeletonGraphic;
class Transform;
} // namespace Engine

namespace Veltra {
class AccessoryCollection;
class CharacterData;
class CharacterDataLibrary;
} // namespace Veltra

namespace Veltra::UI {

// One character on the driver wheel: its skeleton dressed with its saved parts, in its idle
// pose, wearing the accessory it holds on its head. The active save slot's record
// "actor:" + id is read (and made, empty, when missing).
class DriverMenuCharacterItem : public WheeledUIRectTransformItem {
public:
    // Set in the editor.
    Engine::Weak<Engine::SkeletonGraphic> Skeleton;
    // In front of the character; its alpha is the inverse of the item's.
    Engine::Weak<Engine::Image> Fade;
    Engine::Weak<Engine::Image> _hatVisual;
    // Drawn in front of its siblings.
    Engine::Weak<Engine::Transform> _hatFollower;
    Engine::Weak<CharacterDataLibrary> _characterLibrary;
    Engine::Weak<AccessoryCollection> _accessories;

    CharacterData* RepresentedData() const { return _representedData.Get(); }

    float CurrentAlpha() const override { return _currentAlpha; }
    void SetAlpha(float alpha) override;
    // Fully re-dresses the item: a pooled item shows nothing of the character it showed before.
    void SetFromCharacterData(CharacterData* character);

private:
    // Shows the hat of a known accessory in place of the hair; anything else shows the hair.
    void WearHeldHead(const std::string& heldHead);

    Engine::Weak<CharacterData> _representedData;
    float _currentAlpha = 1;
};

} // namespace Veltra::UI
