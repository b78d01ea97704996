/*
 * Drives an object pool in a live test world and checks the names, order, active state and
 * notifications of its copies. Watched copies, self-handling components and lamps on child objects
 * write into one shared static list, so the order between different sources can be compared. The
 * fixture empties that list before a test body starts, and TakeCalls drains it between steps.
 * Watch subscribes only to copies that already exist, so the tests call it after Pool::Create and
 * before the first Get.
 */
#include "framework/pools/pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_system.h"
#include "framework/pools/poolable_element.h"
#include "support/runtime_fixture.h"

namespace tarnel {
namespace {

// Writes what happens to pooled copies.
std::vector<std::string>& Calls() {
    // A function-local static, because the components that write here are made by the world and
    // hold no pointer to the fixture.
    static std::vector<std::string> calls;
    return calls;
}

// Carries one value, so a test can tell that a copy took over the template's data (5) and not the
// default 0.
class Coin : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Coin>& type) { type.Field("value", &Coin::value); }
    int32_t value = 0;
};

// A template component that handles the pool's calls itself.
class SelfPooled : public engine::Component, public IPoolable {
public:
    // The test returns the copy through its PoolableElement and gets true, so the false given here
    // does not decide that result.
    bool Return() override { return false; }
    bool Remove() override { return false; }
    void _OnActivated() override { Calls().push_back(GetObject().Name() + " activated itself"); }
    void _OnDeactivated() override { Calls().push_back(GetObject().Name() + " deactivated itself"); }
};

// Tells of its own enabling and disabling, for a child of a pooled copy.
class Lamp : public engine::Component {
public:
    void OnEnable() { Calls().push_back(GetObject().Name() + " on"); }
    void OnDisable() { Calls().push_back(GetObject().Name() + " off"); }
};

class PoolTest : public testing_support::RuntimeTest {
protected:
    // The value is set before a test creates a pool, because copies are made from the template's
    // state at that time. The list is cleared because it outlives the fixture of the test before.
    PoolTest() : coin(World().CreateTemplateObject("Coin")) {
        coin.AddComponent<Coin>().value = 5;
        Calls().clear();
    }

    // Announces the activations and deactivations of every copy made so far.
    void Watch(Pool& pool) {
        for (const auto& item : pool.AllItems()) {
            auto* element = item->GetComponent<PoolableElement>();
            // Captured by value in both callbacks, which run long after this loop pass has ended
            // and a reference to the local would dangle.
            const std::string name = item->Name();
            element->OnActivatedEvent().Subscribe(
                Callback<>([name] { Calls().push_back(name + " activated"); }));
            element->OnDeactivatedEvent().Subscribe(
                Callback<>([name] { Calls().push_back(name + " deactivated"); }));
        }
    }
    // Leaves an empty list behind, so the next expectation covers only what happened since this
    // call.
    static std::vector<std::string> TakeCalls() { return std::exchange(Calls(), {}); }

    engine::SceneObject& coin;
};

TEST_F(PoolTest, CreateMakesNamedWaitingCopiesAndGetHandsThemOutLastInFirstOut) {
    Pool& pool = Pool::Create(coin, 4);
    EXPECT_EQ(pool.GetObject().Name(), "Pool");
    ASSERT_EQ(pool.GetTransform().ChildCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const engine::SceneObject& copy = pool.GetTransform().GetChild(i).GetObject();
        EXPECT_EQ(copy.Name(), "Pooled_Coin_" + std::to_string(i));
        EXPECT_FALSE(copy.ActiveSelf());
        EXPECT_EQ(copy.GetComponent<Coin>()->value, 5);
        EXPECT_EQ(copy.GetComponent<PoolableElement>()->GetPool(), &pool);
    }
    std::vector<std::string> handedOut;
    for (int i = 0; i < 5; ++i) {
        // The waiting copies are taken from the end: 3, 2, 1, 0. The fifth Get finds none left, so
        // the pool makes one more, with the next number, 4.
        engine::SceneObject& copy = pool.Get();
        EXPECT_TRUE(copy.ActiveInHierarchy());
        handedOut.push_back(copy.Name());
    }
    EXPECT_EQ(handedOut, (std::vector<std::string>{"Pooled_Coin_3", "Pooled_Coin_2", "Pooled_Coin_1",
                                                   "Pooled_Coin_0", "Pooled_Coin_4"}));
    EXPECT_EQ(pool.ActiveItems().size(), 5u);
    EXPECT_TRUE(pool.InactiveItems().empty());
    EXPECT_EQ(pool.Template(), &coin);
}

TEST_F(PoolTest, AReturnedCopyIsTheNextOneHandedOutAndReturnsOnlyOnce) {
    Pool& pool = Pool::Create(coin, 2);
    Watch(pool);
    engine::SceneObject& first = pool.Get();
    // Takes Pooled_Coin_0 and so empties the pool. The copy returned next is then the only one
    // waiting.
    pool.Get();
    EXPECT_TRUE(pool.Return(&first));
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_FALSE(pool.Return(&first)) << "a waiting copy is not handed out";
    EXPECT_EQ(pool.Get<Coin>(), first.GetComponent<Coin>());
    // The refused second Return adds no line: Pooled_Coin_1 has one deactivation between its two
    // activations.
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{"Pooled_Coin_1 activated", "Pooled_Coin_0 activated",
                                        "Pooled_Coin_1 deactivated", "Pooled_Coin_1 activated"}));
    EXPECT_FALSE(pool.Return(&coin)) << "not a copy of this pool";
}

