#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "recorder.h"
#include "support/runtime_fixture.h"

namespace scene_tests {
namespace {

class Instantiate : public testing_support::RuntimeTest {
protected:
    // root (Recorder -> child, partner -> child's Recorder) with child (Recorder -> outside).
    void SetUp() override {
        outside = &World().CreateObject("outside");
        root = &World().CreateTemplateObject("root");
        child = &World().CreateTemplateObject("child");
        child->GetTransform().SetParent(&root->GetTransform(), false);
        child->GetTransform().SetLocalPosition({0, 1, 0});
        root->GetTransform().SetLocalPosition({5, 0, 0});
        auto& top = root->AddComponent<Recorder>();
        auto& low = child->AddComponent<Recorder>();
        top.label = "top";
        top.other = child;
        top.partner = &low;
        low.label = "low";
        low.other = outside;
        Calls().clear();
    }

    engine::SceneObject* outside = nullptr;
    engine::SceneObject* root = nullptr;
    engine::SceneObject* child = nullptr;
};

TEST_F(Instantiate, TemplatesGetNoCallIns) {
    Frames(2);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(World().Find("root"), nullptr) << "templates are outside every scene";
}

TEST_F(Instantiate, CopiesFieldsAndRemapsReferencesInsideTheHierarchy) {
    auto& copy = World().Instantiate(*root);
    auto* top = copy.GetComponent<Recorder>();
    ASSERT_NE(top, nullptr);
    engine::SceneObject& copiedChild = copy.GetTransform().GetChild(0).GetObject();
    EXPECT_EQ(top->label, "top");
    EXPECT_EQ(top->other.Get(), &copiedChild) << "reference into the hierarchy points to the copy";
    EXPECT_EQ(top->partner.Get(), copiedChild.GetComponent<Recorder>());
    EXPECT_EQ(copiedChild.GetComponent<Recorder>()->other.Get(), outside) << "reference outside stays";
    EXPECT_EQ(copiedChild.GetTransform().Position(), engine::Vector3(5, 1, 0));
    // Awake runs after the whole copy exists, pre-order.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"top:Awake", "top:OnEnable", "low:Awake", "low:OnEnable"}));
}

TEST_F(Instantiate, VariantsWithPlacementAndParent) {
    auto& holder = World().CreateObject("holder");
    holder.GetTransform().SetPosition({0, 0, 10});

    auto& placed = World().Instantiate(*root, {1, 2, 3}, engine::EulerRotation({0, 90, 0}), &holder.GetTransform());
    EXPECT_EQ(placed.GetTransform().Parent(), &holder.GetTransform());
    EXPECT_NEAR(placed.GetTransform().Position().z, 3.0f, 1e-5f);
    EXPECT_NEAR(placed.GetTransform().LocalPosition().z, -7.0f, 1e-5f);
    EXPECT_NEAR(engine::EulerAngles(placed.GetTransform().Rotation()).y, 90.0f, 1e-3f);

    auto& keptLocal = World().Instantiate(*root, &holder.GetTransform());
    EXPECT_EQ(keptLocal.GetTransform().LocalPosition(), engine::Vector3(5, 0, 0));
    EXPECT_EQ(keptLocal.GetTransform().Position(), engine::Vector3(5, 0, 10));

    auto& fromComponent = World().Instantiate(*root->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(fromComponent.label, "top");
    EXPECT_NE(&fromComponent.GetObject(), root);
}

TEST_F(Instantiate, CopiesActiveFlagsAndDisabledComponents) {
    child->SetActive(false);
    root->GetComponent<Recorder>()->SetEnabled(false);
    auto& copy = World().Instantiate(*root);
    EXPECT_FALSE(copy.GetTransform().GetChild(0).GetObject().ActiveSelf());
    EXPECT_FALSE(copy.GetComponent<Recorder>()->IsEnabled());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"top:Awake", "low:Awake"}));
}

TEST_F(Instantiate, CopyingTwiceGivesIndependentCopies) {
    auto& a = World().Instantiate(*root);
    auto& b = World().Instantiate(*root);
    a.GetComponent<Recorder>()->label = "changed";
    EXPECT_EQ(b.GetComponent<Recorder>()->label, "top");
    EXPECT_EQ(root->GetComponent<Recorder>()->label, "top");
}

}  // namespace
}  // namespace scene_tests
