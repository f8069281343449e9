/*
 * Builds dotted tag paths on first use and compares tags by path, not by object. Reading a path or
 * hash runs InitNow, which asks the parent for its path and so initialises the chain upwards.
 * Refresh recomputes a path and raises a shared generation number that tells containers their
 * stored hashes are stale.
 */
#include "core/tags/tag.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

#include <functional>

namespace Veltra::Tags {

namespace {
std::size_t HashPath(std::string_view path) { return std::hash<std::string_view>{}(path); }
} // namespace

Tag::Tag(Tag* parent, std::string path) : _parent(parent), _path(std::move(path)) {}

const std::string& Tag::Path() const {
    Init();
    return _path;
}

void Tag::InitNow() const {
    _initialising = true;
    const std::string& name = GetName();
    if (_path.empty()) {
        Tag* parent = _parent.Get();
        if (parent && parent->_initialising) {
            // An authored loop of parents: this tag becomes a root so that the path ends.
            Engine::Debug::LogError(
                Engine::format("[Tag] {} is among its own parents; its parent link is dropped", name));
            // With A under B and B under A, reading A first makes B the root with path "B", and A
            // becomes "B.A".
            _parent = nullptr;
            parent = nullptr;
        }
        _path = parent ? parent->Path() + "." + name : name;
    } else if (_path.size() > name.size()) {
        // For name "C" and path "A.B.C" the length is 5 - 1 - 1 = 3, giving parent "A.B", which
        // makes its own parent when initialised.
        _parent = CreateTag(std::string_view(_path).substr(0, _path.size() - name.size() - 1));
    }
    _pathHash = HashPath(_path);
    _init = true;
    _initialising = false;
}

void Tag::Refresh() {
    // An uninitialised tag will compute its path on first read anyway.
    if (!_init) return;
    const Tag* parent = _parent.Get();
    // A tag that is its own parent would otherwise grow from "A" to "A.A". Tags below this one
    // keep their old paths until they are refreshed too.
    _path = parent && parent != this ? parent->Path() + "." + GetName() : GetName();
    _pathHash = HashPath(_path);
    ++_pathGeneration;
}

Tag* Tag::CreateTag(std::string_view path) {
    const auto dot = path.rfind('.');
    const std::string_view name = dot == std::string_view::npos ? path : path.substr(dot + 1);
    // Only the path is passed, with no parent; InitNow derives the parent from it.
    return Engine::Assets::Create<Tag>(name, nullptr, std::string(path));
}

Tag* Tag::CreateTag(std::string_view id, Tag* parent) {
    return Engine::Assets::Create<Tag>(id, parent);
}

bool Tag::HasAncestor(const Tag& other) const {
    // Authored parents may loop. Brent's mark: once the walk comes back to the mark it has been
    // round the whole loop, so every ancestor was compared once.
    const Tag* mark = this;
    int power = 1;
    int steps = 0;
    for (const Tag* parent = _parent.Get(); parent && parent != mark; parent = parent->_parent.Get()) {
        // Must precede the step to the next parent, because Init may fill in that link from an
        // authored path.
        parent->Init();
        if (parent->SamePath(other)) return true;
        // The mark moves to the 1st, 3rd, 7th ancestor and so on, each stretch twice as long.
        if (++steps == power) {
            mark = parent;
            power *= 2;
            steps = 0;
        }
    }
    return false;
}

bool Tag::Equals(const Tag* other, TagComparisonOperation op) const {
    if (!other || other->IsDestroyed()) return false;
    // SamePath and HasAncestor read the stored fields directly, so both tags must be initialised
    // first.
    Init();
    other->Init();
    switch (op) {
    case TagComparisonOperation::Match: return SamePath(*other);
    case TagComparisonOperation::HasParent: return HasAncestor(*other);
    case TagComparisonOperation::MatchOrHasParent: return SamePath(*other) || HasAncestor(*other);
    }
    return false;
}

bool Tag::Equals(std::string_view other) const { return Path() == other; }

bool Tag::Equals(const Engine::Object* other) const {
    if (!other || other->IsDestroyed()) return false;
    if (other == this) return true;
    const auto* tag = dynamic_cast<const Tag*>(other);
    return tag && Equals(tag, TagComparisonOperation::Match);
}

std::size_t Tag::GetHashCode() const {
    Init();
    return _pathHash;
}

} // namespace Veltra::Tags
