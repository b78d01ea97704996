#pragma once
// Placement of a scene object: local position, rotation and scale under a parent, and the
// world values, cached and recomputed only after something above them changed.

#include <span>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/maths.h"

namespace engine {

class SceneObject;

class Transform final : public Object {
public:
    Transform(SceneObject& owner, std::vector<Transform*>&& children)
        : _owner(&owner),
          _children(std::move(children)),
          _worldPosition(0.0f),
          _worldRotation(1, 0, 0, 0),
          _worldMatrix(1.0f),
          _inverseMatrix(1.0f) {}
    // The local values of `source`, no parent yet; the world values are computed when first read.
    Transform(SceneObject& owner, const Transform& source, std::vector<Transform*>&& children)
        : _owner(&owner),
          _children(std::move(children)),
          _localPosition(source._localPosition),
          _localRotation(source._localRotation),
          _localScale(source._localScale),
          _worldDirty(true),
          _matrixDirty(true),
          _inverseDirty(true) {}

    SceneObject& GetObject() const { return *_owner; }

    Vector3 LocalPosition() const { return _localPosition; }
    Quaternion LocalRotation() const { return _localRotation; }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalPosition(Vector3 position);
    void SetLocalRotation(Quaternion rotation);
    void SetLocalScale(Vector3 scale);
    void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 Forward() const { return Rotation() * vectors::Forward; }
    Vector3 Right() const { return Rotation() * vectors::Right; }
    Vector3 Up() const { return Rotation() * vectors::Up; }
    Vector3 EulerAngles() const { return engine::EulerAngles(Rotation()); }

    // Moves by `offset` along the object's own axes (default) or the world's.
    void Translate(Vector3 offset, bool worldSpace = false);

    const Matrix4& LocalToWorld() const;
    // Cached like LocalToWorld: children placed in world space under a still parent (a swarm
    // under its holder) reuse one inverse.
    const Matrix4& WorldToLocal() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }

    Transform* Parent() const { return _parent; }
    // Keeps the world placement unless `worldPositionStays` is false, when the local
    // values stay and the world placement follows the new parent.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::span<Transform* const> Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform& GetChild(int index) const;
    int SiblingIndex() const;
    Transform* Find(std::string_view childName) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

private:
    friend class World;

    void MarkDirty();
    void EnsureWorld() const;
    void DetachFromParent();

    SceneObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;

    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1.0f};

    // Caches, valid while their flags below are clear.
    mutable Vector3 _worldPosition;
    mutable Quaternion _worldRotation;
    mutable Matrix4 _worldMatrix;
    mutable Matrix4 _inverseMatrix;
    mutable bool _worldDirty = false;
    mutable bool _matrixDirty = false;
    mutable bool _inverseDirty = false;
};

}  // namespace engine
