#pragma once

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class Sprite;

// What a slot shows: a picture (by sprite, or by the name of a sprite asset) or, without one,
// a quad of its colour. Placed on the slot's bone, centred at `offset`.
struct Attachment {
    std::string name;
    std::string spriteName;
    Weak<Sprite> sprite;
    Vector2 size;   // world units; zero takes the sprite's size
    Vector2 offset; // from the bone, in the bone's space
    Color color = Color::White();
};

// A named set of attachments, each for a slot (by index) under a name. Skins compose: a
// character's skin is built from several of its data's skins.
class Skin {
public:
    using Key = std::pair<int, std::string>;
    // Orders by slot, then name; also finds by (slot, string_view) without a copy.
    struct KeyLess {
        using is_transparent = void;
        template <typename A, typename B> bool operator()(const A& a, const B& b) const {
            if (a.first != b.first) return a.first < b.first;
            return std::string_view(a.second) < std::string_view(b.second);
        }
    };

    explicit Skin(std::string_view name = {}) : _name(name) {}

    const std::string& Name() const { return _name; }

    // Replaces what the slot had under the attachment's name. A negative slot or an empty
    // name is refused with an error.
    bool SetAttachment(int slotIndex, Attachment attachment);
    // None when the skin has nothing for the slot under that name.
    const Attachment* GetAttachment(int slotIndex, std::string_view name) const;
    void RemoveAttachment(int slotIndex, std::string_view name);
    void Clear() {
        _attachments.clear();
        _bones.clear();
        _constraints.clear();
    }

    // Every attachment, bone and constraint of `other`, replacing attachments under the same
    // slot and name.
    void AddSkin(const Skin& other);
    // The bones and constraints of `other`, and only its attachments whose names are listed; an
    // empty list adds no attachment.
    void AddAttachments(const Skin& other, std::span<const std::string> names);

    // Skin-required bones and constraints this skin turns on, by index in the data; sorted.
    void AddBone(int boneIndex);
    void AddConstraint(int constraintIndex);
    const std::vector<int>& Bones() const { return _bones; }
    const std::vector<int>& Constraints() const { return _constraints; }

    // By slot, then name.
    const std::map<Key, Attachment, KeyLess>& Attachments() const { return _attachments; }
    int AttachmentCount() const { return static_cast<int>(_attachments.size()); }

private:
    std::string _name;
    std::map<Key, Attachment, KeyLess> _attachments;
    std::vector<int> _bones;
    std::vector<int> _constraints;
};

} // namespace Engine
