/*
 * Tests how World::Instantiate copies a hierarchy: field values, references, placement, active
 * flags and the order in which the copy wakes. The fixture builds a small template hierarchy with
 * references that point inside and outside it, and most tests copy it and compare the copy with
 * the source. References into the hierarchy must move to the copy, while those that leave it stay
 * as they are. The last tests copy into the source's own child and change the world while a copy
 * is still waking.
 */
#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "recorder.h"
#include "specimen.h"
#include "world_fixture.h"

namespace scene_tests {
namespace {

// On Awake destroys `victim` and copies `spawn`: code that changes the world while a copy wakes.
class Saboteur : public engine::Component {
public:
    // Both handles are described as fields so that a copy receives them. A victim inside the
    // copied hierarchy then becomes the copy's own victim, not the template's.
    static void Describe(engine::TypeBuilder<Saboteur>& type) {
        type.Field("victim", &Saboteur::victim).Field("spawn", &Saboteur::spawn);
    }
    // The victim goes first and the nested copy follows, all inside the outer Instantiate call. An
    // empty handle skips its step.
    void Awake() {
        engine::World& world = GetObject().GetWorld();
        if (victim) world.DestroyImmediate(*victim);
        if (spawn) world.Instantiate(*spawn);
    }
    engine::Ref<engine::SceneObject> victim;
    engine::Ref<engine::SceneObject> spawn;
};

class Instantiate : public WorldTest {
protected:
    // root (Recorder -> child, partner -> child's Recorder) with child (Recorder -> outside).
    void SetUp() override {
        // The object `outside` is an ordinary one in the world, while root and child are
        // templates. That gives the tests one reference that must be remapped and one that must
        // not.
        outside = &World().CreateObject("outside");
        root = &World().CreateTemplateObject("root");
        child = &World().CreateTemplateObject("child");
        child->GetTransform().SetParent(&root->GetTransform(), false);
        // With root at (5, 0, 0), this puts the child at (5, 1, 0) in world space, which the copy
        // must reproduce.
        child->GetTransform().SetLocalPosition({0, 1, 0});
        root->GetTransform().SetLocalPosition({5, 0, 0});
        auto& top = root->AddComponent<Recorder>();
        auto& low = child->AddComponent<Recorder>();
        top.label = "top";
        top.other = child;
        top.partner = &low;
        low.label = "low";
        low.other = outside;
        // Drops whatever was recorded before, so a test compares just the lines its own copies
        // cause.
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
    // The given position is a world position even with a parent: z is 3 in the world, and under a
    // holder at z 10 the local z becomes 3 - 10 = -7.
    EXPECT_NEAR(placed.GetTransform().Position().z, 3.0f, 1e-5f);
    EXPECT_NEAR(placed.GetTransform().LocalPosition().z, -7.0f, 1e-5f);
    EXPECT_NEAR(engine::EulerAngles(placed.GetTransform().Rotation()).y, 90.0f, 1e-3f);

    // With a parent but no placement the local values are kept, so local (5, 0, 0) under the
    // holder lands at (5, 0, 10).
    auto& keptLocal = World().Instantiate(*root, &holder.GetTransform());
    EXPECT_EQ(keptLocal.GetTransform().LocalPosition(), engine::Vector3(5, 0, 0));
    EXPECT_EQ(keptLocal.GetTransform().Position(), engine::Vector3(5, 0, 10));

    // Passing a component copies its whole object and gives back the matching component of the
    // copy.
    auto& fromComponent = World().Instantiate(*root->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(fromComponent.label, "top");
    EXPECT_NE(&fromComponent.GetObject(), root);
}

TEST_F(Instantiate, CopiesActiveFlagsAndDisabledComponents) {
    // Awake still runs for the inactive child and for the disabled component, but neither gets
    // OnEnable. That is why the record holds two Awake lines and nothing else.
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

TEST_F(Instantiate, CopiesEveryKindOfField) {
    auto& from = root->AddComponent<Specimen>();
    from.count = -3;
    from.speed = 1.5f;
    from.flag = true;
    from.text = "a text too long for any small-string buffer";
    from.mood = Mood::Busy;
    from.offset = {1, 2, 3};
    from.tint = {0.1f, 0.2f, 0.3f, 0.4f};
    from.turn = engine::EulerRotation({0, 45, 0});
    from.numbers = {4, 5, 6};
    from.range = {-1, 9};
    from.target = outside;
    from.place = &child->GetTransform();
    from.recorder = child->GetComponent<Recorder>();
    // One list mixes the three outcomes: an inside reference is remapped to the copied child, an
    // outside one is kept, and an empty one stays empty without shortening the list.
    from.templates = {child, outside, nullptr};

    auto& copy = World().Instantiate(*root);
    engine::SceneObject& copiedChild = copy.GetTransform().GetChild(0).GetObject();
    const auto& to = *copy.GetComponent<Specimen>();
    EXPECT_EQ(to.count, -3);
    EXPECT_EQ(to.speed, 1.5f);
    EXPECT_TRUE(to.flag);
    EXPECT_EQ(to.text, from.text);
    EXPECT_EQ(to.mood, Mood::Busy);
    EXPECT_EQ(to.offset, from.offset);
    EXPECT_EQ(to.tint, from.tint);
    EXPECT_EQ(to.turn, from.turn);
    EXPECT_EQ(to.numbers, from.numbers);
    EXPECT_EQ(to.range.low, -1);
    EXPECT_EQ(to.range.high, 9);
    EXPECT_EQ(to.target.Get(), outside);
    EXPECT_EQ(to.place.Get(), &copiedChild.GetTransform());
    EXPECT_EQ(to.recorder.Get(), copiedChild.GetComponent<Recorder>());
    ASSERT_EQ(to.templates.size(), 3u);
    EXPECT_EQ(to.templates[0].Get(), &copiedChild);
    EXPECT_EQ(to.templates[1].Get(), outside);
    EXPECT_FALSE(to.templates[2]);
}

TEST_F(Instantiate, UnderAChildOfTheSourceCopiesTheSourceAsItWas) {
    // The new parent lies inside the source. If the source's children were read after the copy was
    // attached, the copy would contain itself, so the copied child must have no children.
    auto& copy = World().Instantiate(*root, &child->GetTransform());
    EXPECT_EQ(copy.GetTransform().Parent(), &child->GetTransform());
    ASSERT_EQ(copy.GetTransform().ChildCount(), 1);
    EXPECT_EQ(copy.GetTransform().GetChild(0).GetObject().Name(), "child");
    EXPECT_EQ(copy.GetTransform().GetChild(0).ChildCount(), 0);
}

TEST_F(Instantiate, AwakeThatDestroysPartOfItsCopyOrCopiesAgain) {
    auto& spawn = World().CreateTemplateObject("spawn");
    spawn.AddComponent<Recorder>().label = "spawned";
    auto& saboteur = World().CreateTemplateObject("saboteur");
    auto& victim = World().CreateTemplateObject("victim");
    victim.GetTransform().SetParent(&saboteur.GetTransform(), false);
    // Saboteur is added before the Recorder on the same object, so its Awake runs before "after"
    // wakes and while the victim's copy is still waiting for its turn.
    auto& code = saboteur.AddComponent<Saboteur>();
    code.victim = &victim;
    code.spawn = &spawn;
    saboteur.AddComponent<Recorder>().label = "after";
    victim.AddComponent<Recorder>().label = "victim";

    // The copied Saboteur destroys the copied victim and then instantiates spawn, which wakes
    // completely inside that call. Hence "spawned" comes before "after", and the victim leaves no
    // line, not even OnDestroy.
    auto& copy = World().Instantiate(saboteur);
    EXPECT_EQ(copy.GetTransform().ChildCount(), 0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"spawned:Awake", "spawned:OnEnable", "after:Awake", "after:OnEnable"}))
        << "the destroyed part never wakes, the rest of the copy wakes once";
}

}  // namespace
}  // namespace scene_tests
