#pragma once

#include "engine/math/color.h"
#include "engine/skeleton/skin.h"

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
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachmentName; // shown in the setup pose; empty for none
    Color color = Color::White();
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
    // Attachments of the skin must name slots of this data; the skin stays open to additions.
    Skin* AddSkin(Skin skin);
    Skin* AddSkin(std::string_view name) { return AddSkin(Skin(name)); }
    // Events are sorted by time; one outside 0..duration is refused with the whole animation.
    const Animation* AddAnimation(Animation animation);
    // The skin that fills in attachments the skeleton's own skin lacks, and the setup pose's.
    bool SetDefaultSkin(std::string_view name);

    const std::vector<BoneData>& Bones() const { return _bones; }
    const std::vector<SlotData>& Slots() const { return _slots; }
    const std::deque<Skin>& Skins() const { return _skins; }
    const std::deque<Animation>& Animations() const { return _animations; }

    int FindBoneIndex(std::string_view name) const;
    int FindSlotIndex(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    const Animation* FindAnimation(std::string_view name) const;
    // None when no default skin is set.
    const Skin* DefaultSkin() const { return _defaultSkin < 0 ? nullptr : &_skins[static_cast<std::size_t>(_defaultSkin)]; }

private:
    std::string _name;
    std::vector<BoneData> _bones;
    std::vector<SlotData> _slots;
    std::deque<Skin> _skins;           // deque: pointers stay valid as skins are added
    std::deque<Animation> _animations;
    // Each name to its index above, so that finding stays cheap for data of any size.
    std::map<std::string, int, std::less<>> _boneIndex, _slotIndex, _skinIndex, _animationIndex;
    int _defaultSkin = -1;
};

} // namespace Engine
