/*
 * Clicks a button through code and checks who hears it, in which order, and which states refuse
 * it. A click runs the editor-bound list first, then the listeners added from code, then the
 * OnClick call-ins of components on the same object. Two records keep these apart: the fixture's
 * calls for plain listeners, and the log shared by the ClickProbe components. The refusal cases
 * are parameterised, so each way of blocking a click becomes a test of its own.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace ui_tests {
namespace {

class Buttons : public UiTest {
protected:
    void SetUp() override { button = &ButtonAt("Continue", PixelCanvas().GetObject(), {540, 960}); }

    engine::Button::ListenerId Record(const char* what) {
        // Only the pointer to the text is captured, so it must outlive the listener; string
        // literals do.
        return button->AddListener([this, what] { calls.emplace_back(what); });
    }

    // This points at a component in the world and dangles once a test destroys its object.
    engine::Button* button = nullptr;
    std::vector<std::string> calls;
};

TEST_F(Buttons, ListenersRunInOrderUntilRemoved) {
    const auto first = Record("first");
    Record("second");
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    calls.clear();
    button->RemoveListener(first);
    button->RemoveListener(first);  // twice is harmless
    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));

    calls.clear();
    button->RemoveAllListeners();
    EXPECT_TRUE(button->Click()) << "a click with no listeners is still a click";
    EXPECT_TRUE(calls.empty());
}

// Both methods have the same signature, so a listener can be told apart only by which method it
// names, not by its type.
struct Screen : engine::Component {
    void Handler() { ++clicks; }
    void Other() { ++others; }
    int clicks = 0;
    int others = 0;
};

TEST_F(Buttons, ListenersOfATargetAndMethodAreRemovedByThatPair) {
    Screen& screen = World().CreateObject("Screen").AddComponent<Screen>();
    button->AddListener(screen, &Screen::Handler);
    button->AddListener(screen, &Screen::Other);
    button->Click();
    button->RemoveListener(screen, &Screen::Handler);  // a fresh pair, the same identity
    // Handler has gone by now, so it stays at one call while Other reaches two.
    button->Click();
    EXPECT_EQ(screen.clicks, 1);
    EXPECT_EQ(screen.others, 2);
    Screen& another = World().CreateObject("Another").AddComponent<Screen>();
    button->RemoveListener(another, &Screen::Other);
    EXPECT_EQ(button->ListenerCount(), 1) << "another target's pair removes nothing";
}

TEST_F(Buttons, AListenerWhoseTargetIsDestroyedIsSkipped) {
    Screen& screen = World().CreateObject("Screen").AddComponent<Screen>();
    button->AddListener(screen, &Screen::Handler);
    Record("after");
    // The listener is left registered, so the click itself must notice that the target is gone and
    // still go on to the next one.
    World().DestroyImmediate(screen.GetObject());
    World().CreateObject("Next").AddComponent<Screen>();  // may take the freed slot
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
}

TEST_F(Buttons, ChangesDuringAClickTakeEffectFromTheNextClick) {
    engine::Button::ListenerId second{};
    engine::Button::ListenerId self{};
    // The lambda captures both ids by reference because neither exists yet: its own is known only
    // when AddListener returns. Both are set before the click runs it.
    self = button->AddListener([&] {
        calls.emplace_back("self");
        button->RemoveListener(self);
        button->RemoveListener(second);
        button->AddListener([&] { calls.emplace_back("late"); });
    });
    second = Record("second");
    // The click works on the listeners as they stood when it began. That is why "second" still
    // runs after its removal, and "late" stays silent although it was added.
    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "second"}));
    calls.clear();
    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST_F(Buttons, DestroyingTheButtonDuringItsClickIsSafe) {
    button->GetObject().AddComponent<ClickProbe>();
    // The component is gone after this listener, so Click can finish the remaining ones only from
    // data that outlives it. The test must not use the button after the click either.
    button->AddListener([&] { World().DestroyImmediate(button->GetObject()); });
    Record("after");
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"after"})) << "the click finishes its listeners";
    EXPECT_TRUE(ClickProbe::Log().empty()) << "a destroyed component hears nothing";
}

TEST_F(Buttons, AListenerThatThrowsCostsTheOthersNothing) {
    Record("before");
    button->AddListener([] { throw std::runtime_error("broken"); });
    Record("after");
    // Exceptions are caught per listener, so the click still counts as done and "after" runs. The
    // failure shows up as one logged error that names the component and its object.
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("a click listener of component 'Button' of object 'Continue' threw: broken"));
}

TEST_F(Buttons, TheEditorBoundListRunsBeforeTheListeners) {
    auto& probe = button->GetObject().AddComponent<ClickProbe>();
    probe.name = "list";
    engine::CallbackList::Entry entry;
    // An entry points at the object, not at the component; the type then tells which component on
    // it receives the call. The operation is looked up by name on that type, so the type has to be
    // set first.
    entry.target = &probe.GetObject();
    entry.type = &engine::ComponentTypes::Of<ClickProbe>();
    entry.operation = entry.type->FindOperation("Note");
    entry.argument = std::string("entry");
    button->onClick.Add(entry);
    button->AddListener([] { ClickProbe::Log().emplace_back("listener"); });
    button->Click();
    // The button comes first on its object, so its list and listeners run before the probe's call-in.
    EXPECT_EQ(ClickProbe::Log(), (std::vector<std::string>{"list:entry", "listener", "list:OnClick"}));
}

TEST_F(Buttons, ClicksReachTheOnClickCallInsOfTheClickedObjectOnly) {
    auto& object = button->GetObject();
    // This probe sits on another object and must stay silent. Of the three on the button's object,
    // the enabled ones hear the click in the order they were added, and the disabled one is passed
    // over.
    auto& before = World().CreateObject("Before").AddComponent<ClickProbe>();
    before.name = "elsewhere";
    object.AddComponent<ClickProbe>().name = "audio";
    object.AddComponent<ClickProbe>().name = "haptic";
    auto& off = object.AddComponent<ClickProbe>();
    off.name = "off";
    off.SetEnabled(false);
    button->Click();
    EXPECT_EQ(ClickProbe::Log(), (std::vector<std::string>{"audio:OnClick", "haptic:OnClick"}));
}

// One way to make a click fail. The name becomes part of the test's name, and since arrange is a
// plain function pointer, its lambdas cannot capture anything.
struct Refusal {
    const char* name;
    void (*arrange)(engine::Button&, engine::World&);
};

class RefusedClicks : public Buttons, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedClicks, DoNothing) {
    button->GetObject().AddComponent<ClickProbe>();
    // Both a listener and a probe are in place before the click is blocked, so the empty records
    // show that neither path was reached.
    Record("listener");
    GetParam().arrange(*button, World());
    EXPECT_FALSE(button->IsClickable());
    EXPECT_FALSE(button->Click());
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(ClickProbe::Log().empty());
}

// Relies on the button sitting directly under the canvas, as SetUp places it. For a root object
// there would be no parent to follow.
engine::SceneObject& CanvasOf(engine::Button& button) {
    return button.GetTransform().Parent()->GetObject();
}

// The last argument builds each test name from the case. GoogleTest accepts only letters, digits
// and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(
    InactiveDisabledOrLocked, RefusedClicks,
    ::testing::Values(
        Refusal{"InactiveObject", [](engine::Button& b, engine::World&) { b.GetObject().SetActive(false); }},
        Refusal{"InactiveParent", [](engine::Button& b, engine::World&) { CanvasOf(b).SetActive(false); }},
        Refusal{"DisabledButton", [](engine::Button& b, engine::World&) { b.SetEnabled(false); }},
        Refusal{"NotInteractable", [](engine::Button& b, engine::World&) { b.interactable = false; }},
        Refusal{"LockedFadeGroupAbove",
                [](engine::Button& b, engine::World&) {
                    CanvasOf(b).AddComponent<engine::FadeGroup>().interactable = false;
                }},
        Refusal{"LockedFadeGroupOnIt",
                [](engine::Button& b, engine::World&) {
                    b.GetObject().AddComponent<engine::FadeGroup>().interactable = false;
                }}),
    [](const ::testing::TestParamInfo<Refusal>& param) { return std::string(param.param.name); });

TEST_F(Buttons, ADisabledFadeGroupDoesNotLock) {
    auto& group = CanvasOf(*button).AddComponent<engine::FadeGroup>();
    group.interactable = false;
    // The group still says it is not interactable, the same setting that blocks the click in the
    // parameterised cases. Disabling the component takes it out of the decision.
    group.SetEnabled(false);
    EXPECT_TRUE(button->Click());
}

}  // namespace
}  // namespace ui_tests
