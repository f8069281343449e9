/*
 * Keeps a tree of local poses and derives world poses from it on demand. Setters store local
 * values and call MarkDirty, which spreads down the children; LocalToWorldMatrix later rebuilds
 * the cached matrix, going up through the parents. World setters convert into the parent's space
 * and then use the local setters. Each object is owned by one sibling list, its parent's children
 * or its scene's roots, and reparenting moves that ownership, the scene handle and the pose
 * together.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime_state.h"

#include <algorithm>

namespace Engine {

// The change counters move on every call, but the walk down happens only if the matrix was read or
// the changed flag cleared since the last one. Several setters in a row therefore cost one walk.
void Transform::MarkDirty() {
    CountChange();
    // Dirty and unread since, so its count and its descendants' moved on already.
    if (_dirty && _hasChanged) return;
    ++_poseVersion;
    _dirty = true;
    _hasChanged = true;
    for (auto& child : _children) child->GetTransform()->MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& position) {
    _localPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    _localRotation = rotation.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& scale) {
    _localScale = scale;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    _localPosition = position;
    _localRotation = rotation.Normalized();
    MarkDirty();
}

// Reading a child also refreshes its dirty ancestors, so a transform with a current matrix has
// ancestors with current matrices.
const Matrix4x4& Transform::LocalToWorldMatrix() const {
    if (_dirty) {
        Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
        // The parent's matrix stands on the left, so a point goes through the local pose first and
        // the parent's after it.
        _localToWorld = _parent ? _parent->LocalToWorldMatrix() * local : local;
        _dirty = false;
    }
    return _localToWorld;
}

Vector3 Transform::Position() const { return LocalToWorldMatrix().GetPosition(); }

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

// Multiplies local rotations up the chain instead of taking them from the matrix, so scale never
// enters. Nothing is cached: the cost grows with depth.
Quaternion Transform::Rotation() const {
    Quaternion rotation = _localRotation;
    for (const Transform* t = _parent; t; t = t->_parent) rotation = t->_localRotation * rotation;
    return rotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    // World rotation is parent times local, so the parent's inverse on the left leaves the local
    // part.
    SetLocalRotation(_parent ? Quaternion::Inverse(_parent->Rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::LossyScale() const {
    Vector3 scale = _localScale;
    for (const Transform* t = _parent; t; t = t->_parent)
        scale = Vector3(scale.x * t->_localScale.x, scale.y * t->_localScale.y, scale.z * t->_localScale.z);
    return scale;
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return WorldToLocalMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(Rotation()) * direction;
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    return WorldToLocalMatrix().MultiplyVector(vector);
}

void Transform::Translate(const Vector3& delta, bool inWorldSpace) {
    // A local delta is rotated but not scaled: (1, 0, 0) moves one world unit even on an object
    // scaled by 5.
    SetPosition(Position() + (inWorldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool inWorldSpace) {
    Quaternion rotation = Quaternion::Euler(eulerDegrees);
    if (inWorldSpace)
        SetRotation(rotation * Rotation());
    else
        SetLocalRotation(_localRotation * rotation);
}

Transform* Transform::Root() const {
    const Transform* t = this;
    while (t->_parent) t = t->_parent;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        Debug::LogError("[Transform] child index out of range");
        return nullptr;
    }
    return _children[static_cast<std::size_t>(index)]->GetTransform();
}

// Follows one name per level: "a/b" takes the first child named a, then looks for b only under it,
// without going back to a second a. An empty path gives this transform, and a missing name gives
// null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& child : current->_children)
            if (child->GetName() == name) {
                next = child->GetTransform();
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// Returns the live owning list, not a copy, so callers that edit it move ownership.
std::vector<std::unique_ptr<GameObject>>& Transform::SiblingList() const {
    if (_parent) return _parent->_children;
    auto& state = internal::State();
    internal::SceneData* scene = state.FindScene(GetGameObject()->_sceneHandle);
    if (!scene) {
        // Every live root belongs to a loaded scene; an orphan would mean a lost object.
        Debug::LogError("[Transform] root object without a scene");
        std::terminate();
    }
    return scene->roots;
}

std::unique_ptr<GameObject> Transform::TakeFromSiblings() {
    auto& siblings = SiblingList();
    GameObject* self = GetGameObject();
    auto it = std::find_if(siblings.begin(), siblings.end(), [self](auto& p) { return p.get() == self; });
    if (it == siblings.end()) return nullptr;
    // Ownership must leave the slot before the erase, which would otherwise destroy the object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    return owned;
}

// Descendants carry the handle too, so one that later becomes a root is looked up in the right
// scene.
void Transform::SetSceneOfSubtree(int sceneHandle) {
    GetGameObject()->_sceneHandle = sceneHandle;
    for (auto& child : _children) child->GetTransform()->SetSceneOfSubtree(sceneHandle);
}

int Transform::GetSiblingIndex() const {
    auto& siblings = SiblingList();
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == GetGameObject()) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = SiblingList();
    int current = GetSiblingIndex();
    if (current < 0) return;
    // The clamp is what lets SetAsLastSibling pass a huge index. The list holds at least this
    // object here, so the upper bound is never negative.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (index == current) return;
    std::unique_ptr<GameObject> owned = std::move(siblings[static_cast<std::size_t>(current)]);
    siblings.erase(siblings.begin() + current);
    // The index counts positions after the removal: moving A to 2 in A, B, C, D leaves B, C, D and
    // then gives B, C, A, D.
    siblings.insert(siblings.begin() + index, std::move(owned));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    GameObject* self = GetGameObject();
    // IsChildOf is also true for the transform itself, so this refuses both self and descendants.
    // A cycle would make the walks up the parents endless.
    if (parent && (parent->IsDestroyed() || parent->GetGameObject()->_destroying || parent->IsChildOf(this))) {
        Debug::LogError("[Transform] cannot parent an object under itself or a destroyed object");
        return;
    }
    if (self->_destroying) return;
    // The world pose is read before relinking, because these getters go through the old parent.
    Vector3 worldPosition = Position();
    Quaternion worldRotation = Rotation();
    Vector3 worldScale = LossyScale();

    // Must run while _parent is still the old one, since SiblingList chooses the list by it.
    std::unique_ptr<GameObject> owned = TakeFromSiblings();
    if (!owned) return;

    int sceneHandle;
    if (parent) {
        sceneHandle = parent->GetGameObject()->_sceneHandle;
        _parent = parent;
        parent->_children.push_back(std::move(owned));
    } else {
        auto& state = internal::State();
        _parent = nullptr;
        internal::SceneData* scene = state.FindScene(self->_sceneHandle);
        if (!scene) scene = state.ActiveSceneData();
        sceneHandle = scene->handle;
        scene->roots.push_back(std::move(owned));
    }
    SetSceneOfSubtree(sceneHandle);

    if (worldPositionStays) {
        if (_parent) {
            _localPosition = _parent->InverseTransformPoint(worldPosition);
            _localRotation = (Quaternion::Inverse(_parent->Rotation()) * worldRotation).Normalized();
            Vector3 parentScale = _parent->LossyScale();
            // A zero parent scale cannot be divided out, so the world value is kept: 6 under 2
            // gives 3, 6 under 0 stays 6.
            auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
            _localScale = Vector3(safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                                  safeDiv(worldScale.z, parentScale.z));
        } else {
            _localPosition = worldPosition;
            _localRotation = worldRotation;
            _localScale = worldScale;
        }
    }
    _dirty = false; // force the walk below
    _hasChanged = false;
    MarkDirty();
    // Runs last, once links, scene handles and pose are settled.
    self->RefreshActiveInHierarchy();
}

} // namespace Engine
