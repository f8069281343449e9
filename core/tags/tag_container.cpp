/*
 * Holds a list of tags with a parallel list of their path hashes, and answers queries over the
 * container and its parent containers, depth first. A search takes a fresh number and stamps it on
 * the containers it visits, so shared parents and loops of parents are visited once. Methods that
 * change the tags must keep both lists the same length and in the same order.
 */
#include "core/tags/tag_container.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

#include <algorithm>

namespace Veltra::Tags {

namespace {

// One counter serves all containers, because searches from different starting points can reach the
// same parent.
std::uint64_t gLastSearch = 0;
std::uint64_t NextSearch() { return ++gLastSearch; }

bool ContainsPath(const std::vector<Tag*>& tags, const Tag& tag) {
    return std::any_of(tags.begin(), tags.end(),
                       [&tag](const Tag* t) { return t->Equals(&tag, TagComparisonOperation::Match); });
}

} // namespace

TagContainer::TagContainer(std::vector<Tag*> initialTags, std::vector<TagContainer*> initialParents)
    : _initialTags(initialTags.begin(), initialTags.end()),
      _initialParents(initialParents.begin(), initialParents.end()) {}

// Run-time tags and parents are replaced by the authored ones each time this runs.
void TagContainer::OnEnable() {
    _tags = _initialTags;
    RebuildHashes(); // reading the hashes initialises the tags
    _parentContainers = _initialParents;
}

void TagContainer::RebuildHashes() const {
    _pathHashes.resize(_tags.size());
    for (std::size_t i = 0; i < _tags.size(); ++i) {
        const Tag* t = _tags[i].Get();
        // The 0 for a missing tag keeps later hashes at their tag's index; OwnHasPath still checks
        // the tag itself, so a real hash of 0 does not match it.
        _pathHashes[i] = t ? t->GetHashCode() : 0;
    }
    // Lets OwnHasPath skip the rebuild until some tag's Refresh raises the generation.
    _hashGeneration = Tag::_pathGeneration;
}

// Parent containers stay, so HasTag can still succeed through them.
void TagContainer::Clear() {
    _tags.clear();
    _pathHashes.clear();
}

Tag* TagContainer::GetTag(int index) const {
    if (index < 0 || index >= TagCount()) {
        Engine::Debug::LogError(
            Engine::format("[TagContainer] tag index {} is out of range ({} tags)", index, TagCount()));
        return nullptr;
    }
    // A valid index can still give null when the tag there was destroyed.
    return _tags[index].Get();
}

TagContainer* TagContainer::GetParent(int index) const {
    if (index < 0 || index >= ParentCount()) {
        Engine::Debug::LogError(
            Engine::format("[TagContainer] parent index {} is out of range ({} parents)", index, ParentCount()));
        return nullptr;
    }
    return _parentContainers[index].Get();
}

void TagContainer::AddTag(Tag* tag) {
    if (!tag || tag->IsDestroyed()) return;
    tag->Init();
    // Only this container's own tags are checked; one already inherited from a parent is still
    // added.
    for (const auto& own : _tags)
        if (const Tag* t = own.Get(); t && t->Equals(tag, TagComparisonOperation::Match)) return;
    _tags.emplace_back(tag);
    _pathHashes.push_back(tag->GetHashCode());
}

void TagContainer::RemoveTag(const Tag* tag) {
    if (!tag || tag->IsDestroyed()) return;
    auto found = std::find_if(_tags.begin(), _tags.end(), [tag](const Engine::Weak<Tag>& own) {
        const Tag* t = own.Get();
        return t && t->Equals(tag, TagComparisonOperation::Match);
    });
    if (found == _tags.end()) return;
    // The index comes from `found`, so the hash must go before erasing from `_tags` invalidates
    // that iterator.
    _pathHashes.erase(_pathHashes.begin() + (found - _tags.begin()));
    _tags.erase(found);
}

// Takes only the other container's own tags, not its parents'. Given this container itself,
// nothing is added, since each tag is found present before the list could grow.
void TagContainer::AddAll(const TagContainer* tags) {
    if (!tags || tags->IsDestroyed()) return;
    for (const auto& tag : tags->_tags) AddTag(tag.Get());
}

void TagContainer::RemoveAll(const TagContainer* tags) {
    if (!tags || tags->IsDestroyed()) return;
    if (tags == this) {
        // Removing its own tags one by one from the list being walked: walk a copy instead.
        const std::vector<Engine::Weak<Tag>> own = _tags;
        for (const auto& tag : own) RemoveTag(tag.Get());
        return;
    }
    for (const auto& tag : tags->_tags) RemoveTag(tag.Get());
}

// Own tags come first, as listed; a parent's tag is added only if its path is not there yet. Own A
// with a parent holding A and B gives A, B.
std::vector<Tag*> TagContainer::GetAllTags() const {
    std::vector<Tag*> result;
    result.reserve(_tags.size());
    for (const auto& own : _tags)
        if (Tag* t = own.Get()) result.push_back(t);
    const std::uint64_t search = NextSearch();
    // Stamped before the walk so that a loop of parents does not come back to this container.
    _visitedBy = search;
    for (const auto& parent : _parentContainers)
        if (const TagContainer* p = parent.Get(); p && p->_visitedBy != search) p->Collect(result, search);
    return result;
}

void TagContainer::Collect(std::vector<Tag*>& result, std::uint64_t search) const {
    _visitedBy = search;
    for (const auto& own : _tags)
        if (Tag* t = own.Get(); t && !ContainsPath(result, *t)) result.push_back(t);
    for (const auto& parent : _parentContainers)
        if (const TagContainer* p = parent.Get(); p && p->_visitedBy != search) p->Collect(result, search);
}

// `ownMatch` judges just the container it is given, and the walk stops at the first hit. It must
// not start another search, which would overwrite the stamps this one relies on.
template <typename OwnMatch> bool TagContainer::Search(std::uint64_t search, const OwnMatch& ownMatch) const {
    // A container seen before in this search answered already (or is an ancestor still being asked).
    _visitedBy = search;
    if (ownMatch(*this)) return true;
    for (const auto& parent : _parentContainers)
        if (const TagContainer* p = parent.Get(); p && p->_visitedBy != search && p->Search(search, ownMatch))
            return true;
    return false;
}

// Expects `wanted` to be initialised, as HasTag ensures. The hash rules out mismatches cheaply,
// and comparing the paths settles hash collisions.
bool TagContainer::OwnHasPath(const Tag& wanted) const {
    if (_hashGeneration != Tag::_pathGeneration) RebuildHashes();
    for (std::size_t i = 0; i < _pathHashes.size(); ++i)
        if (_pathHashes[i] == wanted._pathHash)
            if (const Tag* t = _tags[i].Get(); t && t->_path == wanted._path) return true;
    return false;
}

// An own tag "A.B.C" counts for "A" and "A.B" but not for "A.B.C" itself. HasAncestor does not
// initialise its own tag, so this relies on AddTag and RebuildHashes having done so.
bool TagContainer::OwnHasDescendantOf(const Tag& wanted) const {
    for (const auto& own : _tags)
        if (const Tag* t = own.Get(); t && t->HasAncestor(wanted)) return true;
    return false;
}

bool TagContainer::HasTag(const Tag* tag, TagComparisonOperation tagOperation) const {
    if (!tag || tag->IsDestroyed()) return false;
    tag->Init();
    const Tag& wanted = *tag;
    switch (tagOperation) {
    case TagComparisonOperation::Match:
        return Search(NextSearch(), [&wanted](const TagContainer& c) { return c.OwnHasPath(wanted); });
    case TagComparisonOperation::HasParent:
        return Search(NextSearch(), [&wanted](const TagContainer& c) { return c.OwnHasDescendantOf(wanted); });
    case TagComparisonOperation::MatchOrHasParent:
        return Search(NextSearch(), [&wanted](const TagContainer& c) {
            return c.OwnHasPath(wanted) || c.OwnHasDescendantOf(wanted);
        });
    }
    return false;
}

// Compares path text directly, so the caller needs no Tag object.
bool TagContainer::HasTag(std::string_view tag) const {
    return Search(NextSearch(), [tag](const TagContainer& c) {
        return std::any_of(c._tags.begin(), c._tags.end(), [tag](const Engine::Weak<Tag>& own) {
            const Tag* t = own.Get();
            return t && t->Path() == tag;
        });
    });
}

// Wanted tags are the other container's own ones, while each is looked up here and in the parents.
// An empty list gives false.
bool TagContainer::HasAny(const TagContainer* tags, TagComparisonOperation tagOperation) const {
    if (!tags || tags->IsDestroyed()) return false;
    for (const auto& wanted : tags->_tags)
        if (HasTag(wanted.Get(), tagOperation)) return true;
    return false;
}

bool TagContainer::HasAny(const std::vector<std::string>& tags) const {
    for (const std::string& path : tags)
        if (HasTag(std::string_view(path))) return true;
    return false;
}

bool TagContainer::HasAll(const TagContainer* tags, TagComparisonOperation tagOperation) const {
    if (!tags || tags->IsDestroyed()) return false;
    // Parents are not asked when this container has no tags of its own, and the answer is false
    // even for an empty `tags`. With own tags, an empty `tags` gives true.
    if (_tags.empty()) return false;
    for (const auto& wanted : tags->_tags)
        if (!HasTag(wanted.Get(), tagOperation)) return false;
    return true;
}

void TagContainer::AddParentContainer(TagContainer* container) {
    if (!container || container->IsDestroyed()) return;
    // Only the same object counts as a duplicate. Loops are accepted because searches stamp what
    // they visit.
    for (const auto& parent : _parentContainers)
        if (parent.Get() == container) return;
    _parentContainers.emplace_back(container);
}

void TagContainer::RemoveParentContainer(const TagContainer* container) {
    if (!container) return;
    auto found = std::find_if(_parentContainers.begin(), _parentContainers.end(),
                              [container](const Engine::Weak<TagContainer>& p) { return p.Get() == container; });
    if (found != _parentContainers.end()) _parentContainers.erase(found);
}

// The copy has its own lists but refers to the same tags and parent containers as the original.
TagContainer* TagContainer::Clone() const {
    TagContainer* copy = Engine::Assets::Clone(this);
    if (!copy) return nullptr;
    // Enabling the copy rebuilt its lists from the authored arrays.
    copy->_tags = _tags;
    // Needed explicitly: the hashes made on enabling belong to the authored tags, and the
    // generation check would not notice that the list was replaced.
    copy->RebuildHashes();
    copy->_parentContainers = _parentContainers;
    return copy;
}

} // namespace Veltra::Tags
