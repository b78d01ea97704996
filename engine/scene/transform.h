#pragma once
// Placement of a scene object: local position, rotation and scale under a parent, and the
// world values, cached and recomputed only after something above them changed.

#include <memory>
#include <span>

#include "engine/core/handle.h"
#include "engine/core/inline_list.h"
#include "engine/core/maths.h"

namespace engine {

class SceneObject;
class Transform;

// Inline for one child: a midge's body is its only one.
using ChildList = InlineList<Transform*, 1>;

class Transform final : public Object {
public:
    Transform(SceneObject& owner, ChildList&& children)
        : _owner(&owner),
          _children(std::move(children)),
          _worldPosition(0.0f),
          _worldRotation(1, 0, 0, 0),
          _worldScale(1.0f) {}
    // The local values of `source`, no parent yet; the world values are computed when first read.
    Transform(SceneObject& owner, const Transform& source, ChildList&& children)
        : _worldDirty(true),
          _matrixDirty(true),
          _inverseDirty(true),
          _owner(&owner),
          _children(std::move(children)),
          _localPosition(source._localPosition),
          _localRotation(source._localRotation),
          _localScale(source._localScale) {}

    SceneObject& GetObject() const { return *_owner; }
    std::string Describe() const override;

    Vector3 LocalPosition() const { return _localPosition; }
    Quaternion LocalRotation() const { return _localRotation; }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalPosition(Vector3 position);
    void SetLocalRotation(Quaternion rotation);
    void SetLocalScale(Vector3 scale);
    void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 Position() const {
        EnsureWorld();
        return _worldPosition;
    }
    Quaternion Rotation() const {
        EnsureWorld();
        return _worldRotation;
    }
    Vector3 LossyScale() const {
        EnsureWorld();
        return _worldScale;
    }
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    // Inline, with the values copied whole: a swarm sets every midge this way every frame, and a
    // rotation returned by value comes back in two halves that are rejoined through memory.
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
        if (!ParentPlacesAsWorld()) {
            SetPositionAndRotationUnderParent(position, rotation);
            return;
        }
        const bool scaleKnown = !_worldDirty;
        _localPosition = position;
        _localRotation = rotation;
        MarkDirty();
        if (scaleKnown) {
            _worldPosition = position;
            _worldRotation = rotation;
            MarkWorldKnown();
        }
    }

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

    // Asks for the lines a frame reads and writes of this transform, ahead of its turn: a walk
    // over many objects otherwise waits on each one's memory in turn.
    void Prefetch() const {
        const char* bytes = reinterpret_cast<const char*>(this);
        __builtin_prefetch(bytes, 1);
        __builtin_prefetch(bytes + 64, 1);
        __builtin_prefetch(bytes + 128, 1);
    }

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

    // Inline: a swarm marks every midge every frame, and its children are dirty already.
    void MarkDirty() {
        _worldDirty = true;
        _matrixDirty = true;
        _inverseDirty = true;
        _inverseRotationDirty = true;
        _placesAsWorldDirty = true;
        if (!_childrenDirty) MarkChildrenDirty();
    }
    void MarkChildrenDirty();
    void EnsureWorld() const {
        if (_worldDirty) RecomputeWorld();
    }
    void RecomputeWorld() const;
    void MarkWorldKnown() const {
        _worldDirty = false;
        if (_parent != nullptr) _parent->_childrenDirty = false;
    }
    // Cached: every child set in world space under a still parent turns by it.
    const Quaternion& InverseRotation() const;
    struct Inverses {
        Matrix4 matrix;
        Quaternion rotation;
    };
    // Made on first use, with every cache in it out of date.
    Matrix4& WorldMatrix() const;
    Inverses& InverseCaches() const;
    // Children of a holder at the origin (a swarm's) keep their world values as local ones.
    bool PlacesAsWorld() const {
        if (_placesAsWorldDirty) RecomputePlacesAsWorld();
        return _placesAsWorld;
    }
    void RecomputePlacesAsWorld() const;
    // A world value as a local one under the present parent; inline for the common case, where it
    // is the value itself.
    Vector3 LocalPositionOf(Vector3 world) const {
        return ParentPlacesAsWorld() ? world : LocalPositionUnderParent(world);
    }
    Quaternion LocalRotationOf(Quaternion world) const {
        return ParentPlacesAsWorld() ? world : LocalRotationUnderParent(world);
    }
    bool ParentPlacesAsWorld() const { return _parent == nullptr || _parent->PlacesAsWorld(); }
    Vector3 LocalPositionUnderParent(Vector3 world) const;
    Quaternion LocalRotationUnderParent(Quaternion world) const;
    void SetPositionAndRotationUnderParent(Vector3 position, Quaternion rotation);
    void DetachFromParent();

    // What a frame reads and writes comes first, within two cache lines; the matrices last.
    mutable bool _worldDirty = false;
    mutable bool _matrixDirty = false;
    mutable bool _inverseDirty = false;
    mutable bool _inverseRotationDirty = true;
    mutable bool _placesAsWorld = true;
    mutable bool _placesAsWorldDirty = true;
    mutable bool _childrenDirty = false;  // every child is world-dirty: marking need not visit them
    SceneObject* _owner;
    Transform* _parent = nullptr;
    ChildList _children;

    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1.0f};

    // Caches, valid while their flags above are clear. The matrices and inverses live apart, made
    // only for the transforms that read them: headless, a midge never does.
    mutable Vector3 _worldPosition;
    mutable Quaternion _worldRotation;
    mutable Vector3 _worldScale;
    mutable std::unique_ptr<Matrix4> _worldMatrix;
    mutable std::unique_ptr<Inverses> _inverses;
};

}  // namespace engine
