#include "actors/presentation/draggable_actor_shadow_component.h"

namespace Veltra {

void DraggableActorShadowComponent::ManageShadow() {}

} // namespace Veltra
