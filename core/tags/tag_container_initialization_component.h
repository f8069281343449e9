#pragma once

#include "core/tags/tag.h"
#include "engine/core/component.h"

#include <vector>

namespace Veltra::Tags {

// Adds its tags to the container of the ITagContainerStorage on its own object, at the moment
// chosen; with OnEnable, again at every enable (tags already there are skipped).
class TagContainerInitializationComponent : public Engine::Component {
public:
    enum class InitializationMethod { OnCreate = 0, OnStart = 1, OnEnable = 2 };

    std::vector<Engine::Weak<Tag>> tags;
    InitializationMethod initializationMethod = InitializationMethod::OnCreate;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    void AddTags();
};

} // namespace Veltra::Tags
