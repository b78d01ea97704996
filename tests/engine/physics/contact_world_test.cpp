/*
 * Runs scripted scenes through a ContactWorld and checks what its events and partner lists say
 * after a Step. A table of cases drives one parameterised test: it adds the colliders in order,
 * applies each step's actions by collider index, steps once, and compares the events as text with
 * the expected list. Changes made between steps show up as events only at the next Step, so no
 * check on Events comes before one. The remaining tests cover what the table cannot express: NaN
 * positions, partner queries and the life of an id after removal.
 */
#include "engine/physics/contact_world.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace engine {

// GoogleTest finds this by argument-dependent lookup, so it must sit in the namespace of
// ColliderId; in the unnamed namespace below it would not be found.
void PrintTo(ColliderId id, std::ostream* out) {
    *out << id.index << ':' << id.generation;
}

namespace {

Placement At(glm::vec3 position, glm::vec3 scale = glm::vec3{1.0f}) {
    return {.position = position, .scale = scale};
}

// Leaves enabled at the default of ColliderDesc. The cases rely on that default being on, since
// they expect events without an Enable action.
ColliderDesc Desc(ColliderShape shape, bool trigger, Placement placement = {}, ContactFilter filter = {},
                  std::uint64_t user = 0) {
    ColliderDesc desc;
    desc.shape = shape;
    desc.trigger = trigger;
    desc.placement = placement;
    desc.filter = filter;
    desc.user = user;
    return desc;
}

struct Named {
    std::string name;
    ColliderDesc desc;
};

Named Gate(std::string name, float z, float thickness = 0.5f) {
    return {std::move(name), Desc(Box{{}, {4, 2, thickness}}, true, At({0, 0, z}))};
}

// Not a trigger unless asked, so by default a midge gives events with a gate but none with another
// midge.
Named Midge(std::string name, glm::vec3 position, bool trigger = false) {
    return {std::move(name), Desc(Sphere{{}, 0.1f}, trigger, At(position))};
}

enum class Act { Move, Teleport, Disable, Enable, Remove };

// The collider is an index into SequenceCase::colliders, not an id. Only Move and Teleport read
// the placement, so the other acts leave it out.
struct Action {
    Act act;
    int collider;
    Placement placement{};
};

// Replaces the whole placement, so it also puts scale back to 1. A case that needs another scale
// writes its Action out with At.
Action MoveTo(int collider, glm::vec3 position) {
    return {Act::Move, collider, At(position)};
}

// A step without actions still steps the world, which is how the resting cases are written. The
// events are compared in order, so for a crossing the enter must come before the leave.
struct StepCase {
    std::vector<Action> actions;
    std::vector<std::string> events;  // "enter gate midge": the earlier-added collider first
};

struct SequenceCase {
    std::string name;
    std::vector<Named> colliders;
    std::vector<StepCase> steps;

    // Names a failing case by its title. As a friend defined in the class it is found by
    // argument-dependent lookup even though the type is in the unnamed namespace.
    friend void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.name; }
};

