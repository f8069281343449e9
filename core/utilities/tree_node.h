#pragma once

#include "engine/core/format.h"
#include "engine/core/log.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <ranges>
#include <utility>
#include <vector>

namespace Veltra::Patterns {

// A node of a generic tree. Children are shared, so a removed child lives on with whoever
// holds it; the parent link is weak and reads as none once the parent is gone.
template <typename T>
class TreeNode {
public:
    using NodePtr = std::shared_ptr<TreeNode>;

    explicit TreeNode(T value) : _value(std::move(value)) {}
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    // None, with an error, for an index outside the children.
    TreeNode* operator[](int i) const {
        if (i < 0 || static_cast<std::size_t>(i) >= _children.size()) {
            Engine::Debug::LogError(Engine::format("[TreeNode] child index {} is out of range.", i));
            return nullptr;
        }
        return _children[static_cast<std::size_t>(i)].get();
    }

    TreeNode* Parent() const {
        std::shared_ptr<TreeNode*> parent = _parent.lock();
        return parent ? *parent : nullptr;
    }
    void SetParent(TreeNode* parent) {
        if (parent)
            _parent = parent->_self;
        else
            _parent.reset();
    }

    const T& Value() const { return _value; }
    const std::vector<NodePtr>& Children() const { return _children; }

    NodePtr AddChild(T value) {
        auto child = std::make_shared<TreeNode>(std::move(value));
        child->SetParent(this);
        _children.push_back(child);
        return child;
    }
    template <typename... Values> std::vector<NodePtr> AddChildren(Values&&... values) {
        std::vector<NodePtr> added;
        added.reserve(sizeof...(values));
        (added.push_back(AddChild(T(std::forward<Values>(values)))), ...);
        return added;
    }
    // The removed node keeps its parent link.
    bool RemoveChild(const TreeNode* node) {
        for (auto it = _children.begin(); it != _children.end(); ++it)
            if (it->get() == node) {
                _children.erase(it);
                return true;
            }
        return false;
    }

    // Pre-order: this node's value, then each child's subtree in order.
    template <typename Action> void Traverse(Action&& action) const {
        action(_value);
        for (const NodePtr& child : _children) child->Traverse(action);
    }

    // Pre-order search by the value's own equality.
    TreeNode* FindNodeWithValue(const T& value) {
        if (_value == value) return this;
        for (const NodePtr& child : _children)
            if (TreeNode* found = child->FindNodeWithValue(value)) return found;
        return nullptr;
    }

    class FlattenView;
    // The values in pre-order, produced as they are walked; a value equal to one already
    // produced is left out.
    FlattenView Flatten() const { return FlattenView(this); }

private:
    T _value;
    std::vector<NodePtr> _children;
    std::weak_ptr<TreeNode*> _parent;
    // What the parent links of the children point at; it goes with the node.
    std::shared_ptr<TreeNode*> _self = std::make_shared<TreeNode*>(this);
};

template <typename T>
class TreeNode<T>::FlattenView {
public:
    class Iterator {
    public:
        using iterator_concept = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(const TreeNode* root) {
            if (root) _pending.push_back({root, 0});
            Advance(true);
        }

        const T& operator*() const { return *_yielded.back(); }
        Iterator& operator++() {
            Advance(false);
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) { return it._done; }

    private:
        struct Frame {
            const TreeNode* node;
            std::size_t nextChild;
        };

        bool Seen(const T& value) const {
            for (const T* yielded : _yielded)
                if (*yielded == value) return true;
            return false;
        }

        // Walks to the next node whose value is new; the first call starts at the root.
        void Advance(bool atRoot) {
            bool visitTop = atRoot;
            while (!_pending.empty()) {
                if (visitTop) {
                    const T& value = _pending.back().node->_value;
                    if (!Seen(value)) {
                        _yielded.push_back(&value);
                        return;
                    }
                }
                Frame& top = _pending.back();
                if (top.nextChild < top.node->_children.size()) {
                    _pending.push_back({top.node->_children[top.nextChild++].get(), 0});
                    visitTop = true;
                } else {
                    _pending.pop_back();
                    visitTop = false;
                }
            }
            _done = true;
        }

        std::vector<Frame> _pending;
        std::vector<const T*> _yielded;
        bool _done = false;
    };

    explicit FlattenView(const TreeNode* root) : _root(root) {}
    Iterator begin() const { return Iterator(_root); }
    std::default_sentinel_t end() const { return {}; }

private:
    const TreeNode* _root = nullptr;
};

} // namespace Veltra::Patterns
