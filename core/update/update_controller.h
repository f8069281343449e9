#pragma once

#include "core/patterns/singleton_resource.h"
#include "core/update/i_manual_update.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace Veltra::Update {
class UpdateController;
}

template <>
struct Veltra::Patterns::ResourcePathAttribute<Veltra::Update::UpdateController> {
    static constexpr const char* Path = "UpdateController";
};

namespace Veltra::Update {

// The error AddUpdate raises for a batch index out of range.
class ArgumentOutOfRangeError : public std::out_of_range {
public:
    ArgumentOutOfRangeError(const std::string& message, std::string paramName)
        : std::out_of_range(message), _paramName(std::move(paramName)) {}
    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

// Ticks its "always" members every frame and one batch of members per frame, in turn.
class UpdateController : public Patterns::SingletonResource<UpdateController> {
public:
    void Initialize(int batchBucketCount);
    bool Inititalized() const { return _initialized; }
    int BatchCount() const { return _batchCount; }

    // Throws ArgumentOutOfRangeError for a Batched index outside [0, BatchCount).
    void AddUpdate(IManualUpdate* update, UpdateType updateType, int batch);
    void RemoveUpdate(IManualUpdate* update);

protected:
    void OnUpdate() override;

private:
    // Members in the order they joined; removal during a tick leaves a hole that the tick skips.
    struct Member {
        IManualUpdate* update = nullptr;
        // Components are also held weakly: one destroyed without removing itself is skipped.
        Engine::Weak<Engine::Object> object;
        bool isObject = false;
        IManualUpdate* Live() const { return !isObject || object ? update : nullptr; }
    };
    struct UpdateSet {
        std::vector<Member> members;
        bool holes = false;
        bool Add(IManualUpdate* update);
        void Remove(IManualUpdate* update);
        void Compact();
    };
    bool Tick(UpdateSet& set);

    bool _initialized = false;
    int _batchCount = 2;
    std::vector<UpdateSet> _batchUpdates;
    UpdateSet _defaultUpdates;
    int _currentBatch = 0;
    int _tickDepth = 0;
};

// Registers an authored component that implements IManualUpdate without code.
class BatchUpdateRegistration : public Engine::Component {
public:
    Engine::Weak<Engine::Component> targetComponent;
    UpdateType updateType = UpdateType::Always;
    int batchIndex = 0;

protected:
    void OnStart() override;
    void OnDestroy() override;
};

} // namespace Veltra::Update
