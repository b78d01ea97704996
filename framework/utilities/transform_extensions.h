#pragma once
// Transform helpers: the root, the children, components of descendants, and edits of single
// components of the world position (never the local one).

#include <vector>

#include "engine/core/maths.h"
#include "engine/scene/scene_object.h"

namespace tarnel {

class TransformExtensions {
public:
    static engine::Transform& GetRoot(engine::Transform& transform);
    // The direct children in index order.
    static std::vector<engine::Transform*> GetChildren(const engine::Transform& transform);

    // The T components of the object's descendants, inactive ones too, depth first with every
    // child's descendants before the child itself, siblings in index order; the object's own T
    // comes first when includingParent is set.
    template <class T>
    static std::vector<T*> GetComponentsInChildrenRecursively(const engine::SceneObject& object,
                                                              bool includingParent = false) {
        std::vector<T*> found;
        if (includingParent) {
            if (T* own = object.GetComponent<T>()) found.push_back(own);
        }
        CollectBelow(object.GetTransform(), found);
        return found;
    }

    static void SetX(engine::Transform& transform, float value);
    static void SetY(engine::Transform& transform, float value);
    static void SetZ(engine::Transform& transform, float value);
    static void MoveX(engine::Transform& transform, float delta);
    static void MoveY(engine::Transform& transform, float delta);
    static void MoveZ(engine::Transform& transform, float delta);
    static void SetXY(engine::Transform& transform, engine::Vector2 xy);
    static void MoveXY(engine::Transform& transform, engine::Vector2 xy);

private:
    template <class T>
    static void CollectBelow(const engine::Transform& transform, std::vector<T*>& found) {
        const int count = transform.ChildCount();
        for (int i = 0; i < count; ++i) {
            const engine::Transform& child = transform.GetChild(i);
            T* component = child.GetObject().GetComponent<T>();
            CollectBelow(child, found);
            if (component != nullptr) found.push_back(component);
        }
    }
    static void SetAxis(engine::Transform& transform, int axis, float value);
};

}  // namespace tarnel
