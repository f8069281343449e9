/*
 * Stores the description that skeletons share, checking each part as it is added, and evaluates
 * animation timelines. Parts refer to each other by index, so bones go in before slots and
 * constraints, and all of these before the skins and animations that use them. A refused part is
 * logged and nothing of it is stored, so indices already handed out stay valid. Evaluating a
 * timeline finds the key by binary search, then blends towards the next key by the curve.
 */
#include "engine/skeleton/skeleton_data.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
bool Finite(float value) { return std::isfinite(value); }

// Returns -1 for an unknown name. The transparent comparison lets a string_view be looked up
// without building a string.
int Find(const std::map<std::string, int, std::less<>>& index, std::string_view name) {
    const auto found = index.find(name);
    return found == index.end() ? -1 : found->second;
}
bool FiniteColor(const Color& c) { return Finite(c.r) && Finite(c.g) && Finite(c.b) && Finite(c.a); }

bool FiniteCurve(const Curve& c) { return Finite(c.cx1) && Finite(c.cy1) && Finite(c.cx2) && Finite(c.cy2); }

// The key whose interval holds `time`: the last one at or before it (0 before the first).
template <typename Key> std::size_t KeyAt(const std::vector<Key>& keys, float time) {
    // Needs sorted keys; the answer stays in [low, high). For times 0, 1, 2 and time 1.5, low
    // moves to 1, then high to 2, giving 1. Of several keys at one time the last wins. No keys
    // also gives 0, so callers check for that first.
    std::size_t low = 0, high = keys.size();
    while (high - low > 1) {
        const std::size_t mid = (low + high) / 2;
        if (keys[mid].time <= time)
            low = mid;
        else
            high = mid;
    }
    return low;
}

// How far along from key `i` to the next one `time` is, by key i's curve.
template <typename Key> float Progress(const std::vector<Key>& keys, std::size_t i, float time) {
    // Key i must have a successor; the callers return early at the last key.
    const float span = keys[i + 1].time - keys[i].time;
    // Keys at the same time leave no span to divide by and count as fully at the next key.
    const float t = span > 0 ? std::clamp((time - keys[i].time) / span, 0.0f, 1.0f) : 1.0f;
    return keys[i].curve.Evaluate(t);
}

// Written as a negated range test so that a time that is not a number fails too. Both ends are
// allowed.
template <typename Key> bool KeysInside(const std::vector<Key>& keys, float duration) {
    for (const Key& key : keys)
        if (!(key.time >= 0 && key.time <= duration)) return false;
    return true;
}

// Stable, so keys at the same time keep their given order, and KeyAt then picks the one given
// last.
template <typename Key> void SortKeys(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

} // namespace

// Turns the fraction of time between two keys into the fraction of the change between their
// values.
float Curve::Evaluate(float t) const {
    switch (type) {
    case CurveType::Linear:
        return t;
    case CurveType::Stepped:
        // Holds the earlier key's value for the whole interval and jumps only at its end.
        return t >= 1 ? 1.0f : 0.0f;
    case CurveType::Bezier:
        break;
    }
    // The ends are returned exactly, without solving, and a `t` that is not a number gives 0.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    // Control times in 0..1 make x(s) rise monotonically, so there is one s for each t: Newton's
    // steps find it quickly, bisection where the slope is too flat for them.
    const float x1 = std::clamp(Finite(cx1) ? cx1 : 0.0f, 0.0f, 1.0f), x2 = std::clamp(Finite(cx2) ? cx2 : 1.0f, 0.0f, 1.0f);
    // Heights are not clamped, unlike the times, so a curve may overshoot its keys.
    const float y1 = Finite(cy1) ? cy1 : 0.0f, y2 = Finite(cy2) ? cy2 : 1.0f;
    // Power-basis coefficients: x(s) = ((ax s + bx) s + cx) s.
    const float cx = 3 * x1, bx = 3 * (x2 - x1) - cx, ax = 1 - cx - bx;
    // Built so that y(0) = 0 and y(1) = 1. Heights 0 and 1 give cy = 0, by = 3, ay = -2, so s =
    // 0.25 yields 0.15625.
    const float cy = 3 * y1, by = 3 * (y2 - y1) - cy, ay = 1 - cy - by;
    auto x = [&](float u) { return ((ax * u + bx) * u + cx) * u; };
    constexpr float kClose = 1e-6f;
    // A good first guess: with control times 1/3 and 2/3, x(s) equals s and the loop ends at once.
    float u = t;
    bool found = false;
    for (int i = 0; i < 8; ++i) {
        const float error = x(u) - t;
        if (std::fabs(error) < kClose) {
            found = true;
            break;
        }
        const float slope = (3 * ax * u + 2 * bx) * u + cx;
        // Dividing by a nearly flat slope would throw the guess far off, so bisection takes over.
        if (std::fabs(slope) < 1e-5f) break;
        u -= error / slope;
        // A guess outside 0..1 has left the curve, which also hands over to bisection.
        if (u < 0 || u > 1) break;
    }
    if (!found) {
        float low = 0, high = 1;
        u = t;
        // Each pass halves the interval, so its width falls below the tolerance after 20 halvings;
        // the limit of 24 is a backstop.
        for (int i = 0; i < 24 && high - low > kClose; ++i) {
            u = (low + high) * 0.5f;
            if (x(u) < t)
                low = u;
            else
                high = u;
        }
        u = (low + high) * 0.5f;
    }
    return ((ay * u + by) * u + cy) * u;
}

