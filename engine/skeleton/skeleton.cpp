/*
 * Poses a bone hierarchy and picks what each slot shows. UpdateWorldTransform copies the local
 * poses into a working pose, places the bones parent first, then lets the constraints alter the
 * working pose and place the affected subtrees again. UpdateActive must run before that, since
 * placing skips inactive bones and follows the constraint order it builds. Slots resolve
 * attachment names through the skeleton's own skin, then the default one. Changes to what is drawn
 * raise one shared version counter.
 */
#include "engine/skeleton/skeleton.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/render/material.h"

#include <algorithm>
#include <cmath>

namespace Engine {

const SlotData& Slot::Data() const { return _skeleton->Data().Slots()[static_cast<std::size_t>(_index)]; }

const Bone& Slot::GetBone() const { return _skeleton->_bones[static_cast<std::size_t>(Data().bone)]; }

void Slot::SetColor(const Color& color) {
    // An equal colour leaves the version alone, so setting the same tint every frame does not
    // count as a change.
    if (_color == color) return;
    _color = color;
    _skeleton->Changed();
}

void Slot::SetAlpha(float alpha) {
    if (_color.a == alpha) return;
    _color.a = alpha;
    _skeleton->Changed();
}

Material* Slot::GetCustomMaterial() const { return _customMaterial.Get(); }

void Slot::SetCustomMaterial(Material* material) {
    if (_customMaterial.Get() == material) return;
    _customMaterial = material;
    _skeleton->Changed();
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    // Missing data is replaced by an empty object, so `_data` is never null and Data() can always
    // dereference it.
    if (!_data) {
        Debug::LogError("[Skeleton] made without skeleton data; it stays empty");
        _data = std::make_shared<const SkeletonData>();
    }
    _bones.resize(_data->Bones().size());
    // PlaceBone finds a bone's parent through this index, so it must match the position in the
    // data.
    for (std::size_t i = 0; i < _bones.size(); ++i) _bones[i].index = static_cast<int>(i);
    _slots.resize(_data->Slots().size());
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        // The raw back pointer holds because a Skeleton cannot be copied and so stays at its
        // address.
        _slots[i]._skeleton = this;
        _slots[i]._index = static_cast<int>(i);
    }
    _constraintActive.assign(_data->Constraints().size(), 0);
    // Must come before the setup pose, which places only active bones and runs only the
    // constraints listed here.
    UpdateActive();
    SetToSetupPose();
}

const Bone* Skeleton::FindBone(std::string_view name) const {
    const int index = _data->FindBoneIndex(name);
    return index < 0 ? nullptr : &_bones[static_cast<std::size_t>(index)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    const int index = _data->FindSlotIndex(name);
    return index < 0 ? nullptr : &_slots[static_cast<std::size_t>(index)];
}

void Skeleton::SetSkin(const Skin& skin) {
    // The argument may be the skeleton's own skin, as GetSkin returns it; then the copy is skipped
    // but everything is still looked up again.
    if (&skin != &_skin) _skin = skin;
    _hasSkin = true;
    UpdateActive();
    UpdateWorldTransform();
    // Attachment pointers may refer to the skin just overwritten, so every slot is resolved again
    // before anyone reads them.
    for (Slot& slot : _slots) {
        // A copy, because Resolve assigns to `_attachmentName` while still reading the name
        // through a view.
        const std::string name = slot._attachmentName;
        Resolve(slot, name);
    }
    Changed();
}

bool Skeleton::SetSkin(std::string_view name) {
    const Skin* skin = _data->FindSkin(name);
    if (!skin) {
        Debug::LogWarning(format("[Skeleton] '{}' has no skin '{}'", _data->Name(), name));
        return false;
    }
    SetSkin(*skin);
    return true;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    UpdateWorldTransform();
    for (Slot& slot : _slots) {
        const SlotData& data = slot.Data();
        slot._color = data.color;
        // The setup values are back in place, so no timeline counts as having keyed this slot.
        slot._colorKeyed = slot._attachmentKeyed = false;
        Resolve(slot, data.attachmentName);
    }
    Changed();
}

// World values stay as they were until UpdateWorldTransform runs. Inactive bones are reset too, so
// they are ready if a skin turns them on.
void Skeleton::SetBonesToSetupPose() {
    const auto& data = _data->Bones();
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        Bone& bone = _bones[i];
        bone.x = data[i].x;
        bone.y = data[i].y;
        bone.rotation = data[i].rotation;
        bone.scaleX = data[i].scaleX;
        bone.scaleY = data[i].scaleY;
    }
}

