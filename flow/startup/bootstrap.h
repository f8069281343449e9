#pragma once

#include "engine/assets/addressables.h"
#include "engine/async/routine.h"
#include "engine/core/component.h"
#include "engine/skeleton/skeleton_data_asset.h"
#include "flow/loading/loading_command.h"

#include <memory>
#include <string>
#include <vector>

namespace Veltra {

// The hub scene's component: brings up the persistent services and hands the pending
// loading command to the loading controller.
class Bootstrap : public Engine::Component {
public:
    // Written by every change of area just before "BootstrapScene" loads; never cleared.
    static std::shared_ptr<Loading::LoadingCommand>& loadingCommand();
    static bool SingletonsLoaded();

    Engine::AssetReference inputSystemTemplate;
    Engine::AssetReference eventSystemTemplate;
    Engine::AssetReference achievementPool;
    std::string savemanagerLabel;
    std::string singletonLabel;
    std::string preloadAssetLabel;
    int updateBatchCount = 2;
    std::vector<Engine::Weak<Engine::SkeletonDataAsset>> SkeletonsToCache;

protected:
    void OnStart() override;

private:
    static Engine::Routine BootstrapRoutine(Engine::Weak<Bootstrap> self);
};

} // namespace Veltra