TEST_F(PoolTest, GetAndReturnSwitchTheWholeCopyBeforeTellingIt) {
    auto& bulb = World().CreateTemplateObject("Bulb");
    // The child must hang on the template before the pool is created, or the copies would lack it.
    bulb.GetTransform().SetParent(&coin.GetTransform(), false);
    bulb.AddComponent<Lamp>();
    Pool& pool = Pool::Create(coin, 1);
    Watch(pool);
    // Drops whatever was written while the template and its copy were being made, so the list
    // starts at Get.
    TakeCalls();

    engine::SceneObject& item = pool.Get();
    const engine::SceneObject& light = item.GetTransform().GetChild(0).GetObject();
    EXPECT_TRUE(light.ActiveInHierarchy());
    pool.Return(&item);
    EXPECT_FALSE(light.ActiveInHierarchy());
    // Only the root of the copy is switched. The child keeps its own flag and goes dark through
    // its parent.
    EXPECT_TRUE(light.ActiveSelf());
    // The lamp's line comes before the copy's in both directions, so a subscriber finds the
    // children already in their new state.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Bulb on", "Pooled_Coin_0 activated", "Bulb off",
                                                     "Pooled_Coin_0 deactivated"}));
}

TEST_F(PoolTest, RemovingAHandedOutCopyDeactivatesItOnceAndDestroysIt) {
    Pool& pool = Pool::Create(coin, 2);
    Watch(pool);
    engine::SceneObject& item = pool.Get();
    TakeCalls();
    EXPECT_TRUE(item.GetComponent<PoolableElement>()->Remove());
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"Pooled_Coin_1 deactivated"});
    // Remove takes the copy off the three lists at once, but the object itself is checked as gone
    // only after a frame has run.
    const engine::Ref<engine::SceneObject> ref = &item;
    for (const auto& list : {pool.AllItems(), pool.ActiveItems(), pool.InactiveItems()}) {
        EXPECT_EQ(std::count(list.begin(), list.end(), ref), 0);
    }
    EXPECT_FALSE(pool.Remove(ref));
    Frames(1);
    EXPECT_FALSE(ref.IsAlive());
}

TEST_F(PoolTest, ACopyDestroyedFromOutsideIsPassedOverAndStaysListed) {
    Pool& pool = Pool::Create(coin, 1);
    // Destroys the one waiting copy without telling the pool.
    World().DestroyImmediate(pool.GetTransform().GetChild(0).GetObject());
    // Get passes over the dead reference, finds nothing else waiting and makes a copy. The number
    // goes on from the copies made so far, hence 1.
    engine::SceneObject& fresh = pool.Get();
    EXPECT_EQ(fresh.Name(), "Pooled_Coin_1");
    // The dead reference is still in the list, so code that walks these lists has to check
    // IsAlive.
    EXPECT_EQ(pool.InactiveItems().size(), 1u);
    EXPECT_FALSE(pool.InactiveItems().front().IsAlive());
}

TEST_F(PoolTest, TheTemplatesOwnPoolableComponentIsToldInsteadOfTheElementWhileItLives) {
    coin.AddComponent<SelfPooled>();
    Pool& pool = Pool::Create(coin, 1);
    Watch(pool);
    engine::SceneObject& item = pool.Get();
    EXPECT_TRUE(item.GetComponent<PoolableElement>()->Return());
    // With this component gone, the next Get raises the element's own event again. Until then that
    // event stayed silent, although Watch had subscribed to it.
    World().DestroyImmediate(*item.GetComponent<SelfPooled>());
    pool.Get();
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{"Pooled_Coin_0 activated itself", "Pooled_Coin_0 deactivated itself",
                                        "Pooled_Coin_0 activated"}));
}

TEST_F(PoolTest, ReturnAllAndRemoveAllWorkOnSnapshots) {
    Pool& pool = Pool::Create(coin, 3);
    Watch(pool);
    for (int i = 0; i < 3; ++i) pool.Get();
    TakeCalls();
    // Returns in the order of handing out: 2, 1, 0. Pooled_Coin_0 is therefore the last to start
    // waiting and the one the next Get gives.
    pool.ReturnAll();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Pooled_Coin_2 deactivated", "Pooled_Coin_1 deactivated",
                                                     "Pooled_Coin_0 deactivated"}));
    pool.Get();
    // One copy is handed out and two are waiting. Only the handed out one is told of a
    // deactivation; the others go silently.
    pool.RemoveAll();
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{"Pooled_Coin_0 activated", "Pooled_Coin_0 deactivated"}));
    EXPECT_TRUE(pool.AllItems().empty());
    Frames(1);
    EXPECT_EQ(pool.GetTransform().ChildCount(), 0);
}

TEST_F(PoolTest, APoolPlacedInASceneFillsItself) {
    // The files below name the component types by text, so both types are registered before they
    // are read.
    engine::ComponentTypes::Of<Pool>();
    engine::ComponentTypes::Of<Coin>();
    WriteAsset("templates/coin.json", R"({"objects": [{"name": "Coin", "components": [{"type": "Coin"}]}]})");
    WriteAsset(
        "scenes/Level.json",
        R"({"objects": [{"name": "Coins", "components": [{"type": "Pool", "_template": "@templates/coin", "_initialCount": 2}]}]})");
    Engine().GetScenes().LoadNow("Level");
    const engine::SceneObject* pool = World().Find("Coins");
    ASSERT_NE(pool, nullptr);
    // The copies are there straight after LoadNow, without a call to Create or Get and without a
    // frame; their number comes from _initialCount.
    ASSERT_EQ(pool->GetTransform().ChildCount(), 2);
    EXPECT_EQ(pool->GetTransform().GetChild(1).GetObject().Name(), "Pooled_Coin_1");
}

}  // namespace
}  // namespace tarnel