bool Skeleton::IsConstraintActive(int constraintIndex) const {
    return constraintIndex >= 0 && constraintIndex < static_cast<int>(_constraintActive.size()) &&
           _constraintActive[static_cast<std::size_t>(constraintIndex)] != 0;
}

// Recomputes which bones and constraints take part, from the current skin and the default one. It
// places nothing, so UpdateWorldTransform has to follow.
void Skeleton::UpdateActive() {
    const Skin* fallback = _data->DefaultSkin();
    // Being listed in either skin is enough. The binary search needs the skin's index lists in
    // ascending order.
    auto carried = [&](const std::vector<int>& (Skin::*list)() const, int index) {
        const Skin* skins[2] = {_hasSkin ? &_skin : nullptr, fallback};
        for (const Skin* skin : skins) {
            if (!skin) continue;
            const auto& indices = (skin->*list)();
            if (std::binary_search(indices.begin(), indices.end(), index)) return true;
        }
        return false;
    };
    const auto& bones = _data->Bones();
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        const BoneData& data = bones[i];
        // A bone under an inactive one is inactive too: parents come first.
        const bool parentActive = data.parent < 0 || _bones[static_cast<std::size_t>(data.parent)].active;
        // If bone 2 needs a skin that does not carry it, its child bone 5 is off as well, even
        // when bone 5 needs no skin itself.
        _bones[i].active = parentActive && (!data.skinRequired || carried(&Skin::Bones, static_cast<int>(i)));
    }
    const auto& constraints = _data->Constraints();
    _constraintOrder.clear();
    for (std::size_t i = 0; i < constraints.size(); ++i) {
        const ConstraintData& constraint = constraints[i];
        bool active = !constraint.skinRequired || carried(&Skin::Constraints, static_cast<int>(i));
        // One inactive target or bone turns the whole constraint off, since inactive bones are not
        // placed and their world values would be out of date.
        active = active && _bones[static_cast<std::size_t>(constraint.target)].active;
        for (int bone : constraint.bones) active = active && _bones[static_cast<std::size_t>(bone)].active;
        _constraintActive[i] = active ? 1 : 0;
        if (active) _constraintOrder.push_back(static_cast<int>(i));
    }
    // Stable, so equal orders keep their index order: orders 2, 0, 0 run as constraints 1, 2, 0.
    std::stable_sort(_constraintOrder.begin(), _constraintOrder.end(),
                     [&](int a, int b) { return constraints[static_cast<std::size_t>(a)].order < constraints[static_cast<std::size_t>(b)].order; });
}

// Builds the world matrix from the working pose, so the parent must be placed already. A root
// turned 90 degrees with scale (2, 1) gets a = 0, b = -1, c = 2, d = 0: its x axis points up with
// length 2.
void Skeleton::PlaceBone(Bone& bone) {
    const float radians = bone._arotation * Mathf::Deg2Rad;
    const float cos = std::cos(radians), sin = std::sin(radians);
    const float la = cos * bone._ascaleX, lb = -sin * bone._ascaleY, lc = sin * bone._ascaleX, ld = cos * bone._ascaleY;
    const int parentIndex = _data->Bones()[static_cast<std::size_t>(bone.index)].parent;
    if (parentIndex < 0) {
        bone.worldX = bone._ax;
        bone.worldY = bone._ay;
        bone.a = la, bone.b = lb, bone.c = lc, bone.d = ld;
        return;
    }
    const Bone& parent = _bones[static_cast<std::size_t>(parentIndex)];
    // The offset turns and scales with the parent: under one at (10, 0) turned 90 degrees with
    // scale 1, a local (5, 0) lands at (10, 5).
    const Vector2 at = parent.LocalToWorld({bone._ax, bone._ay});
    bone.worldX = at.x;
    bone.worldY = at.y;
    bone.a = parent.a * la + parent.b * lc;
    bone.b = parent.a * lb + parent.b * ld;
    bone.c = parent.c * la + parent.d * lc;
    bone.d = parent.c * lb + parent.d * ld;
}

