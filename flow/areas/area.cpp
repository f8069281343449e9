#include "flow/areas/area.h"

namespace Veltra {

Engine::Promise<void> Area::InitializeArea(Loading::LoadingCommand* /*command*/) {
    Engine::Promise<void> done;
    done.ReportProgress(1);
    done.Resolve();
    return done;
}

} // namespace Veltra
