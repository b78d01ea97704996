/*
 * Keeps world values and matrices in step with the local ones, lazily. A setter writes local
 * values and marks this transform and its descendants out of date; a later read recomputes what it
 * needs, parents first. World-space setters convert their value to the parent's space and, where
 * the other world values were current, store the result so that nothing is recomputed. All of this
 * rests on one rule: below a world-dirty transform everything is world-dirty too, so marking can
 * stop there.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

std::string Transform::Describe() const { return "the transform of " + _owner->Describe(); }
namespace {

// Scaling the rotation's columns and putting the position in the fourth applies scale first, then
// rotation, then translation: with scale 2, no rotation and position (5, 0, 0), the point (1, 0,
// 0) goes to (7, 0, 0).
Matrix4 Compose(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.0f);
    return m;
}

}  // namespace

Matrix4& Transform::WorldMatrix() const {
    // The flag can be clear before the matrix exists, as in a newly built transform, so creating
    // the matrix must set it. Callers therefore test the flag only after this call; the inverses
    // below follow the same order.
    if (!_worldMatrix) {
        _worldMatrix = std::make_unique<Matrix4>();
        _matrixDirty = true;
    }
    return *_worldMatrix;
}

Transform::Inverses& Transform::InverseCaches() const {
    if (!_inverses) {
        _inverses = std::make_unique<Inverses>();
        _inverseDirty = true;
        _inverseRotationDirty = true;
    }
    return *_inverses;
}

void Transform::SetLocalPosition(Vector3 position) {
    _localPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    _localRotation = rotation;
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 scale) {
    _localScale = scale;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(Vector3 position, Quaternion rotation) {
    _localPosition = position;
    _localRotation = rotation;
    MarkDirty();
}

void Transform::SetPosition(Vector3 position) {
    // Taken before MarkDirty, which sets the flag. Had the world values been out of date already,
    // marking them known after storing only the position would present an old rotation and scale
    // as current.
    const bool rotationKnown = !_worldDirty;
    _localPosition = LocalPositionOf(position);
    MarkDirty();
    // The new world position is known and the world rotation did not change: no recomputing.
    if (rotationKnown) {
        _worldPosition = position;
        MarkWorldKnown();
    }
}

void Transform::SetRotation(Quaternion rotation) {
    const bool positionKnown = !_worldDirty;
    _localRotation = LocalRotationOf(rotation);
    MarkDirty();
    if (positionKnown) {
        _worldRotation = rotation;
        MarkWorldKnown();
    }
}

void Transform::SetPositionAndRotationUnderParent(Vector3 position, Quaternion rotation) {
    const bool scaleKnown = !_worldDirty;
    _localPosition = LocalPositionUnderParent(position);
    _localRotation = LocalRotationUnderParent(rotation);
    MarkDirty();
    if (scaleKnown) {
        _worldPosition = position;
        _worldRotation = rotation;
        MarkWorldKnown();
    }
}

Vector3 Transform::LocalPositionUnderParent(Vector3 world) const {
    return Vector3(_parent->WorldToLocal() * Vector4(world, 1.0f));
}

Quaternion Transform::LocalRotationUnderParent(Quaternion world) const {
    return _parent->InverseRotation() * world;
}

void Transform::Translate(Vector3 offset, bool worldSpace) {
    // An offset along the object's own axes is turned by its world rotation but not scaled, so it
    // keeps its length in world units.
    SetPosition(Position() + (worldSpace ? offset : Rotation() * offset));
}

const Matrix4& Transform::LocalToWorld() const {
    // Needed although the matrix is built from local values: if the matrix became current while
    // the world flag stayed dirty, the next change to a parent would skip this transform and leave
    // the matrix old.
    EnsureWorld();
    Matrix4& matrix = WorldMatrix();
    if (_matrixDirty) {
        const Matrix4 local = Compose(_localPosition, _localRotation, _localScale);
        matrix = _parent == nullptr ? local : _parent->LocalToWorld() * local;
        _matrixDirty = false;
    }
    return matrix;
}

const Quaternion& Transform::InverseRotation() const {
    const Quaternion rotation = Rotation();
    Inverses& inverses = InverseCaches();
    if (_inverseRotationDirty) {
        inverses.rotation = glm::inverse(rotation);
        _inverseRotationDirty = false;
    }
    return inverses.rotation;
}

void Transform::RecomputePlacesAsWorld() const {
    EnsureWorld();
    // The match must be exact, because children of such a transform use their local values as
    // world values without any arithmetic.
    _placesAsWorld =
        _worldPosition == vectors::Zero && _worldRotation == IdentityRotation() && _worldScale == vectors::One;
    _placesAsWorldDirty = false;
}

const Matrix4& Transform::WorldToLocal() const {
    const Matrix4& forward = LocalToWorld();
    Inverses& inverses = InverseCaches();
    if (_inverseDirty) {
        inverses.matrix = glm::inverse(forward);
        _inverseDirty = false;
    }
    return inverses.matrix;
}

Vector3 Transform::TransformPoint(Vector3 local) const { return Vector3(LocalToWorld() * Vector4(local, 1.0f)); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const { return Vector3(WorldToLocal() * Vector4(world, 1.0f)); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) {
        throw std::invalid_argument("SetParent: '" + _owner->Name() + "' cannot become a child of its own descendant");
    }
    // Read before detaching, while the old parent still defines the world placement.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    DetachFromParent();
    _parent = parent;
    if (parent != nullptr) parent->_children.push_back(this);
    if (worldPositionStays) {
        _localPosition = LocalPositionOf(worldPosition);
        _localRotation = LocalRotationOf(worldRotation);
        // Dividing by component undoes the product in RecomputeWorld: a world scale of 6 under a
        // parent of scale 2 becomes a local scale of 3.
        _localScale = parent == nullptr ? worldScale : worldScale / parent->LossyScale();
    }
    MarkDirty();
    _owner->GetWorld().OnParentChanged(*_owner);
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        throw std::out_of_range("GetChild: index " + std::to_string(index) + " out of range for '" + _owner->Name() +
                                "' with " + std::to_string(ChildCount()) + " children");
    }
    return *_children[static_cast<std::size_t>(index)];
}

int Transform::SiblingIndex() const {
    if (_parent == nullptr) return 0;
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// Looks at direct children only and returns the first match in child order.
Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : _children) {
        if (child->_owner->Name() == childName) return child;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at the parent, so a transform does not count as its own child; SetParent
    // tests that case separately.
    for (const Transform* t = _parent; t != nullptr; t = t->_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent != nullptr) t = t->_parent;
    return *t;
}

// Children nobody read since the last change need no visit: a swarm's midges move every frame,
// and headless nothing reads their bodies.
void Transform::MarkChildrenDirty() {
    for (Transform* child : _children) {
        // A dirty child has only dirty descendants: cleaning any of them cleans it first.
        if (!child->_worldDirty) child->MarkDirty();
    }
    // Stays set until a child's world values become known, when MarkWorldKnown clears it so that
    // the next change here visits the children again.
    _childrenDirty = true;
}

void Transform::RecomputeWorld() const {
    if (_parent == nullptr || _parent->PlacesAsWorld()) {
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    } else {
        _worldPosition = Vector3(_parent->LocalToWorld() * Vector4(_localPosition, 1.0f));
        _worldRotation = _parent->Rotation() * _localRotation;
        // The parent's cached scale can be read directly, because the calls above have already
        // brought its world values up to date.
        _worldScale = _parent->_worldScale * _localScale;
    }
    MarkWorldKnown();
}

void Transform::DetachFromParent() {
    if (_parent == nullptr) return;
    _parent->_children.Remove(this);
    _parent = nullptr;
}

}  // namespace engine
