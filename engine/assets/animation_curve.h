/*
 * Declares a curve as a list of keys sorted by time, which the constructor and AddKey keep in
 * order so that Evaluate can search it.
 */
#pragma once

#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    // Slope, in value per second, on the side of the previous key; `outTangent` is the one towards
    // the next. An infinite one makes that segment hold its first key's value.
    float inTangent = 0;
    float outTangent = 0;
};

// A curve through keys, cubic between them; clamped outside the first and last key.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    float Evaluate(float time) const;
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    const std::vector<Keyframe>& Keys() const { return _keys; }
    int Length() const { return static_cast<int>(_keys.size()); }

private:
    std::vector<Keyframe> _keys;
};

} // namespace Engine
