#pragma once

namespace Veltra::Tags {

class TagContainer;

// Everything that owns a live tag container: actors, templates, controllers, interactions,
// abilities and their effects.
class ITagContainerStorage {
public:
    virtual ~ITagContainerStorage() = default;
    virtual TagContainer* GetTagContainer() = 0;
};

} // namespace Veltra::Tags
