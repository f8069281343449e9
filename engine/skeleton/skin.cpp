/*
 * Stores, finds and merges what a skin holds: a map of attachments keyed by slot and name, and two
 * lists of indices. Merging sends indices through the same helper as single additions, so both
 * lists stay sorted and free of duplicates. For a key that both skins have, the incoming
 * attachment wins, so the order of merges decides the result.
 */
#include "engine/skeleton/skin.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

#include <algorithm>

namespace Engine {

bool Skin::SetAttachment(int slotIndex, Attachment attachment) {
    if (slotIndex < 0 || attachment.name.empty()) {
        Debug::LogError(format("[Skin] '{}' cannot hold an attachment '{}' for slot {}", _name, attachment.name, slotIndex));
        return false;
    }
    // The key takes its own copy of the name before the attachment is moved into the map.
    Key key{slotIndex, attachment.name};
    _attachments.insert_or_assign(std::move(key), std::move(attachment));
    return true;
}

const Attachment* Skin::GetAttachment(int slotIndex, std::string_view name) const {
    auto found = _attachments.find(std::pair<int, std::string_view>(slotIndex, name));
    return found == _attachments.end() ? nullptr : &found->second;
}

void Skin::RemoveAttachment(int slotIndex, std::string_view name) {
    auto found = _attachments.find(std::pair<int, std::string_view>(slotIndex, name));
    if (found != _attachments.end()) _attachments.erase(found);
}

namespace {
// Finds the first element not less than the value and inserts there unless it is equal: with {2,
// 5, 9}, adding 7 gives {2, 5, 7, 9} and adding 5 changes nothing.
void InsertSorted(std::vector<int>& into, int value) {
    const auto at = std::lower_bound(into.begin(), into.end(), value);
    if (at == into.end() || *at != value) into.insert(at, value);
}
} // namespace

void Skin::AddBone(int boneIndex) {
    if (boneIndex >= 0) InsertSorted(_bones, boneIndex);
}

void Skin::AddConstraint(int constraintIndex) {
    if (constraintIndex >= 0) InsertSorted(_constraints, constraintIndex);
}

void Skin::AddSkin(const Skin& other) {
    if (&other == this) return;
    for (int bone : other._bones) AddBone(bone);
    for (int constraint : other._constraints) AddConstraint(constraint);
    for (const auto& [key, attachment] : other._attachments) _attachments.insert_or_assign(key, attachment);
}

void Skin::AddAttachments(const Skin& other, std::span<const std::string> names) {
    if (&other == this) return;
    for (int bone : other._bones) AddBone(bone);
    for (int constraint : other._constraints) AddConstraint(constraint);
    // Only the name is compared, so a listed name brings in its attachments from whichever slots
    // have it.
    for (const auto& [key, attachment] : other._attachments)
        if (std::find(names.begin(), names.end(), key.second) != names.end()) _attachments.insert_or_assign(key, attachment);
}

} // namespace Engine
