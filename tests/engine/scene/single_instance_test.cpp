/*
 * Tests the claim that makes one component the single instance of its type and lends it through
 * the world's services. A Claimer claims in Awake under static rules, so a test sets the rules
 * first, then adds the component and reads the result straight away. The cases cover how a second
 * copy is removed, when a dead claim still blocks the next copy, and what happens when a world
 * ends. The claim itself is seen across worlds, while the service lookup belongs to one world.
 */
#include "engine/scene/single_instance.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/scene/component_type.h"
#include "engine/scene/world.h"

namespace scene_tests {
namespace {

// Stands for the interface a service is looked up by when the caller does not know its concrete
// type.
class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual int Number() const = 0;
};

// One service per claim rule; `rules` is read on creation.
template <int Kind>
class Claimer final : public engine::Component, public IGreeter, public engine::SingleInstance<Claimer<Kind>, IGreeter> {
public:
    // Static, so the values carry over from one test to the next unless the fixture resets them.
    static inline engine::ClaimRules rules;
    static inline bool refuseClaim = false;
    void Awake() {
        // If the check throws, the assignment is not reached and `claimed` keeps its initial
        // false.
        claimed = this->Claim(rules, [] {
            if (refuseClaim) throw std::logic_error("not ready");
        });
    }
    int Number() const override { return 7; }
    bool claimed = false;
};

using Service = Claimer<0>;
using Rules = engine::ClaimRules;

class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstanceTest() {
        engine::ComponentTypes::Of<Service>();
        Service::rules = {};
        Service::refuseClaim = false;
    }
    // Awake runs inside AddComponent, so the claim is already decided when the component is
    // returned.
    Service& Make(engine::World& in, const char* name = "Service") {
        return in.CreateObject(name).AddComponent<Service>();
    }
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
};

TEST_F(SingleInstanceTest, TheClaimIsTheInstanceAndIsLentUnderItsTypeAndInterfaces) {
    Service& first = Make(*world);
    EXPECT_TRUE(first.claimed);
    EXPECT_EQ(Service::Instance(), &first);
    EXPECT_EQ(world->GetServices().Find<Service>(), &first);
    // The cast matters because the interface is a second base class, whose address can differ from
    // that of the component.
    EXPECT_EQ(world->GetServices().Find<IGreeter>(), static_cast<IGreeter*>(&first));
    EXPECT_EQ(first.GetObject().Scene(), engine::SceneObject::kPersistentScene);
}

TEST_F(SingleInstanceTest, ASecondCopyIsRemovedAsTheRulesSay) {
    struct Case {
        Rules::Removal removal;
        bool goneAtOnce;
        bool deactivated;
    };
    // The flags say whether the second object is gone straight after AddComponent, and whether it
    // is still there but switched off.
    for (const Case c : {Case{Rules::Removal::Destroy, false, false},
                         Case{Rules::Removal::DestroyImmediate, true, false},
                         Case{Rules::Removal::DeactivateAndDestroy, false, true},
                         Case{Rules::Removal::DestroyComponent, false, false}}) {
        world = std::make_unique<engine::World>();
        Service::rules.removal = c.removal;
        Service& first = Make(*world);
        // Held by handle, as a reference to the object could not be tested after DestroyImmediate.
        const engine::Ref<engine::SceneObject> second = &world->CreateObject("Second");
        second->AddComponent<Service>();
        EXPECT_EQ(Service::Instance(), &first);
        EXPECT_EQ(!second, c.goneAtOnce);
        // Stays empty when the object is gone at once, so the check after the flush holds for that
        // rule too.
        engine::Ref<Service> secondService;
        if (!c.goneAtOnce) {
            secondService = second->GetComponent<Service>();
            EXPECT_FALSE(secondService->claimed);
            EXPECT_EQ(!second->ActiveSelf(), c.deactivated);
        }
        // Carries out the queued removals without running a frame.
        world->FlushDestroyed();
        EXPECT_FALSE(secondService);
        EXPECT_EQ(second.IsAlive(), c.removal == Rules::Removal::DestroyComponent) << "only the component goes";
        EXPECT_EQ(Service::Instance(), &first);
    }
}

TEST_F(SingleInstanceTest, ADeadClaimBlocksOrFreesTheNextCopyAsTheRulesSay) {
    for (const auto& [refuse, nextClaims] :
         {std::pair{Rules::Refuse::WhileClaimed, false}, std::pair{Rules::Refuse::WhileAlive, true},
          std::pair{Rules::Refuse::Never, true}}) {
        world = std::make_unique<engine::World>();
        Service::rules.refuse = refuse;
        // Leaves a claim whose owner is dead: WhileClaimed still refuses the next copy, while
        // WhileAlive and Never let it claim.
        world->DestroyImmediate(Make(*world).GetObject());
        EXPECT_EQ(Service::Instance(), nullptr);
        EXPECT_EQ(world->GetServices().Find<IGreeter>(), nullptr) << "the dead copy is taken out of the registry";
        EXPECT_EQ(Make(*world, "Next").claimed, nextClaims);
    }
}

TEST_F(SingleInstanceTest, TheNewestClaimsWhenNothingIsRefused) {
    Service::rules = {.refuse = Rules::Refuse::Never, .keepAcrossScenes = false};
    Service& first = Make(*world);
    Service& second = Make(*world, "Second");
    EXPECT_EQ(Service::Instance(), &second);
    EXPECT_NE(second.GetObject().Scene(), engine::SceneObject::kPersistentScene);
    // The first copy no longer holds the claim, so its end must not take the second one out of the
    // registry.
    world->DestroyImmediate(first.GetObject());
    EXPECT_EQ(world->GetServices().Find<Service>(), &second) << "the older copy going leaves the newer lent";
}

TEST_F(SingleInstanceTest, AFreshWorldStartsUnclaimed) {
    Make(*world);
    // The new world is built before the assignment destroys the old one, so the old world's end
    // must clear the claim while another world exists.
    world = std::make_unique<engine::World>();
    EXPECT_EQ(Service::Instance(), nullptr);
    EXPECT_TRUE(Make(*world).claimed) << "a claim in a world that went blocks nothing";
}

TEST_F(SingleInstanceTest, AnotherWorldGoingLeavesTheClaim) {
    Service& first = Make(*world);
    {
        // The claim held in the first world refuses this copy, and closing the block destroys the
        // second world with the refused copy in it.
        engine::World other;
        EXPECT_FALSE(other.CreateObject("Other").AddComponent<Service>().claimed);
    }
    EXPECT_EQ(Service::Instance(), &first);
}

TEST_F(SingleInstanceTest, ACopyThatFailsItsCheckClaimsNothing) {
    Service::refuseClaim = true;
    EXPECT_FALSE(Make(*world).claimed);  // the engine logs the throw
    EXPECT_EQ(Service::Instance(), nullptr);
    EXPECT_EQ(world->GetServices().Find<Service>(), nullptr);
    Service::refuseClaim = false;
    EXPECT_TRUE(Make(*world, "Next").claimed);
}

}  // namespace
}  // namespace scene_tests
