#include "flow/areas/base_area.h"

#include "engine/core/runtime.h"

namespace Veltra {

namespace {
struct LastArea final : Engine::RuntimeService {
    Engine::AssetReference scene;
};
} // namespace

Engine::AssetReference BaseArea::LastAreaScene() {
    const LastArea* last = Engine::Runtime::TryService<LastArea>();
    return last ? last->scene : Engine::AssetReference();
}

void BaseArea::OnDestroy() {
    Engine::Runtime::Service<LastArea>().scene = RootScene();
    Area::OnDestroy();
}

} // namespace Veltra
