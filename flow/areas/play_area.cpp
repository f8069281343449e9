#include "flow/areas/play_area.h"

namespace Veltra {

namespace {
Engine::Promise<void> Done() {
    Engine::Promise<void> done;
    done.ReportProgress(1);
    done.Resolve();
    return done;
}
} // namespace

Engine::Promise<void> PlayArea::InitializeArea(Loading::LoadingCommand* /*command*/) { return Done(); }

Engine::Promise<void> PlayArea::LoadFromSaveSlot(SaveSlot* /*saveSlot*/) { return Done(); }

Engine::Promise<void> PlayArea::SaveToSaveSlot(SaveSlot* /*saveSlot*/) { return Done(); }

} // namespace Veltra
