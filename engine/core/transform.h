#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

// Position, rotation and scale of a scene object relative to its parent; owns the children.
class Transform final : public Component {
public:
    Transform() { ++_changes; }

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& position);
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& scale);
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    // World scale, exact without skew.
    Vector3 LossyScale() const;

    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }
    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(const Vector3& point) const { return LocalToWorldMatrix().MultiplyPoint3x4(point); }
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const { return Rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const { return LocalToWorldMatrix().MultiplyVector(vector); }
    Vector3 InverseTransformVector(const Vector3& vector) const;

    void Translate(const Vector3& delta, bool inWorldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool inWorldSpace = false);

    Transform* Parent() const { return _parent; }
    // Moves the object under `parent` (none: a root of its scene), keeping its world pose
    // when `worldPositionStays`, else its local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root() const;
    bool IsChildOf(const Transform* ancestor) const;

    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    // A child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

    // Set when the world pose changes; whoever reads it clears it (physics sync).
    bool HasChanged() const { return _hasChanged; }
    void SetHasChanged(bool changed) {
        if (changed) CountChange();
        _hasChanged = changed;
    }
    // Counts pose changes of any transform: one who saw the same count last has nothing new to look at.
    static std::uint64_t Changes() { return _changes; }
    // The same for the transforms physics follows (those of bodies and colliders, moved themselves
    // or by one above them): shadows and pictures moving under an actor are not looked at again.
    static std::uint64_t PhysicsChanges() { return _physicsChanges; }
    // Counts this transform's pose changes, its parents' included: one who read the pose when it
    // stood at the same count has nothing new to read.
    std::uint32_t PoseVersion() const { return _poseVersion; }
    // A body or collider follows this transform from now on (counted on after it goes: a few
    // more looks, and nothing to do while the transform may already be gone).
    void FollowByPhysics() {
        _followedByPhysics = true;
        ++_physicsChanges;
    }

private:
    friend class GameObject;
    friend class Runtime;

    void MarkDirty();
    void CountChange() {
        ++_changes;
        if (_followedByPhysics) ++_physicsChanges;
    }
    std::vector<std::unique_ptr<GameObject>>& SiblingList() const;
    // Takes this object's ownership out of its parent's or scene's list; none when not found.
    std::unique_ptr<GameObject> TakeFromSiblings();
    void SetSceneOfSubtree(int sceneHandle);

    Vector3 _localPosition{0, 0, 0};
    Quaternion _localRotation = Quaternion::Identity();
    Vector3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    mutable Matrix4x4 _localToWorld = Matrix4x4::Identity();
    mutable bool _dirty = true;
    bool _hasChanged = true;
    bool _followedByPhysics = false;
    std::uint32_t _poseVersion = 0;
    static inline std::uint64_t _changes = 0;
    static inline std::uint64_t _physicsChanges = 0;
};

} // namespace Engine
