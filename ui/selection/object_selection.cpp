#include "ui/selection/object_selection.h"

namespace Veltra {

Engine::Routine ObjectSelection::Initialize(SaveSlot* /*slot*/, Area* /*area*/) { co_return; }

Engine::Routine ObjectSelection::SaveRoutine(SaveSlot* /*slot*/, Area* /*area*/) { co_return; }

} // namespace Veltra
