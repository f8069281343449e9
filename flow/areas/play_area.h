#pragma once

#include "flow/areas/base_area.h"

namespace Veltra {

// The area of every scene in which the child plays.
class PlayArea : public BaseArea {
public:
    // Released 2D actors in this area may fall onto the surface below.
    bool _actorsCanFall = true;

    bool ActorsCanFall() const { return _actorsCanFall; }

    // Reports progress 1 and resolves.
    Engine::Promise<void> InitializeArea(Loading::LoadingCommand* command) override;
    // Resolve at once: nothing of the area is kept yet.
    Engine::Promise<void> LoadFromSaveSlot(SaveSlot* saveSlot) override;
    Engine::Promise<void> SaveToSaveSlot(SaveSlot* saveSlot) override;
};

} // namespace Veltra