// Places the bones below `parent` again but not `parent` itself, which the caller has placed. The
// working pose is used, so what earlier constraints did to the children is kept.
void Skeleton::PlaceChildren(int parent) {
    // Children come after their parent, so one pass in order reaches the whole subtree.
    const auto& data = _data->Bones();
    std::vector<std::uint8_t>& moved = _movedScratch;
    // The buffer is reused between calls, so old marks must be cleared first.
    moved.assign(_bones.size(), 0);
    moved[static_cast<std::size_t>(parent)] = 1;
    for (std::size_t i = static_cast<std::size_t>(parent) + 1; i < _bones.size(); ++i) {
        const int up = data[i].parent;
        // With parents -1, 0, 0, 1 and a start at bone 1, bone 2 is skipped and bone 3 placed. An
        // inactive bone stays unmarked, which ends its branch.
        if (up < 0 || !moved[static_cast<std::size_t>(up)] || !_bones[i].active) continue;
        moved[i] = 1;
        PlaceBone(_bones[i]);
    }
}

void Skeleton::UpdateWorldTransform() {
    for (Bone& bone : _bones) {
        if (!bone.active) continue;
        // Starting from the local pose each time keeps constraint results from piling up over
        // calls, and leaves the values set by animations untouched.
        bone._ax = bone.x;
        bone._ay = bone.y;
        bone._arotation = bone.rotation;
        bone._ascaleX = bone.scaleX;
        bone._ascaleY = bone.scaleY;
        PlaceBone(bone);
    }
    const auto& constraints = _data->Constraints();
    // Each constraint sees the bones as the earlier ones left them, so the order affects the
    // result.
    for (int index : _constraintOrder) {
        const ConstraintData& constraint = constraints[static_cast<std::size_t>(index)];
        if (constraint.kind == ConstraintKind::Ik)
            ApplyIk(constraint);
        else
            ApplyTransform(constraint);
    }
    // Drawn only when something moved, so a still skeleton keeps its mesh.
    bool moved = _placed.size() != _bones.size() * 6;
    // Six floats a bone, so 3 bones take 18. The first call finds another size and counts as a
    // move, unless there are no bones.
    _placed.resize(_bones.size() * 6);
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        const Bone& bone = _bones[i];
        const float values[6] = {bone.worldX, bone.worldY, bone.a, bone.b, bone.c, bone.d};
        for (std::size_t k = 0; k < 6; ++k) {
            float& placed = _placed[i * 6 + k];
            if (placed != values[k]) {
                placed = values[k];
                moved = true;
            }
        }
    }
    if (moved) Changed();
}

namespace {

// Gives the short way round: 350 becomes -10 and -270 becomes 90. fmod leaves less than a full
// turn, so one correction is enough.
float WrapDegrees(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) degrees -= 360;
    if (degrees < -180) degrees += 360;
    return degrees;
}

// `point` in the space of `bone` (its inverse), or of the skeleton for none.
Vector2 WorldToLocal(const Bone* bone, Vector2 point) {
    if (!bone) return point;
    const float det = bone->a * bone->d - bone->b * bone->c;
    // A bone scaled to zero on an axis has no inverse; the origin is returned rather than dividing
    // by zero.
    if (det == 0) return {0, 0};
    const float x = point.x - bone->worldX, y = point.y - bone->worldY;
    return {(bone->d * x - bone->b * y) / det, (-bone->c * x + bone->a * y) / det};
}