void BoneTimeline::Evaluate(float time, float& x, float& y) const {
    // With no keys `x` and `y` keep what the caller put in them.
    if (keys.empty()) return;
    const std::size_t i = KeyAt(keys, time);
    // Holds the first key before it and the last key after it, and guarantees that key i + 1
    // exists below.
    if (i + 1 >= keys.size() || time <= keys[i].time) {
        x = keys[i].x;
        y = keys[i].y;
        return;
    }
    const float along = Progress(keys, i, time);
    // Plain numbers with no wrapping as angles: halfway from 350 to 10 on a linear curve is 180,
    // not 0.
    x = keys[i].x + (keys[i + 1].x - keys[i].x) * along;
    y = keys[i].y + (keys[i + 1].y - keys[i].y) * along;
}

// Null means that no key has been reached yet, which differs from a key with an empty name. The
// pointer leads into the timeline's own keys.
const std::string* AttachmentTimeline::Evaluate(float time) const {
    if (keys.empty() || time < keys.front().time) return nullptr;
    return &keys[KeyAt(keys, time)].name;
}

// Unlike attachments, a time before the first key gives that key's colour. A timeline without keys
// gives white.
Color ColorTimeline::Evaluate(float time) const {
    if (keys.empty()) return Color::White();
    const std::size_t i = KeyAt(keys, time);
    if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].color;
    // Unclamped, so that a curve's overshoot reaches the colour.
    return Color::LerpUnclamped(keys[i].color, keys[i + 1].color, Progress(keys, i, time));
}

// Returns the new bone's index, or -1 when it is refused.
int SkeletonData::AddBone(BoneData bone) {
    if (bone.name.empty() || FindBoneIndex(bone.name) >= 0) {
        Debug::LogError(format("[SkeletonData] '{}': a bone needs a new name (got '{}')", _name, bone.name));
        return -1;
    }
    // With 3 bones stored, a parent may be -1 (a root) to 2. Parents therefore always have lower
    // indices, which lets Skeleton place all bones in a single pass.
    if (bone.parent < -1 || bone.parent >= static_cast<int>(_bones.size())) {
        Debug::LogError(format("[SkeletonData] '{}': bone '{}' names a parent that is not an earlier bone", _name, bone.name));
        return -1;
    }
    if (!Finite(bone.x) || !Finite(bone.y) || !Finite(bone.rotation) || !Finite(bone.scaleX) || !Finite(bone.scaleY) ||
        !Finite(bone.length)) {
        Debug::LogError(format("[SkeletonData] '{}': bone '{}' has a position or rotation that is not a number", _name, bone.name));
        return -1;
    }
    const int index = static_cast<int>(_bones.size());
    // The name goes into the index before the move below empties the bone.
    _boneIndex.emplace(bone.name, index);
    _bones.push_back(std::move(bone));
    return index;
}

int SkeletonData::AddSlot(SlotData slot) {
    if (slot.name.empty() || FindSlotIndex(slot.name) >= 0) {
        Debug::LogError(format("[SkeletonData] '{}': a slot needs a new name (got '{}')", _name, slot.name));
        return -1;
    }
    // A slot has no rootless form: -1 is refused here, though it is valid as a bone's parent.
    if (slot.bone < 0 || slot.bone >= static_cast<int>(_bones.size())) {
        Debug::LogError(format("[SkeletonData] '{}': slot '{}' names no bone", _name, slot.name));
        return -1;
    }
    const int index = static_cast<int>(_slots.size());
    _slotIndex.emplace(slot.name, index);
    _slots.push_back(std::move(slot));
    return index;
}

