#include "engine/skeleton/skeleton.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/render/material.h"

#include <cmath>

namespace Engine {

const SlotData& Slot::Data() const { return _skeleton->Data().Slots()[static_cast<std::size_t>(_index)]; }

const Bone& Slot::GetBone() const { return _skeleton->_bones[static_cast<std::size_t>(Data().bone)]; }

void Slot::SetColor(const Color& color) {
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
    if (!_data) {
        Debug::LogError("[Skeleton] made without skeleton data; it stays empty");
        _data = std::make_shared<const SkeletonData>();
    }
    const auto& bones = _data->Bones();
    _bones.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const BoneData& data = bones[i];
        const float radians = data.rotation * Mathf::Deg2Rad;
        const float cos = std::cos(radians), sin = std::sin(radians);
        Bone& bone = _bones[i];
        bone.index = static_cast<int>(i);
        if (data.parent < 0) {
            bone = {static_cast<int>(i), data.x, data.y, cos, -sin, sin, cos};
            continue;
        }
        // Parents come first in the data, so theirs is already placed.
        const Bone& parent = _bones[static_cast<std::size_t>(data.parent)];
        const Vector2 at = parent.LocalToWorld({data.x, data.y});
        bone = {static_cast<int>(i), at.x, at.y, parent.a * cos + parent.b * sin, -parent.a * sin + parent.b * cos,
                parent.c * cos + parent.d * sin, -parent.c * sin + parent.d * cos};
    }
    _slots.resize(_data->Slots().size());
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        _slots[i]._skeleton = this;
        _slots[i]._index = static_cast<int>(i);
    }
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
    if (&skin != &_skin) _skin = skin;
    _hasSkin = true;
    for (Slot& slot : _slots) {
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
    for (Slot& slot : _slots) {
        const SlotData& data = slot.Data();
        slot._color = data.color;
        Resolve(slot, data.attachmentName);
    }
    Changed();
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
    Slot* slot = FindSlot(slotName);
    if (!slot) {
        Debug::LogWarning(format("[Skeleton] '{}' has no slot '{}'", _data->Name(), slotName));
        return false;
    }
    if (!attachmentName.empty() && !GetAttachment(slot->_index, attachmentName)) {
        Debug::LogWarning(format("[Skeleton] '{}' has no attachment '{}' for slot '{}'", _data->Name(), attachmentName, slotName));
        return false;
    }
    Resolve(*slot, attachmentName);
    Changed();
    return true;
}

const Attachment* Skeleton::GetAttachment(int slotIndex, std::string_view attachmentName) const {
    if (attachmentName.empty()) return nullptr;
    if (_hasSkin)
        if (const Attachment* found = _skin.GetAttachment(slotIndex, attachmentName)) return found;
    if (const Skin* fallback = _data->DefaultSkin()) return fallback->GetAttachment(slotIndex, attachmentName);
    return nullptr;
}

void Skeleton::Resolve(Slot& slot, std::string_view name) {
    slot._attachmentName = name;
    slot._attachment = GetAttachment(slot._index, name);
}

} // namespace Engine
