/*
 * Loads through the linked LoadArea when the key goes down, provided that LoadArea still exists.
 */
#include "content/leave_on_key.h"

#include "engine/input/input.h"
#include "flow/areas/load_area.h"

namespace Farmyard::Content {

void LeaveOnKey::OnUpdate() {
    if (Engine::Input::GetKeyDown(key))
        if (Veltra::LoadArea* loadArea = leave.Get()) loadArea->Load();
}

} // namespace Farmyard::Content