float DegreesOf(Vector2 v) { return std::atan2(v.y, v.x) * Mathf::Rad2Deg; }

} // namespace

// (a, c) is where the matrix sends the bone's x axis.
float Bone::WorldRotation() const { return std::atan2(c, a) * Mathf::Rad2Deg; }

// Turns one bone to point at the target, or bends a parent and child so that the child's tip
// reaches it. Only working rotations change.
void Skeleton::ApplyIk(const ConstraintData& constraint) {
    const auto& data = _data->Bones();
    const Bone& target = _bones[static_cast<std::size_t>(constraint.target)];
    const float mix = std::clamp(constraint.mix, 0.0f, 1.0f);
    if (mix <= 0) return;
    Bone& first = _bones[static_cast<std::size_t>(constraint.bones[0])];
    const int up = data[static_cast<std::size_t>(first.index)].parent;
    const Bone* parent = up < 0 ? nullptr : &_bones[static_cast<std::size_t>(up)];
    // Everything below in the space of the first bone's parent.
    const Vector2 aim = WorldToLocal(parent, {target.worldX, target.worldY}) - Vector2(first._ax, first._ay);
    if (constraint.bones.size() == 1) {
        const float wanted = DegreesOf(aim);
        // Mixing the wrapped difference takes the short way: from 170 towards -170 at mix 0.5
        // gives 180, not 0.
        first._arotation += WrapDegrees(wanted - first._arotation) * mix;
        PlaceBone(first);
        PlaceChildren(first.index);
        return;
    }
    Bone& second = _bones[static_cast<std::size_t>(constraint.bones[1])];
    // The second bone's origin before the first one turns. The first length is measured to this
    // joint, not taken from the bone's own length.
    const Vector2 elbow(second._ax * first._ascaleX, second._ay * first._ascaleY);
    const float l1 = elbow.Magnitude();
    const float l2 = data[static_cast<std::size_t>(second.index)].length * std::fabs(second._ascaleX * first._ascaleX);
    const float reach = aim.Magnitude();
    // With the joint or the target on the first bone's origin there is no triangle to solve, so
    // the pose stays.
    if (l1 <= 0 || reach <= 0) return;
    // Law of cosines for the bend: lengths 3 and 4 with reach 5 give 0, so 90 degrees. The clamp
    // straightens the pair for a target too far away and folds it for one too near.
    float cosine = l2 > 0 ? (reach * reach - l1 * l1 - l2 * l2) / (2 * l1 * l2) : 1.0f;
    cosine = std::clamp(cosine, -1.0f, 1.0f);
    const float bend = std::acos(cosine) * (constraint.bendPositive ? 1.0f : -1.0f);
    // Turns the first bone back by the angle the bent second one adds: for lengths 3 and 4 and a
    // 90 degree bend, about 53 degrees.
    const float shoulder = std::atan2(aim.y, aim.x) - std::atan2(l2 * std::sin(bend), l1 + l2 * std::cos(bend));
    // A joint off the first bone's x axis adds its own angle; it is taken from the first rotation
    // and given back to the second.
    const float offset = DegreesOf(elbow);
    const float firstWanted = shoulder * Mathf::Rad2Deg - offset;
    const float secondWanted = bend * Mathf::Rad2Deg + offset;
    first._arotation += WrapDegrees(firstWanted - first._arotation) * mix;
    second._arotation += WrapDegrees(secondWanted - second._arotation) * mix;
    PlaceBone(first);
    // Also places the second bone, which is a child of the first.
    PlaceChildren(first.index);
}

