#pragma once

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/skeleton/skeleton_data.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Material;
class Skeleton;

// A bone: its pose relative to its parent (what animations set), and where that puts it in the
// skeleton's space: its position and the 2x2 matrix (a b / c d) of its rotation and scale,
// composed down from the root once the constraints have moved it.
struct Bone {
    int index = 0;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float worldX = 0, worldY = 0;
    float a = 1, b = 0, c = 0, d = 1;
    // False for a skin-required bone the skin does not carry: it is not posed, and its slots are
    // not drawn.
    bool active = true;

    Vector2 LocalToWorld(Vector2 point) const { return {a * point.x + b * point.y + worldX, c * point.x + d * point.y + worldY}; }
    // Degrees of the bone's x axis in the skeleton's space.
    float WorldRotation() const;

private:
    friend class Skeleton;
    // The local pose after the constraints.
    float _ax = 0, _ay = 0, _arotation = 0, _ascaleX = 1, _ascaleY = 1;
};

// One slot of a skeleton: what it shows now and how it is tinted.
class Slot {
public:
    const SlotData& Data() const;
    const std::string& Name() const { return Data().name; }
    int Index() const { return _index; }
    const Bone& GetBone() const;

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color);
    float GetAlpha() const { return _color.a; }
    // 0 hides the slot.
    void SetAlpha(float alpha);

    // None when the slot shows nothing (or its name was not found in the skins).
    const Attachment* GetAttachment() const { return _attachment; }
    const std::string& AttachmentName() const { return _attachmentName; }

    // Drawn with this material instead of the renderer's; kept through SetToSetupPose.
    Material* GetCustomMaterial() const;
    void SetCustomMaterial(Material* material);

private:
    friend class Skeleton;
    friend class AnimationState;
    Skeleton* _skeleton = nullptr;
    int _index = 0;
    Color _color;
    const Attachment* _attachment = nullptr;
    std::string _attachmentName;
    // Set by the timelines last applied; put back to the setup pose when none keys them.
    bool _colorKeyed = false;
    bool _attachmentKeyed = false;
    Weak<Material> _customMaterial;
};

// One renderer's instance of skeleton data: its bones, slots and skin. Attachment names are
// looked up in the skeleton's skin, then in the data's default skin.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& Data() const { return *_data; }
    const std::shared_ptr<const SkeletonData>& SharedData() const { return _data; }

    std::span<const Bone> Bones() const { return _bones; }
    // Set the local pose here, then UpdateWorldTransform.
    std::span<Bone> Bones() { return _bones; }
    const Bone* FindBone(std::string_view name) const;
    std::span<Slot> Slots() { return _slots; }
    std::span<const Slot> Slots() const { return _slots; }
    // None, silently, for a name the data does not have.
    Slot* FindSlot(std::string_view name);
    int FindSlotIndex(std::string_view name) const { return _data->FindSlotIndex(name); }

    // None until a skin is set.
    const Skin* GetSkin() const { return _hasSkin ? &_skin : nullptr; }
    // The skeleton keeps its own copy; a skin changed later is seen only when set again. Every
    // slot looks its current attachment name up again in the new skin.
    void SetSkin(const Skin& skin);
    // A skin of the data by name; an unknown name logs a warning and the skin stays.
    bool SetSkin(std::string_view name);

    // Bones and slots back to their setup pose (custom materials stay).
    void SetToSetupPose();
    // Only the bones' local pose.
    void SetBonesToSetupPose();
    // Places every active bone from its local pose, then applies the active constraints in
    // their order. Counts as a change only when a bone moved.
    void UpdateWorldTransform();
    // Whether the skin turns the constraint on (always, for one that needs no skin).
    bool IsConstraintActive(int constraintIndex) const;

    // An empty name clears the slot. An unknown slot or attachment logs a warning and nothing changes.
    bool SetAttachment(std::string_view slotName, std::string_view attachmentName);
    const Attachment* GetAttachment(int slotIndex, std::string_view attachmentName) const;

    // Changes whenever anything drawn changes (colours, attachments, materials, skin).
    std::uint64_t Version() const { return _version; }

private:
    friend class Slot;
    friend class AnimationState;
    void Changed() { ++_version; }
    void Resolve(Slot& slot, std::string_view name);
    void UpdateActive();
    void PlaceBone(Bone& bone);
    void PlaceChildren(int parent);
    void ApplyIk(const ConstraintData& constraint);
    void ApplyTransform(const ConstraintData& constraint);

    std::shared_ptr<const SkeletonData> _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    Skin _skin;
    bool _hasSkin = false;
    std::vector<std::uint8_t> _constraintActive;
    std::vector<int> _constraintOrder; // active first by order, then by index
    std::vector<float> _placed;        // last world values, to see whether anything moved
    std::vector<std::uint8_t> _movedScratch;
    std::uint64_t _version = 1;
};

} // namespace Engine