std::vector<SequenceCase> SequenceCases() {
    // In these three scenes index 0 is the gate and 1 the midge. This gate spans z 4.75 to 5.25,
    // so the midge with its radius of 0.1 is clear of it at 4 and at 6.
    const std::vector<Named> gateAndMidge{Gate("gate", 5), Midge("midge", {0, 0, 3})};
    // The thin gate spans z 4.95 to 5.05. A midge going from 4 to 6 reaches 4.1 at the start and
    // 5.9 at the end, so neither position touches and only a test along the motion finds the
    // crossing.
    const std::vector<Named> thinGateAndMidge{Gate("gate", 5, 0.1f), Midge("midge", {0, 0, 4})};
    const std::vector<Named> midgeInGate{Gate("gate", 5), Midge("midge", {0, 0, 5})};
    const std::string enter = "enter gate midge";
    const std::string leave = "leave gate midge";
    // A 4 x 1 x 0.2 slab turned 45 degrees about y: (1, 0, 1) is inside its bounds but off the slab,
    // (1, 0, -1) is on it.
    const Named slab{"slab", Desc(Box{{}, {4, 1, 0.2f}}, true,
                                  {.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3{0, 1, 0})})};
    // Unscaled, the ball reaches x 0.5 and the crate begins at 1.5. The scale case stretches the
    // ball by 4 along y only and still expects contact along x, with a radius of 2. Narrowing the
    // crate to 0.2 moves its near face to 1.9, still within 2, so no event follows.
    const Named ball{"ball", Desc(Sphere{{}, 0.5f}, false)};
    const Named crate{"crate", Desc(Box{{}, {1, 1, 1}}, true, At({2, 0, 0}))};
    // The crossing cases begin with a step that gives the midge a last position to sweep from.
    // Teleport, and switching back on, must drop that position: going from 4 to 6 that way gives
    // nothing, while a later plain move back gives both events. In the filter case a refuses
    // category 2, so a and b never meet although b accepts everything; both sides have to agree.
    return {
        {"pass through",
         gateAndMidge,
         {{{MoveTo(1, {0, 0, 4})}, {}},
          {{MoveTo(1, {0, 0, 5})}, {enter}},
          {{MoveTo(1, {0, 0, 6})}, {leave}},
          {{MoveTo(1, {0, 0, 7})}, {}}}},
        {"stop inside",
         gateAndMidge,
         {{{MoveTo(1, {0, 0, 5})}, {enter}}, {{MoveTo(1, {0, 0, 5.1f})}, {}}, {{}, {}}}},
        {"switched off inside, then on",
         midgeInGate,
         {{{}, {enter}}, {{{Act::Disable, 1}}, {leave}}, {{}, {}}, {{{Act::Enable, 1}}, {enter}}}},
        {"trigger switched off around a resting collider",
         midgeInGate,
         {{{}, {enter}}, {{{Act::Disable, 0}}, {leave}}, {{{Act::Enable, 0}}, {enter}}}},
        {"removed inside", midgeInGate, {{{}, {enter}}, {{{Act::Remove, 1}}, {leave}}, {{}, {}}}},
        // A pair whose colliders both stand still is not tested again until one of them changes.
        {"resting inside, then the trigger moves away and back",
         midgeInGate,
         {{{}, {enter}}, {{}, {}}, {{}, {}}, {{MoveTo(0, {0, 0, 9})}, {leave}}, {{MoveTo(0, {0, 0, 5})}, {enter}}}},
        {"resting inside, then the trigger is switched off",
         midgeInGate,
         {{{}, {enter}}, {{}, {}}, {{{Act::Disable, 0}}, {leave}}, {{{Act::Enable, 0}}, {enter}}}},
        {"resting inside, then removed", midgeInGate, {{{}, {enter}}, {{}, {}}, {{{Act::Remove, 1}}, {leave}}, {{}, {}}}},
        {"fast crossing of a thin trigger",
         thinGateAndMidge,
         {{{}, {}}, {{MoveTo(1, {0, 0, 6})}, {enter, leave}}, {{MoveTo(1, {0, 0, 8})}, {}}}},
        {"fast crossing back after stopping inside",
         thinGateAndMidge,
         {{{MoveTo(1, {0, 0, 5})}, {enter}},
          {{MoveTo(1, {0, 0, 3})}, {leave}},
          {{MoveTo(1, {0, 0, 7})}, {enter, leave}}}},
        {"teleport skips what lies between",
         thinGateAndMidge,
         {{{}, {}}, {{{Act::Teleport, 1, At({0, 0, 6})}}, {}}, {{MoveTo(1, {0, 0, 4})}, {enter, leave}}}},
        {"switched back on elsewhere does not sweep",
         thinGateAndMidge,
         {{{}, {}}, {{{Act::Disable, 1}, MoveTo(1, {0, 0, 6})}, {}}, {{{Act::Enable, 1}}, {}}}},
        {"two non-triggers give nothing",
         {Midge("a", {0, 0, 0}), Midge("b", {0, 0, 0.1f}), {"box", Desc(Box{}, false, At({0, 0, 0.2f}))}},
         {{{}, {}}, {{MoveTo(0, {0, 0, 3})}, {}}}},
        {"two triggers give one event per pair",
         {Midge("a", {0, 0, 0}, true), Midge("b", {0, 0, 0.1f}, true)},
         {{{}, {"enter a b"}}, {{MoveTo(1, {0, 0, 0.3f})}, {"leave a b"}}}},
        {"filters that exclude each other give nothing",
         {{"a", Desc(Sphere{}, true, {}, {2, ~2u})},
          {"b", Desc(Sphere{}, true, {}, {2, ~0u})},
          {"c", Desc(Sphere{}, true, {}, {4, ~0u})}},
         {{{}, {"enter a c", "enter b c"}}}},
        {"sphere against rotated box",
         {slab, Midge("midge", {1, 0, 1})},
         {{{}, {}},
          {{MoveTo(1, {1, 0, -1})}, {"enter slab midge"}},
          {{MoveTo(1, {1, 0, 1})}, {"leave slab midge"}}}},
        {"scale changes sizes",
         {ball, crate},
         {{{}, {}},
          {{{Act::Move, 0, At({0, 0, 0}, {1, 4, 1})}}, {"enter ball crate"}},
          {{{Act::Move, 1, At({2, 0, 0}, {0.2f, 1, 1})}}, {}},
          {{{Act::Move, 0, At({0, 0, 0})}}, {"leave ball crate"}},
          {{{Act::Move, 1, At({2, 0, 0}, {4, 1, 1})}}, {"enter ball crate"}}}},
    };
}