// Pulls each listed bone towards the target's rotation, position and scale, with a separate mix
// for each.
void Skeleton::ApplyTransform(const ConstraintData& constraint) {
    const auto& data = _data->Bones();
    const Bone& target = _bones[static_cast<std::size_t>(constraint.target)];
    const float rotateMix = std::clamp(constraint.rotateMix, 0.0f, 1.0f);
    const float translateMix = std::clamp(constraint.translateMix, 0.0f, 1.0f);
    const float scaleMix = std::clamp(constraint.scaleMix, 0.0f, 1.0f);
    // Taken once, before the loop, so the goal stays put even if moving a bone moves the target.
    const Vector2 goal = target.LocalToWorld({constraint.offsetX, constraint.offsetY});
    const float targetRotation = target.WorldRotation() + constraint.offsetRotation;
    const float targetScaleX = Vector2(target.a, target.c).Magnitude(), targetScaleY = Vector2(target.b, target.d).Magnitude();
    for (int index : constraint.bones) {
        Bone& bone = _bones[static_cast<std::size_t>(index)];
        const int up = data[static_cast<std::size_t>(index)].parent;
        const Bone* parent = up < 0 ? nullptr : &_bones[static_cast<std::size_t>(up)];
        const float parentScaleX = parent ? Vector2(parent->a, parent->c).Magnitude() : 1.0f;
        const float parentScaleY = parent ? Vector2(parent->b, parent->d).Magnitude() : 1.0f;
        if (rotateMix > 0) bone._arotation += WrapDegrees(targetRotation - bone.WorldRotation()) * rotateMix;
        if (translateMix > 0) {
            const Vector2 now(bone.worldX, bone.worldY);
            // The blend is done in skeleton space, then brought into the parent's space, because
            // `_ax` and `_ay` are relative to the parent.
            const Vector2 at = WorldToLocal(parent, now + (goal - now) * translateMix);
            bone._ax = at.x;
            bone._ay = at.y;
        }
        if (scaleMix > 0 && parentScaleX > 0 && parentScaleY > 0) {
            const float scaleX = Vector2(bone.a, bone.c).Magnitude(), scaleY = Vector2(bone.b, bone.d).Magnitude();
            // Dividing by the parent's scale makes it local: from 2 towards 4 at mix 0.5 is 3, and
            // under a parent scale of 1.5 that is 2. Lengths have no sign, so a mirrored bone gets
            // its minus back.
            bone._ascaleX = (scaleX + (targetScaleX - scaleX) * scaleMix) / parentScaleX * (bone._ascaleX < 0 ? -1.0f : 1.0f);
            bone._ascaleY = (scaleY + (targetScaleY - scaleY) * scaleMix) / parentScaleY * (bone._ascaleY < 0 ? -1.0f : 1.0f);
        }
        // Placed before the next bone in the list, which may be a child of this one.
        PlaceBone(bone);
        PlaceChildren(index);
    }
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
    Slot* slot = FindSlot(slotName);
    if (!slot) {
        Debug::LogWarning(format("[Skeleton] '{}' has no slot '{}'", _data->Name(), slotName));
        return false;
    }
    // Checked before anything is written, so a refused name leaves the slot as it was.
    if (!attachmentName.empty() && !GetAttachment(slot->_index, attachmentName)) {
        Debug::LogWarning(format("[Skeleton] '{}' has no attachment '{}' for slot '{}'", _data->Name(), attachmentName, slotName));
        return false;
    }
    Resolve(*slot, attachmentName);
    Changed();
    return true;
}

// The pointer may lead into the skeleton's own skin, so do not keep it across a SetSkin.
const Attachment* Skeleton::GetAttachment(int slotIndex, std::string_view attachmentName) const {
    if (attachmentName.empty()) return nullptr;
    if (_hasSkin)
        if (const Attachment* found = _skin.GetAttachment(slotIndex, attachmentName)) return found;
    if (const Skin* fallback = _data->DefaultSkin()) return fallback->GetAttachment(slotIndex, attachmentName);
    return nullptr;
}

// The name is kept even when nothing is found, so a later skin can supply it. Callers raise the
// version themselves.
void Skeleton::Resolve(Slot& slot, std::string_view name) {
    slot._attachmentName = name;
    slot._attachment = GetAttachment(slot._index, name);
}

} // namespace Engine
