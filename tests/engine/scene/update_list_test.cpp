// Components leaving and rejoining the frame call-ins (SetReceivesUpdates), alone and from
// inside the walk that runs them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "recorder.h"
#include "world_fixture.h"

namespace scene_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Records its Update and then runs what the test gave it, once.
class Ticker : public engine::Component {
public:
    void Update() {
        Calls().push_back(label);
        // The action is moved out of then before it runs, so it fires in one Update only, and
        // later frames log nothing but the label. An empty then is skipped.
        if (auto act = std::exchange(then, nullptr)) act();
    }
    std::string label;
    std::function<void()> then;
};

// Calls() is one log shared by the components here, so the constructor clears what an earlier test
// may have left in it.
class UpdateList : public WorldTest {
protected:
    UpdateList() { Calls().clear(); }
    // Each ticker sits on an object of its own. The label is set after AddComponent returns, so it
    // is still empty while the component is being added. The world owns the ticker, so the
    // reference dies with its object or on Restart().
    Ticker& AddTicker(const std::string& label) {
        auto& t = World().CreateObject(label).AddComponent<Ticker>();
        t.label = label;
        return t;
    }
    // Returns the log and leaves it empty, so each expectation sees only the calls since the
    // previous take. Tests also call it and drop the result, to discard what their setup logged.
    static std::vector<std::string> TakeCalls() { return std::exchange(Calls(), {}); }
};

TEST_F(UpdateList, AComponentOffTheListKeepsItsLifecycleAndItsChoiceThroughDisabling) {
    auto& object = World().CreateObject("o");
    auto& r = object.AddComponent<Recorder>();
    r.SetReceivesUpdates(false);
    Frames(2);
    EXPECT_THAT(TakeCalls(), ElementsAre("r:Awake", "r:OnEnable", "r:Start")) << "Start runs, no frame call-in";

    // Each off and on pair logs its two call-ins, first through the component's own flag and then
    // through the object's. The frame after them adds nothing: Start is not repeated, and neither
    // way of enabling puts the component back on the list.
    r.SetEnabled(false);
    r.SetEnabled(true);
    object.SetActive(false);
    object.SetActive(true);
    Frames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("r:OnDisable", "r:OnEnable", "r:OnDisable", "r:OnEnable"));

    r.SetReceivesUpdates(true);
    Frames(1);
    // Exactly one FixedUpdate depends on the frames run so far. This is the fourth: 4/60 s holds
    // three whole steps of 0.02 s and 3/60 s held two, so one is due. Adding or removing frames
    // above can change that to none.
    EXPECT_THAT(TakeCalls(), ElementsAre("r:FixedUpdate", "r:Update", "r:LateUpdate"));

    r.SetEnabled(false);
    r.SetReceivesUpdates(true);
    Frames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("r:OnDisable")) << "asking does not override disabling";
}

// a, b and c of one type run in slot order; a's Update changes b or c in the middle of the walk.
TEST_F(UpdateList, ChangesMadeDuringTheWalkCountAtOnce) {
    struct Case {
        const char* what;
        std::function<void(Ticker& b, Ticker& c)> before;  // before the frame
        std::function<void(Ticker& b, Ticker& c)> byA;     // in a's Update
        std::vector<std::string> frame;
        std::vector<std::string> next;
    };
    const Case cases[] = {
        {"a later one leaves", nullptr, [](Ticker& b, Ticker&) { b.SetReceivesUpdates(false); },
         {"a", "c"}, {"a", "c"}},
        {"a later one rejoins", [](Ticker& b, Ticker&) { b.SetReceivesUpdates(false); },
         [](Ticker& b, Ticker&) { b.SetReceivesUpdates(true); }, {"a", "b", "c"}, {"a", "b", "c"}},
        {"a later one is disabled", nullptr, [](Ticker&, Ticker& c) { c.SetEnabled(false); }, {"a", "b"},
         {"a", "b"}},
        {"a later started one is enabled", [](Ticker&, Ticker& c) { c.SetEnabled(false); },
         [](Ticker&, Ticker& c) { c.SetEnabled(true); }, {"a", "b", "c"}, {"a", "b", "c"}},
        {"a later one leaves and rejoins", nullptr,
         [](Ticker& b, Ticker&) {
             // Leaving and rejoining before the walk reaches b must cancel out: b runs once,
             // neither skipped nor run twice.
             b.SetReceivesUpdates(false);
             b.SetReceivesUpdates(true);
         },
         {"a", "b", "c"}, {"a", "b", "c"}},
        {"a later one is destroyed at once", nullptr,
         [](Ticker& b, Ticker&) { b.GetObject().GetWorld().DestroyImmediate(b.GetObject()); }, {"a", "c"},
         {"a", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();  // a fresh store: a, b and c take the slots in order
        Ticker& a = AddTicker("a");
        Ticker& b = AddTicker("b");
        Ticker& last = AddTicker("c");
        // This frame gets the Starts over with, so a component enabled again from a's Update has
        // already started and can join the walk under way.
        Frames(1);
        if (c.before) c.before(b, last);
        TakeCalls();
        // The references captured here stay valid because the action runs in the next Frames call,
        // inside the same pass of the loop.
        a.then = [&] { c.byA(b, last); };
        Frames(1);
        EXPECT_THAT(TakeCalls(), ElementsAreArray(c.frame));
        // The action of a is spent by now, so this frame shows the lasting state and not a second
        // change.
        Frames(1);
        EXPECT_THAT(TakeCalls(), ElementsAreArray(c.next));
    }
}

TEST_F(UpdateList, AnEarlierOneRejoiningFromALaterUpdateRunsFromTheNextFrame) {
    Ticker& a = AddTicker("a");
    Ticker& b = AddTicker("b");
    Frames(1);
    a.SetReceivesUpdates(false);
    TakeCalls();
    // The walk has passed a's slot by the time b runs, so a is back on the list but has to wait:
    // the first frame logs only b, the second a and then b.
    b.then = [&] { a.SetReceivesUpdates(true); };
    Frames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("b"));
    Frames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("a", "b"));
}

