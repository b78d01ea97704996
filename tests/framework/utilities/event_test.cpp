/*
 * Checks who an Event calls, in what order, and what happens when subscribers are destroyed or the
 * list changes during a call. Listener methods write to one shared list, which Raise empties as it
 * returns it, so each expectation covers a single invocation.
 */
#include "framework/utilities/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "support/runtime_fixture.h"

namespace tarnel {
namespace {

// Shared by the listeners of a test and alive for the whole process, which is why the fixture
// clears it on construction.
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

class Listener : public engine::Component {
public:
    void Hear(int value) { Heard().push_back(Name() + " " + std::to_string(value)); }
    void Other(int value) { Heard().push_back(Name() + " other " + std::to_string(value)); }
};

class EventTest : public testing_support::RuntimeTest {
protected:
    EventTest() { Heard().clear(); }
    Listener& Make(const char* name) { return World().CreateObject(name).AddComponent<Listener>(); }
    std::vector<std::string> Raise(int value) {
        event.Invoke(value);
        // Moves the lines out and leaves an empty list, so calls from an earlier Raise do not show
        // up in a later one.
        return std::exchange(Heard(), {});
    }

    Event<int> event;
};

using Lines = std::vector<std::string>;

TEST_F(EventTest, ASubscriberDestroyedWhileSubscribedIsNotCalledAndIsDroppedAtTheNextChange) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    Listener& c = Make("c");
    event.Subscribe({a, &Listener::Hear});
    event.Subscribe({b, &Listener::Hear});
    event.Subscribe({c, &Listener::Hear});
    World().DestroyImmediate(b.GetObject());
    World().Destroy(c.GetObject());
    EXPECT_EQ(Raise(1), (Lines{"a 1", "c 1"})) << "deferred destruction waits for the end of the frame";
    Frames(1);
    Make("d");  // may take a freed slot: the handle still tells it apart
    EXPECT_EQ(Raise(2), (Lines{"a 2"}));
    event.Subscribe(Callback<int>([](int) {}));
    // Subscribing drops the two dead entries and adds the lambda, which leaves a and the lambda.
    EXPECT_EQ(event.SubscriberCount(), 2);
}

TEST_F(EventTest, SubscribersWhoseObjectsAreGoneAreNoSubscribers) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    event.Subscribe({a, &Listener::Hear});
    event.Subscribe({b, &Listener::Hear});
    World().DestroyImmediate(a.GetObject());
    EXPECT_TRUE(event.HasSubscribers());
    // The dead entry is already left out of the count, although no subscription has changed since
    // its object went.
    EXPECT_EQ(event.SubscriberCount(), 1);
    World().DestroyImmediate(b.GetObject());
    EXPECT_FALSE(event.HasSubscribers());
    EXPECT_EQ(event.SubscriberCount(), 0);
}

TEST_F(EventTest, AFreshCallbackToTheSameObjectAndMethodUnsubscribesTheLatestOne) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    event.Subscribe({a, &Listener::Hear});
    event.Subscribe({a, &Listener::Other});
    event.Subscribe({b, &Listener::Hear});
    event.Subscribe({a, &Listener::Hear});
    EXPECT_EQ(Raise(1), (Lines{"a 1", "a other 1", "b 1", "a 1"}));
    // Removes the last of the two equal entries. The first stays, so a is still heard ahead of b.
    event.Unsubscribe({a, &Listener::Hear});
    EXPECT_EQ(Raise(2), (Lines{"a 2", "a other 2", "b 2"}));
    event.Unsubscribe({a, &Listener::Hear});
    event.Unsubscribe({a, &Listener::Hear});  // none left: nothing happens
    EXPECT_EQ(Raise(3), (Lines{"a other 3", "b 3"}));
}

TEST_F(EventTest, AnInvocationRunsOverTheListItStartedWith) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    event.Subscribe(Callback<int>([&](int) {
        event.Unsubscribe({b, &Listener::Hear});
        event.Subscribe({a, &Listener::Other});
    }));
    event.Subscribe({b, &Listener::Hear});
    EXPECT_EQ(Raise(1), (Lines{"b 1"}));
    // In the first call b is still heard although it was just removed, and the Other added
    // meanwhile is not. The second call starts with the lambda and one Other; the lambda adds
    // another, which again has to wait, so a is heard once.
    EXPECT_EQ(Raise(2), (Lines{"a other 2"}));
}

}  // namespace
}  // namespace tarnel