int SkeletonData::AddConstraint(ConstraintData constraint) {
    if (constraint.name.empty() || FindConstraintIndex(constraint.name) >= 0) {
        Debug::LogError(format("[SkeletonData] '{}': a constraint needs a new name (got '{}')", _name, constraint.name));
        return -1;
    }
    const int boneCount = static_cast<int>(_bones.size());
    // At least one bone is required; ApplyIk reads the first without checking.
    bool bonesHold = !constraint.bones.empty() && constraint.target >= 0 && constraint.target < boneCount;
    // A bone that was its own target would chase a point that moves with it.
    for (int bone : constraint.bones) bonesHold = bonesHold && bone >= 0 && bone < boneCount && bone != constraint.target;
    if (constraint.kind == ConstraintKind::Ik) {
        if (constraint.bones.size() > 2) bonesHold = false;
        // `bonesHold` is tested first because it proves that the index used below is in range. The
        // second bone must be a direct child, as ApplyIk solves its joint in the first bone's
        // space.
        if (bonesHold && constraint.bones.size() == 2 &&
            _bones[static_cast<std::size_t>(constraint.bones[1])].parent != constraint.bones[0])
            bonesHold = false;
    }
    if (!bonesHold) {
        Debug::LogError(format("[SkeletonData] '{}': constraint '{}' needs existing bones (an IK: one, or a parent and its "
                               "child) and a target that is not one of them",
                               _name, constraint.name));
        return -1;
    }
    // Only finiteness is checked here. Mixes are clamped to 0..1 when applied, but a clamp would
    // let a value that is not a number through.
    const bool finite = Finite(constraint.mix) && Finite(constraint.rotateMix) && Finite(constraint.translateMix) &&
                        Finite(constraint.scaleMix) && Finite(constraint.offsetRotation) && Finite(constraint.offsetX) &&
                        Finite(constraint.offsetY);
    if (!finite) {
        Debug::LogError(format("[SkeletonData] '{}': constraint '{}' has a value that is not a number", _name, constraint.name));
        return -1;
    }
    const int index = static_cast<int>(_constraints.size());
    _constraintIndex.emplace(constraint.name, index);
    _constraints.push_back(std::move(constraint));
    return index;
}

// The skin is taken by value, and everything it names by index must exist already.
Skin* SkeletonData::AddSkin(Skin skin) {
    if (skin.Name().empty() || FindSkin(skin.Name())) {
        Debug::LogError(format("[SkeletonData] '{}': a skin needs a new name (got '{}')", _name, skin.Name()));
        return nullptr;
    }
    for (const auto& [key, attachment] : skin.Attachments())
        if (key.first >= static_cast<int>(_slots.size())) {
            Debug::LogError(format("[SkeletonData] '{}': skin '{}' has attachment '{}' for slot {}, which does not exist",
                                   _name, skin.Name(), key.second, key.first));
            return nullptr;
        }
    for (int bone : skin.Bones())
        if (bone >= static_cast<int>(_bones.size())) {
            Debug::LogError(format("[SkeletonData] '{}': skin '{}' names bone {}, which does not exist", _name, skin.Name(), bone));
            return nullptr;
        }
    for (int constraint : skin.Constraints())
        if (constraint >= static_cast<int>(_constraints.size())) {
            Debug::LogError(format("[SkeletonData] '{}': skin '{}' names constraint {}, which does not exist", _name,
                                   skin.Name(), constraint));
            return nullptr;
        }
    // The size before the push is the index the new skin will have.
    _skinIndex.emplace(skin.Name(), static_cast<int>(_skins.size()));
    _skins.push_back(std::move(skin));
    return &_skins.back();
}

