#pragma once

#include "core/patterns/singleton_resource.h"
#include "engine/async/routine.h"
#include "flow/loading/loading_command.h"

#include <memory>
#include <string>

namespace Veltra::Loading {
class LoadingController;
}

template <>
struct Veltra::Patterns::ResourcePathAttribute<Veltra::Loading::LoadingController> {
    static constexpr const char* Path = "LoadingController";
};

namespace Veltra::Loading {

// Runs one loading command at a time, keeping a loading flag the rest of the game reads.
class LoadingController : public Patterns::SingletonResource<LoadingController> {
public:
    std::string _blankScene;
    // While set, the end of a load waits; whoever sets it clears it.
    bool additionalSceneLoadingBlocker = false;

    bool IsLoading() const { return _isLoading; }
    const std::shared_ptr<LoadingCommand>& CurrentCommand() const { return _currentCommand; }
    void Load(std::shared_ptr<LoadingCommand> cmd);

private:
    static Engine::Routine LoadRoutine(Engine::Weak<LoadingController> self, std::shared_ptr<LoadingCommand> cmd);

    bool _isLoading = false;
    std::shared_ptr<LoadingCommand> _currentCommand;
};

} // namespace Veltra::Loading
