#pragma once

#include "engine/core/component.h"
#include "engine/math/vector2.h"

#include <optional>
#include <string>
#include <vector>

namespace Veltra {

// The authored poses an item may take inside a crate, so that packed produce looks placed by
// hand: no two items of a crate share a pose.
class CrateStateSelector : public Engine::Component {
public:
    // One pose in the crate's local space.
    struct CrateState {
        double ZRotationDouble = 0; // degrees in [0, 360), one decimal
        double XPositionDouble = 0; // two decimals
        double YPositionDouble = 0;
        bool Flipped = false; // local scale x below 0

        CrateState() = default;
        // The pose `transform` has now; values rounded half to even.
        explicit CrateState(const Engine::Transform* transform);

        float ZRotationFloat() const { return static_cast<float>(ZRotationDouble); }
        Engine::Vector2 PositionFloat() const {
            return {static_cast<float>(XPositionDouble), static_cast<float>(YPositionDouble)};
        }
        // "(x, y) (z rotation)", each in its shortest form: "(0.25, -0.1) (350.5)".
        std::string ToString() const;
        // Angles less than 1 degree apart around the circle, equal positions, equal flips.
        friend bool operator==(const CrateState& a, const CrateState& b);
    };

    std::vector<CrateState> CrateStates;

    // The first authored pose equal to `child`'s pose now.
    std::optional<CrateState> GetExistingState(const Engine::Transform* child) const;
    // A random authored pose that no child of `parent` has now.
    std::optional<CrateState> GetRandomState(const Engine::Transform* parent) const;
    // Whether `child` sits in one of the authored poses now.
    bool AlreadyContainsTransform(const Engine::Transform* child) const { return GetExistingState(child).has_value(); }
};

} // namespace Veltra
