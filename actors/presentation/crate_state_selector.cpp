/*
 * Reduces a crate's local transform to a rounded pose and compares such poses, to find which
 * listed state a child is in or to pick a random listed state that no child occupies. Rounding in
 * the constructor and the tolerance in operator== work together to absorb small float differences.
 */
#include "actors/presentation/crate_state_selector.h"

#include "engine/assets/random.h"
#include "engine/core/format.h"
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

namespace Veltra {

namespace {

// Ties go to the even neighbour, as banker's rounding does.
double RoundHalfEven(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    const double floor = std::floor(scaled);
    const double rest = scaled - floor;
    double rounded = floor;
    // 0.125 at two decimals scales to 12.5 and stays at 12, giving 0.12, while 0.375 scales to
    // 37.5 and goes up to 0.38. The test is against 0 because fmod gives -1 for a negative odd
    // floor.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(floor, 2.0) != 0.0)) rounded = floor + 1;
    return rounded / scale;
}

double Wrap360(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0) wrapped += 360.0;
    return wrapped;
}

} // namespace

CrateStateSelector::CrateState::CrateState(const Engine::Transform* transform) {
    if (!transform) return;
    ZRotationDouble = RoundHalfEven(Wrap360(transform->LocalEulerAngles().z), 1);
    // Rounding can bring the wrapped angle back up to a full turn: 359.97 becomes 360.0 and then
    // 0.
    if (ZRotationDouble >= 360.0) ZRotationDouble -= 360.0;
    const Engine::Vector3 position = transform->LocalPosition();
    XPositionDouble = RoundHalfEven(position.x, 2);
    YPositionDouble = RoundHalfEven(position.y, 2);
    Flipped = transform->LocalScale().x < 0;
}

std::string CrateStateSelector::CrateState::ToString() const {
    return Engine::format("({}, {}) ({})", XPositionDouble, YPositionDouble, ZRotationDouble);
}

bool operator==(const CrateStateSelector::CrateState& a, const CrateStateSelector::CrateState& b) {
    // The angle is compared the short way round: 359.5 and 0.2 differ by -359.3, which becomes 0.7
    // and counts as equal. Positions must match exactly, so a listed state with more than two
    // decimals cannot match a transform.
    double apart = std::fmod(b.ZRotationDouble - a.ZRotationDouble, 360.0);
    if (apart > 180.0) apart -= 360.0;
    if (apart < -180.0) apart += 360.0;
    return std::abs(apart) < 1.0 && a.XPositionDouble == b.XPositionDouble && a.YPositionDouble == b.YPositionDouble &&
           a.Flipped == b.Flipped;
}

std::optional<CrateStateSelector::CrateState> CrateStateSelector::GetExistingState(const Engine::Transform* child) const {
    const CrateState pose(child);
    for (const CrateState& state : CrateStates)
        if (state == pose) return state;
    return std::nullopt;
}

std::optional<CrateStateSelector::CrateState> CrateStateSelector::GetRandomState(const Engine::Transform* parent) const {
    std::vector<CrateState> used;
    if (parent)
        for (int i = 0; i < parent->ChildCount(); ++i) used.emplace_back(parent->GetChild(i));
    std::vector<CrateState> candidates = CrateStates;
    while (!candidates.empty()) {
        const int index = Engine::Random::Range(0, static_cast<int>(candidates.size()));
        const CrateState picked = candidates[static_cast<std::size_t>(index)];
        // Each draw leaves the copied list, so the loop ends after at most one try per listed
        // state and returns nothing when all are taken.
        candidates.erase(candidates.begin() + index);
        if (std::none_of(used.begin(), used.end(), [&picked](const CrateState& u) { return u == picked; })) return picked;
    }
    return std::nullopt;
}

} // namespace Veltra
