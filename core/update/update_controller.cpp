/*
 * Spreads ManualUpdate calls over frames: the default set runs in every OnUpdate, followed by one
 * batch set, whose index then moves on. Sets may change while they are being ticked, so removal
 * only blanks an entry and compaction waits until no tick is running. BatchUpdateRegistration
 * feeds the controller from a component's start and destruction.
 */
#include "core/update/update_controller.h"

#include <algorithm>

namespace Veltra::Update {

// Returns false for a live duplicate, so adding a member twice to a set still ticks it once.
bool UpdateController::UpdateSet::Add(IManualUpdate* update) {
    for (Member& m : members) {
        if (m.update != update) continue;
        if (m.Live()) return false;
        // Destroyed without leaving: the new one was made where it lay, and is another member.
        m.update = nullptr;
        holes = true;
    }
    Member member;
    member.update = update;
    // Only engine objects get a weak handle. Any other implementer counts as live until removed,
    // so it must call RemoveUpdate before it is destroyed.
    if (auto* object = dynamic_cast<Engine::Object*>(update)) {
        member.object = object;
        member.isObject = true;
    }
    members.push_back(member);
    return true;
}

void UpdateController::UpdateSet::Remove(IManualUpdate* update) {
    for (Member& m : members)
        if (m.update == update) {
            m.update = nullptr;
            holes = true;
        }
}

void UpdateController::UpdateSet::Compact() {
    if (!holes) return;
    std::erase_if(members, [](const Member& m) { return m.update == nullptr; });
    holes = false;
}

void UpdateController::Initialize(int batchBucketCount) {
    if (_initialized) return;
    // Counts below 2, negative ones included, give a single batch that runs every frame.
    _batchCount = batchBucketCount >= 2 ? batchBucketCount : 1;
    _batchUpdates.assign(static_cast<std::size_t>(_batchCount), UpdateSet{});
    _initialized = true;
}

void UpdateController::AddUpdate(IManualUpdate* update, UpdateType updateType, int batch) {
    if (!update) return;
    if (updateType == UpdateType::Always) {
        _defaultUpdates.Add(update);
        return;
    }
    if (batch < 0) throw ArgumentOutOfRangeError("Argument must be >= 0", "batch");
    // Checked before initialization: with the default count of 2, batch 2 throws while batch 1
    // only logs the error below.
    if (batch >= _batchCount) throw ArgumentOutOfRangeError("Argument must be < batchCount", "batch");
    if (!_initialized) {
        Engine::Debug::LogError("[UpdateController] batched updates need Initialize first");
        return;
    }
    _batchUpdates[static_cast<std::size_t>(batch)].Add(update);
}

void UpdateController::RemoveUpdate(IManualUpdate* update) {
    _defaultUpdates.Remove(update);
    for (auto& set : _batchUpdates) set.Remove(update);
    // During a tick, erasing would shift entries under Tick's index and fixed count, so the guard
    // in OnUpdate compacts later.
    if (_tickDepth == 0) {
        _defaultUpdates.Compact();
        for (auto& set : _batchUpdates) set.Compact();
    }
}

bool UpdateController::Tick(UpdateSet& set) {
    // Members added during the tick wait for the next one.
    const std::size_t count = set.members.size();
    for (std::size_t i = 0; i < count; ++i) {
        Member& m = set.members[i];
        if (IManualUpdate* member = m.Live()) {
            // The call may add members and reallocate the vector, leaving m dangling, so m must
            // not be used after it.
            member->ManualUpdate();
        } else if (m.update) {
            m.update = nullptr; // destroyed without leaving
            set.holes = true;
        }
    }
    return true;
}

void UpdateController::OnUpdate() {
    // The destructor also runs when a member throws; otherwise the depth would stay above 0 and
    // holes would never be compacted.
    struct Depth {
        int& depth;
        UpdateController& owner;
        ~Depth() {
            if (--depth == 0) {
                owner._defaultUpdates.Compact();
                for (auto& set : owner._batchUpdates) set.Compact();
            }
        }
    } guard{++_tickDepth, *this};
    // A member that throws ends this tick before the batch advances; the engine logs it.
    Tick(_defaultUpdates);
    // Before Initialize there are no batch sets, and this check skips them.
    if (_currentBatch >= 0 && _currentBatch < static_cast<int>(_batchUpdates.size()))
        Tick(_batchUpdates[static_cast<std::size_t>(_currentBatch)]);
    // With three batches the index runs 0, 1, 2, 0, so each batch is ticked every third frame.
    _currentBatch = _currentBatch + 1 >= _batchCount ? 0 : _currentBatch + 1;
}

void BatchUpdateRegistration::OnStart() {
    auto* target = dynamic_cast<IManualUpdate*>(targetComponent.Get());
    if (!target) return;
    if (auto* controller = UpdateController::Instance()) controller->AddUpdate(target, updateType, batchIndex);
}

void BatchUpdateRegistration::OnDestroy() {
    // A target destroyed earlier gives null here; Tick then drops its entry when it finds it no
    // longer live.
    auto* target = dynamic_cast<IManualUpdate*>(targetComponent.Get());
    if (!target || !UpdateController::Exists()) return;
    if (auto* controller = UpdateController::Instance()) controller->RemoveUpdate(target);
}

} // namespace Veltra::Update
