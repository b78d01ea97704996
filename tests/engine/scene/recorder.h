/*
 * Appends a line per call-in to one list shared by all the files that include it, since a static
 * inside an inline function is a single object across the program. Nothing here empties the list,
 * so the tests do.
 */
#pragma once
// A component that records its call-ins as "label:CallIn" lines, to prove their order.

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"

namespace scene_tests {

inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Recorder : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Recorder>& type) {
        // These names are the keys in scene files: "label": "a" there sets label.
        type.Field("label", &Recorder::label).Field("other", &Recorder::other).Field("partner", &Recorder::partner);
    }

    void Awake() { Record("Awake"); }
    void OnEnable() { Record("OnEnable"); }
    void Start() { Record("Start"); }
    void Update() { Record("Update"); }
    void LateUpdate() { Record("LateUpdate"); }
    void FixedUpdate() { Record("FixedUpdate"); }
    void OnDisable() { Record("OnDisable"); }
    void OnDestroy() { Record("OnDestroy"); }

    std::string label = "r";
    engine::Ref<engine::SceneObject> other;
    engine::Ref<Recorder> partner;

private:
    void Record(const char* what) { Calls().push_back(label + ":" + what); }
};

}  // namespace scene_tests