// Works on its own copy, so sorting keys before a later check refuses the animation changes
// nothing for the caller.
const Animation* SkeletonData::AddAnimation(Animation animation) {
    if (animation.name.empty() || FindAnimation(animation.name)) {
        Debug::LogError(format("[SkeletonData] '{}': an animation needs a new name (got '{}')", _name, animation.name));
        return nullptr;
    }
    // The negated test catches values that are not numbers and the second test infinity; a
    // duration of 0 is allowed.
    if (!(animation.duration >= 0) || !Finite(animation.duration)) {
        Debug::LogError(format("[SkeletonData] '{}': animation '{}' needs a duration of 0 s or more", _name, animation.name));
        return nullptr;
    }
    // An event may lie exactly on the start or the end.
    for (const EventData& event : animation.events)
        if (!(event.time >= 0 && event.time <= animation.duration)) {
            Debug::LogError(format("[SkeletonData] '{}': event '{}' of '{}' lies outside the animation's {} s", _name,
                                   event.name, animation.name, animation.duration));
            return nullptr;
        }
    // Logs and gives back null, so each check below can refuse and return in one statement.
    auto refuse = [&](std::string_view what) {
        Debug::LogError(format("[SkeletonData] '{}': animation '{}' {}", _name, animation.name, what));
        return nullptr;
    };
    const int boneCount = static_cast<int>(_bones.size()), slotCount = static_cast<int>(_slots.size());
    for (BoneTimeline& timeline : animation.boneTimelines) {
        if (timeline.bone < 0 || timeline.bone >= boneCount) return refuse("keys a bone that does not exist");
        if (!KeysInside(timeline.keys, animation.duration)) return refuse("has a key outside its duration");
        for (const BoneKey& key : timeline.keys)
            if (!Finite(key.x) || !Finite(key.y) || !FiniteCurve(key.curve)) return refuse("has a key that is not a number");
        // Sorted after the checks, because times that are not numbers have no consistent order.
        // KeyAt depends on this sort.
        SortKeys(timeline.keys);
    }
    for (AttachmentTimeline& timeline : animation.attachmentTimelines) {
        if (timeline.slot < 0 || timeline.slot >= slotCount) return refuse("keys a slot that does not exist");
        if (!KeysInside(timeline.keys, animation.duration)) return refuse("has a key outside its duration");
        // Attachment keys hold a name instead of values to blend, so only their times are checked.
        SortKeys(timeline.keys);
    }
    for (ColorTimeline& timeline : animation.colorTimelines) {
        if (timeline.slot < 0 || timeline.slot >= slotCount) return refuse("keys a slot that does not exist");
        if (!KeysInside(timeline.keys, animation.duration)) return refuse("has a key outside its duration");
        for (const ColorKey& key : timeline.keys)
            if (!FiniteColor(key.color) || !FiniteCurve(key.curve)) return refuse("has a key that is not a number");
        SortKeys(timeline.keys);
    }
    for (const EventData& event : animation.events)
        if (!Finite(event.floatValue)) return refuse("has an event value that is not a number");
    // Events at the same time keep the order they were given in.
    std::stable_sort(animation.events.begin(), animation.events.end(),
                     [](const EventData& a, const EventData& b) { return a.time < b.time; });
    _animationIndex.emplace(animation.name, static_cast<int>(_animations.size()));
    _animations.push_back(std::move(animation));
    return &_animations.back();
}

// The pair is ordered: a mix from A to B says nothing about B to A. Setting it again replaces the
// earlier time.
bool SkeletonData::SetMix(std::string_view from, std::string_view to, float seconds) {
    if (!FindAnimation(from) || !FindAnimation(to)) {
        Debug::LogError(format("[SkeletonData] '{}': a mix from '{}' to '{}' names a missing animation", _name, from, to));
        return false;
    }
    if (!(seconds >= 0) || !Finite(seconds)) {
        Debug::LogError(format("[SkeletonData] '{}': a mix lasts 0 s or more (got {})", _name, seconds));
        return false;
    }
    _mixes.insert_or_assign(std::pair<std::string, std::string>(from, to), seconds);
    return true;
}

float SkeletonData::GetMix(std::string_view from, std::string_view to, float fallback) const {
    // Skips building two strings for the lookup when no mixes are set.
    if (_mixes.empty()) return fallback;
    const auto found = _mixes.find(std::pair<std::string, std::string>(from, to));
    // A stored 0 is returned as it is; the fallback serves only pairs that were never set.
    return found == _mixes.end() ? fallback : found->second;
}

// An unknown name leaves the earlier default in place.
bool SkeletonData::SetDefaultSkin(std::string_view name) {
    if (const int index = Find(_skinIndex, name); index >= 0) {
        _defaultSkin = index;
        return true;
    }
    Debug::LogError(format("[SkeletonData] '{}' has no skin '{}' to make the default", _name, name));
    return false;
}

int SkeletonData::FindBoneIndex(std::string_view name) const { return Find(_boneIndex, name); }

int SkeletonData::FindSlotIndex(std::string_view name) const { return Find(_slotIndex, name); }

int SkeletonData::FindConstraintIndex(std::string_view name) const { return Find(_constraintIndex, name); }

// Null for an unknown name, which AddSkin also uses to tell that a name is still free.
const Skin* SkeletonData::FindSkin(std::string_view name) const {
    const int index = Find(_skinIndex, name);
    return index < 0 ? nullptr : &_skins[static_cast<std::size_t>(index)];
}

// The same null result lets AddAnimation refuse duplicates and SetMix refuse missing animations.
const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    const int index = Find(_animationIndex, name);
    return index < 0 ? nullptr : &_animations[static_cast<std::size_t>(index)];
}

} // namespace Engine
