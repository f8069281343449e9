#pragma once

#include "engine/assets/asset.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Veltra::Tags {

enum class TagComparisonOperation {
    Match = 0,            // the same path
    HasParent = 1,        // the tested tag has the other among its ancestors
    MatchOrHasParent = 2,
};

// A tag with a dotted path: a tag B under a tag A has the path "A.B". Tags with one path are
// the same tag, whichever objects they are. The asset's name is the last segment.
class Tag : public Engine::AssetType<Tag> {
public:
    Tag() = default;
    // As authored: a parent, a full path, or both; a path longer than the name wins and its
    // parents are made from it.
    explicit Tag(Tag* parent, std::string path = {});
    // Authoring, before the path is first read (content wires parents after making the assets).
    void SetParent(Tag* parent) { _parent = parent; }

    const std::string& Path() const;
    // As authored until the path is first read.
    Tag* Parent() const { return _parent.Get(); }
    void Init() const {
        if (!_init) InitNow();
    }
    // Recomputes the path of an initialised tag from its parent and its name.
    void Refresh();

    // A run-time tag named after the last segment of `path`.
    static Tag* CreateTag(std::string_view path);
    static Tag* CreateTag(std::string_view id, Tag* parent);

    bool Equals(const Tag* other, TagComparisonOperation op) const;
    bool Equals(std::string_view other) const;
    // A live tag compares by path; anything else is unequal.
    bool Equals(const Engine::Object* other) const;
    std::size_t GetHashCode() const;
    explicit operator std::string() const { return Path(); }

    friend bool operator==(const Tag& a, const Tag& b) { return a.Equals(&b); }

    // For hash sets of tags: one entry per path. Equal: the same object (both none included),
    // else exactly one none is unequal, else equal paths.
    struct Hash {
        std::size_t operator()(const Tag* tag) const { return tag ? tag->GetHashCode() : 0; }
    };
    struct Equal {
        bool operator()(const Tag* a, const Tag* b) const { return a == b || (a && b && a->Equals(b)); }
    };

private:
    friend class TagContainer;
    // Both initialised.
    bool SamePath(const Tag& other) const { return _pathHash == other._pathHash && _path == other._path; }
    bool HasAncestor(const Tag& other) const;
    void InitNow() const;

    // Filled in lazily by Init, which a const read of the path may run.
    mutable Engine::Weak<Tag> _parent;
    mutable std::string _path;
    mutable std::size_t _pathHash = 0;
    mutable bool _init = false;
    mutable bool _initialising = false;
    // Bumped whenever an initialised tag's path changes, so copies of hashes know they are stale.
    static inline std::uint64_t _pathGeneration = 0;
};

} // namespace Veltra::Tags
