/*
 * Lets a controller tick objects, either every frame or in batches.
 */
#pragma once

namespace Veltra::Update {

class IManualUpdate {
public:
    virtual ~IManualUpdate() = default;
    virtual void ManualUpdate() = 0;
};

enum class UpdateType { Always = 0, Batched = 1 };

} // namespace Veltra::Update
