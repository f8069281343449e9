#include "engine/skeleton/skeleton_data.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
bool Finite(float value) { return std::isfinite(value); }

int Find(const std::map<std::string, int, std::less<>>& index, std::string_view name) {
    const auto found = index.find(name);
    return found == index.end() ? -1 : found->second;
}
} // namespace

int SkeletonData::AddBone(BoneData bone) {
    if (bone.name.empty() || FindBoneIndex(bone.name) >= 0) {
        Debug::LogError(format("[SkeletonData] '{}': a bone needs a new name (got '{}')", _name, bone.name));
        return -1;
    }
    if (bone.parent < -1 || bone.parent >= static_cast<int>(_bones.size())) {
        Debug::LogError(format("[SkeletonData] '{}': bone '{}' names a parent that is not an earlier bone", _name, bone.name));
        return -1;
    }
    if (!Finite(bone.x) || !Finite(bone.y) || !Finite(bone.rotation)) {
        Debug::LogError(format("[SkeletonData] '{}': bone '{}' has a position or rotation that is not a number", _name, bone.name));
        return -1;
    }
    const int index = static_cast<int>(_bones.size());
    _boneIndex.emplace(bone.name, index);
    _bones.push_back(std::move(bone));
    return index;
}

int SkeletonData::AddSlot(SlotData slot) {
    if (slot.name.empty() || FindSlotIndex(slot.name) >= 0) {
        Debug::LogError(format("[SkeletonData] '{}': a slot needs a new name (got '{}')", _name, slot.name));
        return -1;
    }
    if (slot.bone < 0 || slot.bone >= static_cast<int>(_bones.size())) {
        Debug::LogError(format("[SkeletonData] '{}': slot '{}' names no bone", _name, slot.name));
        return -1;
    }
    const int index = static_cast<int>(_slots.size());
    _slotIndex.emplace(slot.name, index);
    _slots.push_back(std::move(slot));
    return index;
}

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
    _skinIndex.emplace(skin.Name(), static_cast<int>(_skins.size()));
    _skins.push_back(std::move(skin));
    return &_skins.back();
}

const Animation* SkeletonData::AddAnimation(Animation animation) {
    if (animation.name.empty() || FindAnimation(animation.name)) {
        Debug::LogError(format("[SkeletonData] '{}': an animation needs a new name (got '{}')", _name, animation.name));
        return nullptr;
    }
    if (!(animation.duration >= 0) || !Finite(animation.duration)) {
        Debug::LogError(format("[SkeletonData] '{}': animation '{}' needs a duration of 0 s or more", _name, animation.name));
        return nullptr;
    }
    for (const EventData& event : animation.events)
        if (!(event.time >= 0 && event.time <= animation.duration)) {
            Debug::LogError(format("[SkeletonData] '{}': event '{}' of '{}' lies outside the animation's {} s", _name,
                                   event.name, animation.name, animation.duration));
            return nullptr;
        }
    std::stable_sort(animation.events.begin(), animation.events.end(),
                     [](const EventData& a, const EventData& b) { return a.time < b.time; });
    _animationIndex.emplace(animation.name, static_cast<int>(_animations.size()));
    _animations.push_back(std::move(animation));
    return &_animations.back();
}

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

const Skin* SkeletonData::FindSkin(std::string_view name) const {
    const int index = Find(_skinIndex, name);
    return index < 0 ? nullptr : &_skins[static_cast<std::size_t>(index)];
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    const int index = Find(_animationIndex, name);
    return index < 0 ? nullptr : &_animations[static_cast<std::size_t>(index)];
}

} // namespace Engine
