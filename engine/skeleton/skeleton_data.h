#pragma once

#include "engine/math/color.h"
#include "engine/skeleton/skin.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct BoneData {
    std::string name;
    int parent = -1; // index of an earlier bone; -1 for a root
    // Setup pose relative to the parent: position in world units, rotation in degrees.
    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
    // Along the bone's x axis; the reach of the lower bone of a two-bone IK.
    float length = 0;
    // Only posed and drawn while the skeleton's skin carries it.
    bool skinRequired = false;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachmentName; // shown in the setup pose; empty for none
    Color color = Color::White();
};

enum class ConstraintKind : std::uint8_t { Ik, Transform };

// Moves bones after the timelines, in `order`. IK: one bone turns to point at the target, or
// two (a parent, then its child) bend to reach it. Transform: each bone takes the target's
// world rotation, position and scale (plus the offsets), by the mixes.
struct ConstraintData {
    std::string name;
    ConstraintKind kind = ConstraintKind::Ik;
    int order = 0;
    std::vector<int> bones;
    int target = 0;
    bool skinRequired = false;
    float mix = 1;            // IK
    bool bendPositive = true; // IK, two bones
    float rotateMix = 1, translateMix = 1, scaleMix = 1;
    float offsetRotation = 0, offsetX = 0, offsetY = 0;
};

enum class CurveType : std::uint8_t { Linear, Stepped, Bezier };

// How a key's value goes to the next key's. Bezier control points are in the interval's own
// units: time and value both from 0 at this key to 1 at the next.
struct Curve {
    CurveType type = CurveType::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

    // 0..1 of the way from this key's value to the next one's, at `t` (0..1) of the interval.
    // Control times outside 0..1 are clamped, so time never runs backwards.
    float Evaluate(float t) const;
};

// Rotate keys hold degrees added to the setup rotation (in x); translate keys an offset from
// the setup position; scale keys factors of the setup scale.
enum class BoneTimelineKind : std::uint8_t { Rotate, Translate, Scale };

struct BoneKey {
    float time = 0;
    float x = 0, y = 0;
    Curve curve;
};

struct BoneTimeline {
    int bone = 0;
    BoneTimelineKind kind = BoneTimelineKind::Rotate;
    std::vector<BoneKey> keys; // by time

    // Before the first key, the first key's value; after the last, the last one's.
    void Evaluate(float time, float& x, float& y) const;
};

struct AttachmentKey {
    float time = 0;
    std::string name; // empty hides the slot's attachment
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;
    // None before the first key.
    const std::string* Evaluate(float time) const;
};

struct ColorKey {
    float time = 0;
    Color color = Color::White();
    Curve curve;
};

struct ColorTimeline {
    int slot = 0;
    std::vector<ColorKey> keys;
    Color Evaluate(float time) const;
};

struct EventData {
    std::string name;
    float time = 0; // seconds from the start of the animation
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct Animation {
    std::string name;
    float duration = 0; // seconds
    std::vector<EventData> events; // by time
    std::vector<BoneTimeline> boneTimelines;
    std::vector<AttachmentTimeline> attachmentTimelines;
    std::vector<ColorTimeline> colorTimelines;
};

// A skeleton as content authors it: bones, slots in draw order, named skins, animations.
// Built in code or read from skeleton text; shared, unchanged, by every skeleton made from it.
class SkeletonData {
public:
    const std::string& Name() const { return _name; }
    void SetName(std::string_view name) { _name = name; }

    // Each Add checks its input: an empty or repeated name, or a reference to a missing bone,
    // logs an error and adds nothing (-1 or none).
    int AddBone(BoneData bone);
    int AddSlot(SlotData slot);
    // Bones named must exist; bones of a two-bone IK are a parent and its child.
    int AddConstraint(ConstraintData constraint);
    // Attachments of the skin must name slots of this data; the skin stays open to additions.
    Skin* AddSkin(Skin skin);
    Skin* AddSkin(std::string_view name) { return AddSkin(Skin(name)); }
    // Events and keys are sorted by time; one outside 0..duration, a timeline of a missing bone
    // or slot, or a value that is not a number is refused with the whole animation.
    const Animation* AddAnimation(Animation animation);
    // Seconds an animation mixes in when it follows `from` on a track; refused when negative,
    // not a number, or naming a missing animation.
    bool SetMix(std::string_view from, std::string_view to, float seconds);
    // `fallback` when no mix is set for the pair.
    float GetMix(std::string_view from, std::string_view to, float fallback) const;
    const std::map<std::pair<std::string, std::string>, float, std::less<>>& Mixes() const { return _mixes; }
    // The skin that fills in attachments the skeleton's own skin lacks, and the setup pose's.
    bool SetDefaultSkin(std::string_view name);

    const std::vector<BoneData>& Bones() const { return _bones; }
    const std::vector<SlotData>& Slots() const { return _slots; }
    const std::vector<ConstraintData>& Constraints() const { return _constraints; }
    const std::deque<Skin>& Skins() const { return _skins; }
    const std::deque<Animation>& Animations() const { return _animations; }

    int FindBoneIndex(std::string_view name) const;
    int FindSlotIndex(std::string_view name) const;
    int FindConstraintIndex(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    const Animation* FindAnimation(std::string_view name) const;
    // None when no default skin is set.
    const Skin* DefaultSkin() const { return _defaultSkin < 0 ? nullptr : &_skins[static_cast<std::size_t>(_defaultSkin)]; }

private:
    std::string _name;
    std::vector<BoneData> _bones;
    std::vector<SlotData> _slots;
    std::vector<ConstraintData> _constraints;
    std::deque<Skin> _skins;           // deque: pointers stay valid as skins are added
    std::deque<Animation> _animations;
    // Each name to its index above, so that finding stays cheap for data of any size.
    std::map<std::string, int, std::less<>> _boneIndex, _slotIndex, _skinIndex, _animationIndex, _constraintIndex;
    std::map<std::pair<std::string, std::string>, float, std::less<>> _mixes;
    int _defaultSkin = -1;
};

} // namespace Engine
