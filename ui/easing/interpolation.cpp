/*
 * Computes eased values between two ends, points on Bezier curves and the share of a distance
 * covered. The scalar curves define the shapes; the vector versions turn time into one factor and
 * apply it to all three axes, so a point stays on the line through both ends. Scalar Back, Elastic
 * and Bounce use time as given, while the other named curves clamp it to 0..1. Bezier uses
 * written-out formulas for up to five points and a weighted sum beyond that.
 */
#include "ui/easing/interpolation.h"

#include "engine/math/mathf.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace Veltra::UI {

using Engine::Vector3;

namespace {

float Clamp01(float x) { return std::min(std::max(x, 0.0f), 1.0f); }

// Gives 0 at k = 0 and 1 at k = 1, but passes the goal in between: k = 0.5 yields about 1.05. k
// must be within 0..1, because a negative base with the exponent 2.2 gives NaN; the callers clamp
// it.
float SpringFactor(float k) {
    return (1 + 1.2f * (1 - k)) *
           (k + std::pow(1 - k, 2.2f) * std::sin(Engine::Mathf::PI * k * (0.2f + 2.5f * k * k * k)));
}

// The factor isn't clamped, so that curves which overshoot can go beyond either end.
Vector3 Along(Vector3 from, Vector3 to, float factor) {
    return {from.x + (to.x - from.x) * factor, from.y + (to.y - from.y) * factor, from.z + (to.z - from.z) * factor};
}

Vector3 Weighted(Vector3 point, float weight) { return {point.x * weight, point.y * weight, point.z * weight}; }

Vector3 Sum(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// A power that small is taken as none, so that far control points add no noise.
float Power(float base, int exponent) {
    // A zero base with exponent 0 gives 1, which is what puts the curve exactly on its first point
    // at t = 0 and on its last at t = 1.
    const float value = std::pow(base, static_cast<float>(exponent));
    return std::abs(value) < 8 * Engine::Mathf::Epsilon ? 0.0f : value;
}

// Shared by the float and vector versions; the caller supplies the two-point formula and the zero
// value, which is also the result for an empty list.
template <typename T, typename Point>
T BezierOf(const std::vector<T>& points, float time, Point point, T zero) {
    const std::size_t n = points.size();
    switch (n) {
    case 0: return zero;
    case 1: return points[0];
    case 2: return point(points[0], points[1], time);
    case 3: return Interpolation::BezierPoint(points[0], points[1], points[2], time);
    case 4: return Interpolation::BezierPoint(points[0], points[1], points[2], points[3], time);
    case 5: return Interpolation::BezierPoint(points[0], points[1], points[2], points[3], points[4], time);
    default: break;
    }
    const float t = Clamp01(time);
    T sum = zero;
    const int count = static_cast<int>(n);
    for (int i = 0; i < count; ++i) {
        // The Bernstein weight of point i. BinomialCoefficient takes the number of points, not the
        // degree: for six points at t = 0.5, point 2 weighs 10 * 0.25 * 0.125 = 0.3125.
        const float weight =
            static_cast<float>(Interpolation::BinomialCoefficient(count, i)) * Power(t, i) * Power(1 - t, count - 1 - i);
        if constexpr (std::is_same_v<T, float>)
            sum += points[i] * weight;
        else
            sum = Sum(sum, Weighted(points[i], weight));
    }
    return sum;
}

} // namespace

// The casts to Curve choose the scalar overload of each name. A new enum value needs its entry
// here to be found.
const std::unordered_map<InterpelationType, Interpolation::Curve> Interpolation::Mode{
    {InterpelationType::Lerp, static_cast<Curve>(&Interpolation::Lerp)},
    {InterpelationType::SmoothStep, static_cast<Curve>(&Interpolation::SmoothStep)},
    {InterpelationType::Spring, static_cast<Curve>(&Interpolation::Spring)},
    {InterpelationType::Sine, static_cast<Curve>(&Interpolation::Sine)},
    {InterpelationType::Cubic, static_cast<Curve>(&Interpolation::Cubic)},
    {InterpelationType::Back, static_cast<Curve>(&Interpolation::Back)},
    {InterpelationType::Elastic, static_cast<Curve>(&Interpolation::Elastic)},
    {InterpelationType::Bounce, static_cast<Curve>(&Interpolation::Bounce)},
};

float Interpolation::Lerp(float from, float to, float time) { return from + (to - from) * Clamp01(time); }

// Slow at both ends: a quarter of the way in time gives f = 0.15625, so 0 to 100 is at about 15.6.
float Interpolation::SmoothStep(float from, float to, float time) {
    const float k = Clamp01(time);
    const float f = 3 * k * k - 2 * k * k * k;
    return f * to + (1 - f) * from;
}

float Interpolation::Spring(float from, float to, float time) { return from + (to - from) * SpringFactor(Clamp01(time)); }

// The outer clamp turns negative sine values into 0, so the result never leaves the range between
// the two ends.
float Interpolation::Sine(float from, float to, float time) {
    return from + (to - from) * Clamp01(std::sin(Clamp01(time) * Tau));
}

// Fast at first, slow at the end: at time 0.5, u is -0.5 and the factor is already 0.875.
float Interpolation::Cubic(float from, float to, float time) {
    const float u = Clamp01(time) - 1;
    return from + (to - from) * Clamp01(u * u * u + 1);
}

// At time 0 the offset cancels out and the result is from; at time 1, u is 0 and the result is to.
// A positive offset carries the value past to shortly before the end.
float Interpolation::Back(float from, float to, float time) {
    const float u = time - 1;
    const float s = BackingOffset;
    return from + (to - from) * (u * u * ((s + 1) * u + s) + 1);
}

// Swings around to, with a swing that halves with every 0.1 of time. At time 1 its size is still
// 2^-10, about a thousandth of the distance, times the sine.
float Interpolation::Elastic(float from, float to, float time) {
    const float c = to - from;
    return from + c + c * std::pow(2.0f, -10 * time) * std::sin((time - ElasticWeakModifier) * ElasticStrongModifier);
}

// Each entry of BounceTimes ends one parabola, and the first entry above time selects the piece,
// so the times must ascend and a time equal to an entry belongs to the next piece. Past the last
// one the value rests at to.
float Interpolation::Bounce(float from, float to, float time) {
    for (std::size_t i = 0; i < BounceTimes.size(); ++i) {
        if (BounceTimes[i] <= time) continue;
        const float d = time - BounceCrests[i];
        return from + (to - from) * (BounceAcceleration * d * d + BounceTimeOffsets[i]);
    }
    return to;
}

Vector3 Interpolation::Lerp(Vector3 from, Vector3 to, float time) { return Along(from, to, Clamp01(time)); }

Vector3 Interpolation::SmoothStep(Vector3 from, Vector3 to, float time) {
    const float k = Clamp01(time);
    return Along(from, to, Clamp01(3 * k * k - 2 * k * k * k));
}

Vector3 Interpolation::Spring(Vector3 from, Vector3 to, float time) { return Along(from, to, SpringFactor(Clamp01(time))); }

Vector3 Interpolation::Sine(Vector3 from, Vector3 to, float time) { return Along(from, to, Clamp01(Sine(0.0f, 1.0f, time))); }

Vector3 Interpolation::Cubic(Vector3 from, Vector3 to, float time) { return Along(from, to, Cubic(0.0f, 1.0f, time)); }

// Back and Elastic pass their factor on unclamped, which keeps the overshoot.
Vector3 Interpolation::Back(Vector3 from, Vector3 to, float time) { return Along(from, to, Back(0.0f, 1.0f, time)); }

Vector3 Interpolation::Elastic(Vector3 from, Vector3 to, float time) { return Along(from, to, Elastic(0.0f, 1.0f, time)); }

Vector3 Interpolation::Bounce(Vector3 from, Vector3 to, float time) {
    // Clamped, unlike the scalar version, so the point stays between the two ends.
    return Along(from, to, Clamp01(Bounce(0.0f, 1.0f, time)));
}

// Not clamped, unlike the longer curves below: from 0 to 10, a lerp of 1.5 gives 15.
float Interpolation::BezierPoint(float start, float end, float lerp) { return end * lerp + (1 - lerp) * start; }

// The middle point pulls the curve without lying on it: at t = 0.5 the weights are 0.25, 0.5 and
// 0.25.
float Interpolation::BezierPoint(float start, float mid, float end, float lerp) {
    const float t = Clamp01(lerp), u = 1 - t;
    return u * u * start + 2 * t * u * mid + t * t * end;
}

float Interpolation::BezierPoint(float start, float midA, float midB, float end, float lerp) {
    const float t = Clamp01(lerp), u = 1 - t;
    return u * u * u * start + 3 * t * u * u * midA + 3 * t * t * u * midB + t * t * t * end;
}

// At t = 0.5 the five weights are 1, 4, 6, 4 and 1 sixteenths; they sum to 1 for every t.
float Interpolation::BezierPoint(float start, float midA, float midB, float midC, float end, float lerp) {
    const float t = Clamp01(lerp), u = 1 - t;
    return u * u * u * u * start + 4 * t * u * u * u * midA + 6 * t * t * u * u * midB + 4 * t * t * t * u * midC +
           t * t * t * t * end;
}

Vector3 Interpolation::BezierPoint(Vector3 start, Vector3 end, float lerp) {
    return {BezierPoint(start.x, end.x, lerp), BezierPoint(start.y, end.y, lerp), BezierPoint(start.z, end.z, lerp)};
}

Vector3 Interpolation::BezierPoint(Vector3 start, Vector3 mid, Vector3 end, float lerp) {
    return {BezierPoint(start.x, mid.x, end.x, lerp), BezierPoint(start.y, mid.y, end.y, lerp),
            BezierPoint(start.z, mid.z, end.z, lerp)};
}

Vector3 Interpolation::BezierPoint(Vector3 start, Vector3 midA, Vector3 midB, Vector3 end, float lerp) {
    return {BezierPoint(start.x, midA.x, midB.x, end.x, lerp), BezierPoint(start.y, midA.y, midB.y, end.y, lerp),
            BezierPoint(start.z, midA.z, midB.z, end.z, lerp)};
}

Vector3 Interpolation::BezierPoint(Vector3 start, Vector3 midA, Vector3 midB, Vector3 midC, Vector3 end, float lerp) {
    return {BezierPoint(start.x, midA.x, midB.x, midC.x, end.x, lerp),
            BezierPoint(start.y, midA.y, midB.y, midC.y, end.y, lerp),
            BezierPoint(start.z, midA.z, midB.z, midC.z, end.z, lerp)};
}

float Interpolation::Bezier(const std::vector<float>& points, float time) {
    // Leaves t unclamped, so two points extend beyond their ends just as the two-point BezierPoint
    // does.
    const auto line = [](float a, float b, float t) { return (1 - t) * a + t * b; };
    return BezierOf(points, time, line, 0.0f);
}

Vector3 Interpolation::Bezier(const std::vector<Vector3>& points, float time) {
    const auto line = [](Vector3 a, Vector3 b, float t) { return Sum(Weighted(a, 1 - t), Weighted(b, t)); };
    return BezierOf(points, time, line, Vector3{0, 0, 0});
}

// Computes size - 1 over choose, for choose from 0 to size - 1. For size 6 and choose 2 it goes 5
// / 1 = 5, then 5 * 4 / 2 = 10.
int Interpolation::BinomialCoefficient(int size, int choose) {
    int result = 1;
    int m = size - 1;
    // Uses the symmetry of the coefficients, so choosing 4 of 5 takes one step instead of four.
    const int steps = std::min(choose, size - 1 - choose);
    for (int j = 1; j <= steps; ++j) {
        // Gives up with 0 before the product grows too large; BezierOf then gives that point no
        // weight.
        if (result / j > 32767) return 0;
        // Multiplying before dividing keeps the division exact, since each partial result is
        // itself a binomial coefficient.
        result = result * m / j;
        --m;
    }
    return result;
}

// Compares distances and doesn't project onto the line, so direction is ignored: from 0 to 10 on
// x, a current point at -5 gives 0.5. Equal ends give 0, which avoids dividing by zero, and points
// farther away than to give 1.
float Interpolation::InverseLerp(Vector3 from, Vector3 to, Vector3 current) {
    const float length = Vector3::Distance(from, to);
    if (length == 0) return 0;
    return std::min(Vector3::Distance(current, from) / length, 1.0f);
}

} // namespace Veltra::UI
