#pragma once

#include "core/tags/tag.h"
#include "engine/assets/asset.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Veltra::Tags {

// A set of tags that also answers from its parent containers. Searches visit each container
// once, so parents that loop or meet again end the search. Main thread only.
class TagContainer : public Engine::AssetType<TagContainer> {
public:
    TagContainer() = default;
    // As authored; the run-time lists are built from these when the asset is enabled.
    explicit TagContainer(std::vector<Tag*> initialTags, std::vector<TagContainer*> initialParents = {});

    // Own tags only.
    int TagCount() const { return static_cast<int>(_tags.size()); }
    Tag* GetTag(int index) const;
    int ParentCount() const { return static_cast<int>(_parentContainers.size()); }
    TagContainer* GetParent(int index) const;

    // Ignored for a tag whose path is already an own tag's.
    void AddTag(Tag* tag);
    // Removes the first own tag with the same path.
    void RemoveTag(const Tag* tag);
    void AddAll(const TagContainer* tags);
    void RemoveAll(const TagContainer* tags);
    // Own tags only; the parents stay.
    void Clear();

    // Own tags in order, then the parents' tags whose paths are not in the list yet.
    std::vector<Tag*> GetAllTags() const;

    // Asks each own tag whether it `Equals(tag, tagOperation)`, then the parents: under
    // HasParent, whether some tag here descends from `tag`.
    bool HasTag(const Tag* tag, TagComparisonOperation tagOperation) const;
    bool HasTag(std::string_view tag) const;
    // Whether this container (parents included) has one of the own tags of `tags`.
    bool HasAny(const TagContainer* tags, TagComparisonOperation tagOperation) const;
    bool HasAny(const std::vector<std::string>& tags) const;
    // Whether this container (parents included) has every own tag of `tags`; always false
    // for a container without own tags, whatever its parents hold.
    bool HasAll(const TagContainer* tags, TagComparisonOperation tagOperation) const;

    // Ignored when `container` is already a parent.
    void AddParentContainer(TagContainer* container);
    void RemoveParentContainer(const TagContainer* container);
    void ClearParentContainers() { _parentContainers.clear(); }

    // Copies the current lists (not the authored ones); tags and parents are shared.
    TagContainer* Clone() const;

protected:
    void OnEnable() override;

private:
    // `ownMatch` answers for one container's own tags.
    template <typename OwnMatch> bool Search(std::uint64_t search, const OwnMatch& ownMatch) const;
    void Collect(std::vector<Tag*>& result, std::uint64_t search) const;
    bool OwnHasPath(const Tag& wanted) const;
    bool OwnHasDescendantOf(const Tag& wanted) const;
    void RebuildHashes() const;

    std::vector<Engine::Weak<Tag>> _initialTags;
    std::vector<Engine::Weak<TagContainer>> _initialParents;
    std::vector<Engine::Weak<Tag>> _tags;
    // The own tags' path hashes, index for index: exact matches scan these before touching a tag.
    mutable std::vector<std::size_t> _pathHashes;
    mutable std::uint64_t _hashGeneration = 0;
    std::vector<Engine::Weak<TagContainer>> _parentContainers;
    // The search that last visited this container.
    mutable std::uint64_t _visitedBy = 0;
};

} // namespace Veltra::Tags
