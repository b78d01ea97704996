// The world takes fast paths where no call-in would run (activation, deactivation, copies and
// destruction of components without Awake, OnEnable, OnDisable or OnDestroy). Each case runs one
// hierarchy twice, once with components that take the fast paths and once with components that
// take the full ones, and compares what both record.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/world.h"
#include "recorder.h"
#include "world_fixture.h"

namespace scene_tests {
namespace {

// Records Start, Update and LateUpdate. The loud kind also has the call-ins that send the world
// down its full paths; they record nothing, so both kinds record the same lines if the paths agree.
// In Start, "+" adds another walker to its object and "x" destroys the next sibling at once.
template <bool Loud>
class Walker : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Walker>& type) {
        type.Field("label", &Walker::label).Field("action", &Walker::action);
    }

    void Awake() requires Loud {}
    void OnEnable() requires Loud {}
    void OnDisable() requires Loud {}
    void OnDestroy() requires Loud {}
    void Start() {
        Record("Start");
        if (action == "+") GetObject().template AddComponent<Walker>().label = label + "+";
        if (action == "x") DestroyNextSibling();
    }
    void Update() { Record("Update"); }
    void LateUpdate() { Record("LateUpdate"); }

    std::string label;
    std::string action;

private:
    void Record(const char* callIn) { Calls().push_back(label + ":" + callIn); }
    void DestroyNextSibling() {
        engine::Transform* parent = GetTransform().Parent();
        if (parent == nullptr) return;
        const auto siblings = parent->Children();
        for (std::size_t i = 0; i + 1 < siblings.size(); ++i) {
            if (siblings[i] == &GetTransform()) GetObject().GetWorld().DestroyImmediate(siblings[i + 1]->GetObject());
        }
    }
};

struct HierarchyCase {
    const char* name;
    // "name(child,child(grandchild))"; a leading "-" makes an object inactive by itself, a trailing
    // "+" or "x" is its walker's action.
    const char* hierarchy;
};

class FastPaths : public WorldTest, public ::testing::WithParamInterface<HierarchyCase> {
protected:
    template <bool Loud>
    std::vector<std::string> Run() {
        Restart();
        Calls().clear();
        std::string_view text = GetParam().hierarchy;
        engine::SceneObject& root = Build<Loud>(text, nullptr);
        root.SetActive(false);
        Frames(1);
        root.SetActive(true);  // every Start is queued by this activation
        Frames(2);
        root.SetActive(false);
        Frames(1);
        root.SetActive(true);
        Frames(1);
        engine::SceneObject& copy = World().Instantiate(root);
        Relabel<Loud>(copy, "copy.");
        Frames(1);
        World().Destroy(root);
        Frames(1);
        World().DestroyImmediate(copy);
        Frames(1);
        EXPECT_EQ(World().ObjectCount(), 0u);
        return Calls();
    }

private:
    template <bool Loud>
    engine::SceneObject& Build(std::string_view& text, engine::Transform* parent) {
        const bool inactive = !text.empty() && text.front() == '-';
        if (inactive) text.remove_prefix(1);
        const std::size_t end = text.find_first_of("(),");
        std::string name(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end);
        std::string action;
        if (!name.empty() && (name.back() == '+' || name.back() == 'x')) {
            action = name.substr(name.size() - 1);
            name.pop_back();
        }
        engine::SceneObject& object = World().CreateObject(name);
        if (parent != nullptr) object.GetTransform().SetParent(parent);
        auto& walker = object.AddComponent<Walker<Loud>>();
        walker.label = name;
        walker.action = action;
        if (!text.empty() && text.front() == '(') {
            do {
                text.remove_prefix(1);
                Build<Loud>(text, &object.GetTransform());
            } while (!text.empty() && text.front() == ',');
            text.remove_prefix(1);  // ')'
        }
        if (inactive) object.SetActive(false);
        return object;
    }

    template <bool Loud>
    static void Relabel(engine::SceneObject& object, const std::string& prefix) {
        for (engine::Component* c : object.Components()) {
            auto& walker = static_cast<Walker<Loud>&>(*c);
            walker.label = prefix + walker.label;
        }
        for (engine::Transform* child : object.GetTransform().Children()) Relabel<Loud>(child->GetObject(), prefix);
    }
};

TEST_P(FastPaths, GiveTheSameOrderAsTheFullPaths) {
    const std::vector<std::string> fast = Run<false>();
    const std::vector<std::string> full = Run<true>();
    EXPECT_FALSE(fast.empty());
    EXPECT_EQ(fast, full);
}

INSTANTIATE_TEST_SUITE_P(
    Hierarchies, FastPaths,
    ::testing::Values(HierarchyCase{"Nested", "root(a(b,c),d(e))"},
                      HierarchyCase{"InactiveChildren", "root(-a(b),c(-d(e)),f)"},
                      HierarchyCase{"ComponentsAddedDuringACallIn", "root(a+(b+),c)"},
                      HierarchyCase{"DestroyedDuringACallIn", "root(ax,b(c),d)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scene_tests
