#pragma once

namespace Engine {
class ObjectTemplate;
}

namespace Farmyard::Content {

// The inventory popup's template: one entry per kind the farm counts into the inventory (its
// picture and count), each making an actor of its kind when tapped; a close button.
Engine::ObjectTemplate* InventoryPopup();

// The scene's reward sparkle: a burst of stars that the inventory popup and the achievement
// rewards play where a thing appears.
void BuildRewardParticles();

} // namespace Farmyard::Content