class ContactSequences : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(ContactSequences, GiveExpectedEvents) {
    const SequenceCase& c = GetParam();
    ContactWorld world;
    std::vector<ColliderId> ids;
    for (std::size_t i = 0; i < c.colliders.size(); ++i) {
        ColliderDesc desc = c.colliders[i].desc;
        // The index travels through the events as user data, so a name can be looked up even for a
        // collider that has been removed.
        desc.user = i;
        ids.push_back(world.Add(desc));
    }
    for (std::size_t step = 0; step < c.steps.size(); ++step) {
        for (const Action& action : c.steps[step].actions) {
            // Ids stay in this list after a Remove, which keeps the later indexes of a case valid.
            const ColliderId id = ids[static_cast<std::size_t>(action.collider)];
            switch (action.act) {
                case Act::Move:
                    world.SetPlacement(id, action.placement);
                    break;
                case Act::Teleport:
                    world.Teleport(id, action.placement);
                    break;
                case Act::Disable:
                    world.SetEnabled(id, false);
                    break;
                case Act::Enable:
                    world.SetEnabled(id, true);
                    break;
                case Act::Remove:
                    world.Remove(id);
                    break;
            }
        }
        world.Step();
        std::vector<std::string> events;
        for (const ContactEvent& e : world.Events()) {
            events.push_back(fmt::format("{} {} {}", e.kind == ContactKind::Enter ? "enter" : "leave",
                                         c.colliders[e.userA].name, c.colliders[e.userB].name));
        }
        // Does not stop the test, so a failure at one step still shows what the later steps gave.
        EXPECT_EQ(events, c.steps[step].events) << "at step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(ContactWorld, ContactSequences, ::testing::ValuesIn(SequenceCases()),
                         [](const auto& param) {
                             std::string name = param.param.name;
                             // GoogleTest allows only letters, digits and underscores here, so
                             // "pass through" becomes "pass_through". Names that differ only in
                             // punctuation would collide. The cast is needed because isalnum is
                             // undefined for negative char values.
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

// A bad transform upstream must not upset the sort along z (std::sort is undefined on NaN keys).
TEST(ContactWorld, ColliderPlacedAtNanTouchesNothingAndSpoilsNoOtherContact) {
    ContactWorld world;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<ColliderId> midges;
    for (int i = 0; i < 200; ++i) {
        // One unit apart with a radius of 0.1, the midges never touch each other, so the gate at
        // 50 meets midge 50 alone and the first step gives one event.
        midges.push_back(world.Add(Desc(Sphere{{}, 0.1f}, true, At({0, 0, static_cast<float>(i)}))));
    }
    const ColliderId gate = world.Add(Desc(Box{{}, {1, 1, 0.1f}}, true, At({0, 0, 50})));
    world.Step();
    ASSERT_EQ(world.Events().size(), 1u);
    // Reverse the order along z, so the sort has to start over, with NaNs among the keys.
    for (int i = 0; i < 200; ++i) {
        const float z = i % 7 == 0 ? nan : static_cast<float>(199 - i);
        // A teleport rather than a move, so no midge is swept through the gate on its way to the
        // other end.
        world.Teleport(midges[static_cast<std::size_t>(i)], At({0, 0, z}));
    }
    world.Step();
    std::vector<ColliderId> partners;
    world.Partners(gate, partners);
    // Midge 149 lands at 199 - 149 = 50, and 149 % 7 is 2, so it is not one of those placed at
    // NaN.
    EXPECT_EQ(partners, std::vector<ColliderId>{midges[149]});
}

TEST(ContactWorld, PartnersAreWhatTouchedAtTheLastStep) {
    ContactWorld world;
    const ColliderId gate = world.Add(Desc(Box{}, true));
    const ColliderId near = world.Add(Desc(Sphere{}, false, At({0, 0, 0.5f})));
    const ColliderId far = world.Add(Desc(Sphere{}, false, At({0, 0, 5})));
    const ColliderId wall = world.Add(Desc(Box{}, true, At({0, 0, 0.9f})));
    std::vector<ColliderId> partners;
    world.Partners(gate, partners);
    EXPECT_TRUE(partners.empty()) << "nothing touches before the first step";

    // At the first step everything is new; at the second everything stands still.
    for (const char* step : {"first", "second"}) {
        SCOPED_TRACE(step);
        world.Step();
        // Cleared before each query, so the check holds whether Partners appends or replaces.
        partners.clear();
        world.Partners(gate, partners);
        EXPECT_EQ(partners, (std::vector<ColliderId>{near, wall}));
        partners.clear();
        world.Partners(near, partners);
        // The sphere is no trigger itself, yet it lists both triggers it touches.
        EXPECT_EQ(partners, (std::vector<ColliderId>{gate, wall}));
        partners.clear();
        world.Partners(far, partners);
        EXPECT_TRUE(partners.empty());
    }
}

// The integrator delivers a removed collider's Leave after the collider is gone, so the event
// must still name it; and its id must stay dead once the slot serves someone else.
TEST(ContactWorld, RemovedColliderIsNamedInItsLeaveThenItsIdStaysDead) {
    ContactWorld world;
    const ColliderId gate = world.Add(Desc(Box{}, true, {}, {}, 7));
    const ColliderId midge = world.Add(Desc(Sphere{}, false, {}, {}, 42));
    world.Step();
    ASSERT_EQ(world.Events().size(), 1u);

    // The pair was touching at the last step, so its Leave is still owed and goes out at the next
    // Step.
    world.Remove(midge);
    EXPECT_FALSE(world.Contains(midge));
    EXPECT_THROW(world.SetPlacement(midge, {}), std::invalid_argument);
    const ColliderId meanwhile = world.Add(Desc(Sphere{}, false, {}, {}, 43));
    EXPECT_NE(meanwhile.index, midge.index) << "a slot is reused only after its Leave went out";
    world.Step();
    // The old midge's Leave comes first, then the Enter of the one added meanwhile. The two
    // spheres overlap but give no event, as neither is a trigger.
    ASSERT_EQ(world.Events().size(), 2u);
    const ContactEvent& leave = world.Events()[0];
    EXPECT_EQ(leave.kind, ContactKind::Leave);
    EXPECT_EQ(leave.a, gate);
    EXPECT_EQ(leave.b, midge);
    EXPECT_EQ(leave.userA, 7u);
    EXPECT_EQ(leave.userB, 42u);
    EXPECT_EQ(world.Events()[1].kind, ContactKind::Enter);
    EXPECT_EQ(world.Events()[1].b, meanwhile);

    // The Leave has gone out, so the slot is free again. The index returns with another
    // generation, which is what tells the new id from the dead one.
    const ColliderId reused = world.Add(Desc(Sphere{}, false, {}, {}, 44));
    EXPECT_EQ(reused.index, midge.index);
    EXPECT_NE(reused, midge);
    EXPECT_FALSE(world.Contains(midge));
    EXPECT_TRUE(world.Contains(reused));
    EXPECT_EQ(world.User(reused), 44u);
    // Caught by hand instead of with EXPECT_THROW, because the message must also name the dead id
    // by index and generation.
    try {
        world.User(midge);
        FAIL() << "a dead id was accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(
            std::string(error.what()).find(fmt::format("collider {}:{}", midge.index, midge.generation)),
            std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace engine