// More components than one word of the list holds, every other one off.
TEST_F(UpdateList, TheWalkKeepsSlotOrderAcrossManyComponents) {
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 200; ++i) tickers.push_back(&AddTicker(std::to_string(i)));
    Frames(1);
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i) {
        if (i % 2 == 1) {
            tickers[i]->SetReceivesUpdates(false);
        } else {
            expected.push_back(std::to_string(i));
        }
    }
    // The last slot of a word rejoins the first of the next from inside the walk.
    tickers[63]->then = [&] { tickers[65]->SetReceivesUpdates(true); };
    // The loop above took 63 off because it is odd. It must be back on before the frame, or its
    // action would not run and 65 would stay off.
    tickers[63]->SetReceivesUpdates(true);
    // The even numbers 0 to 62 fill the first 32 places, so 63 goes in at index 32. That moves 64
    // to index 33 and leaves 34 for 65, so the two inserts must stay in this order.
    expected.insert(expected.begin() + 32, "63");
    expected.insert(expected.begin() + 34, "65");
    TakeCalls();
    Frames(1);
    EXPECT_THAT(TakeCalls(), ElementsAreArray(expected));
}

TEST_F(UpdateList, ASlotFreedByAComponentOnOrOffTheListGivesANewComponentAFreshStart) {
    for (const bool receives : {true, false}) {
        SCOPED_TRACE(receives ? "on the list" : "off the list");
        Ticker& gone = AddTicker("gone");
        Frames(1);
        gone.SetReceivesUpdates(receives);
        World().DestroyImmediate(gone.GetObject());  // no call-in runs: released at once

        auto& hidden = World().CreateObject("hidden");
        // The object is made inactive before it gets its component. Anything left on the list from
        // the slot's former owner would then show up as a stray entry in the next frame.
        hidden.SetActive(false);
        hidden.AddComponent<Ticker>().label = "hidden";
        TakeCalls();
        Frames(1);
        EXPECT_THAT(TakeCalls(), IsEmpty()) << "the slot's new component is inactive";
        hidden.SetActive(true);
        Frames(1);
        EXPECT_THAT(TakeCalls(), ElementsAre("hidden")) << "and receives updates once active";
        // Frees the slot again, so the second round starts from the same position as the first.
        World().DestroyImmediate(hidden);
    }
}

TEST_F(UpdateList, DestroyingAComponentOffTheListRunsItsCallIns) {
    auto& object = World().CreateObject("o");
    auto& r = object.AddComponent<Recorder>();
    Frames(1);
    r.SetReceivesUpdates(false);
    World().Destroy(object);
    // The log is emptied after Destroy, so both expected call-ins must come from the frame itself,
    // which ends with the deferred destruction.
    TakeCalls();
    Frames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("r:OnDisable", "r:OnDestroy"));
    EXPECT_EQ(World().ObjectCount(), 0u);
}

// Takes its frame's update as one call with every ticking member.
class Flock : public engine::Component {
public:
    // One pass makes one log entry with the members' labels joined. The number of entries
    // therefore counts the passes, and the letters give the order of the span.
    static void UpdateAll(std::span<Flock* const> flock) {
        std::string pass;
        for (const Flock* member : flock) pass += member->label;
        Calls().push_back(pass);
    }
    std::string label;
};

TEST_F(UpdateList, AWholePassTakesTheTickingComponentsInSlotOrderOnceAFrame) {
    std::vector<Flock*> flock;
    for (const char* label : {"a", "b", "c", "d"}) {
        flock.push_back(&World().CreateObject(label).AddComponent<Flock>());
        flock.back()->label = label;
    }
    Frames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("abcd"));
    flock[1]->SetReceivesUpdates(false);
    flock[2]->SetEnabled(false);
    Frames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("ad"));
    // With b and c already out, a goes by its object and d by its own choice. A pass over an empty
    // span would still log an empty string, so an empty log proves that UpdateAll was not called.
    flock[0]->GetObject().SetActive(false);
    flock[3]->SetReceivesUpdates(false);
    Frames(1);
    EXPECT_THAT(TakeCalls(), IsEmpty()) << "no member ticks: no pass";
}

}  // namespace
}  // namespace scene_tests
