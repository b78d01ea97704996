// The broadphase may only save work, never change an answer: on random scenes that move, turn,
// grow, switch off, come and go, the world must give exactly the events of all pairs tested.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/physics/contact_world.h"
#include "tests/engine/physics/all_pairs_contacts.h"

namespace physics_tests {
namespace {

using namespace engine;

// The test's own copy of a collider held by the world. lastCenter is the shape center at the last
// step in which the collider was enabled, and the next step's motion is measured from it. While
// restartMotion is set, that motion counts as zero; it starts set because a new collider has no
// earlier center.
struct ModelCollider {
    ColliderId id;
    ColliderDesc desc;
    glm::vec3 lastCenter{0.0f};
    bool restartMotion = true;
};

struct Tally {
    int enters = 0;
    int leaves = 0;
    int crossings = 0;  // Enter and Leave of one pair in one step
};

class RandomScene {
public:
    // still: the share of colliders left as they are in a step, whose pairs rest between tests.
    RandomScene(unsigned seed, float still) : _random(seed), _still(still) {
        for (int i = 0; i < 200; ++i) AddCollider();
    }

    // A track: `gates` boxes and `midges` small spheres that ignore each other, one group many
    // times the other, so that one is looked up in a grid of the other.
    RandomScene(unsigned seed, int gates, int midges) : _random(seed), _still(0.0f) {
        for (int i = 0; i < gates; ++i) {
            const glm::vec3 size{Uniform(0.3f, 1.5f), Uniform(0.3f, 1.0f), Uniform(0, 1) < 0.5f ? 0.1f : 0.8f};
            AddCollider({.shape = Box{{}, size},
                         .trigger = true,
                         .enabled = true,
                         .filter = {},
                         .user = 0,
                         .placement = {{Uniform(-1, 1), 0.4f, 30.0f * static_cast<float>(i) / static_cast<float>(gates)}}});
        }
        _firstMidge = _colliders.size();
        for (int i = 0; i < midges; ++i) {
            AddCollider({.shape = Sphere{{}, 0.04f},
                         .trigger = true,
                         .enabled = true,
                         .filter = {2, ~2u},
                         .user = 0,
                         .placement = {{Uniform(-1.2f, 1.2f), 0.1f, Uniform(-2, 32)}}});
        }
    }

    // Midges run forward and wrap round (a teleport); now and then a gate is moved, switched off
    // or on, or the midges all stop, or all but a few, so the grid changes hands.
    void MutateTrack(int step) {
        const bool midgesStop = step % 23 >= 17;
        for (std::size_t i = _firstMidge; i < _colliders.size(); ++i) {
            ModelCollider& c = _colliders[i];
            if (midgesStop && i % 50 != 0) continue;
            glm::vec3& p = c.desc.placement.position;
            p += glm::vec3{Uniform(-0.05f, 0.05f), 0.0f, Uniform(0.0f, step % 7 == 0 ? 1.0f : 0.2f)};
            if (p.z > 32.0f) {
                p.z -= 34.0f;
                c.restartMotion = true;
                _world.Teleport(c.id, c.desc.placement);
            } else {
                _world.SetPlacement(c.id, c.desc.placement);
            }
        }
        const auto gate = static_cast<std::size_t>(Uniform(0, static_cast<float>(_firstMidge) - 0.01f));
        ModelCollider& g = _colliders[gate];
        const float roll = Uniform(0, 1);
        if (roll < 0.2f) {
            g.desc.placement.position.z += Uniform(-2, 2);
            _world.SetPlacement(g.id, g.desc.placement);
        } else if (roll < 0.3f) {
            g.desc.enabled = !g.desc.enabled;
            g.restartMotion |= g.desc.enabled;
            _world.SetEnabled(g.id, g.desc.enabled);
        }
    }

    void Mutate() {
        // The header has no increment because erasing at i already brings the next collider to i;
        // the other paths advance i themselves.
        for (std::size_t i = 0; i < _colliders.size();) {
            ModelCollider& c = _colliders[i];
            if (Uniform(0, 1) < _still) {
                ++i;
                continue;
            }
            // One roll picks at most one change, through rising thresholds: 2% remove, 3% switch
            // on or off, 2% trigger, 1% filter, 1% shape, 3% teleport, 10% fast move, 3% turn and
            // scale, 65% small drift. From 0.9 up nothing changes.
            const float roll = Uniform(0, 1);
            if (roll < 0.02f) {
                _world.Remove(c.id);
                _colliders.erase(_colliders.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (roll < 0.05f) {
                c.desc.enabled = !c.desc.enabled;
                // Switching on must not sweep from a center that went stale while the collider was
                // off. The |= keeps a restart already pending, such as one from a teleport
                // followed by switching off before the next step.
                c.restartMotion |= c.desc.enabled;
                _world.SetEnabled(c.id, c.desc.enabled);
            } else if (roll < 0.07f) {
                c.desc.trigger = !c.desc.trigger;
                _world.SetTrigger(c.id, c.desc.trigger);
            } else if (roll < 0.08f) {
                c.desc.filter = RandomFilter();
                _world.SetFilter(c.id, c.desc.filter);
            } else if (roll < 0.09f) {
                // A new shape brings a new offset, so the center can shift. Motion is not
                // restarted here, so that shift counts as movement in the next step.
                c.desc.shape = RandomShape();
                _world.SetShape(c.id, c.desc.shape);
            } else if (roll < 0.12f) {
                c.desc.placement = RandomPlacement();
                c.restartMotion = true;
                _world.Teleport(c.id, c.desc.placement);
            } else if (roll < 0.22f) {
                // Fast, mostly along the track, so thin boxes get crossed within one step.
                c.desc.placement.position += glm::vec3{Uniform(-1, 1), Uniform(-0.3f, 0.3f), Uniform(-6, 6)};
                _world.SetPlacement(c.id, c.desc.placement);
            } else if (roll < 0.25f) {
                c.desc.placement.rotation = RandomRotation();
                c.desc.placement.scale = RandomScale();
                _world.SetPlacement(c.id, c.desc.placement);
            } else if (roll < 0.9f) {
                c.desc.placement.position +=
                    glm::vec3{Uniform(-0.1f, 0.1f), Uniform(-0.1f, 0.1f), Uniform(-0.2f, 0.3f)};
                _world.SetPlacement(c.id, c.desc.placement);
            }
            ++i;
        }
        const int added = static_cast<int>(Uniform(0, 4));
        for (int i = 0; i < added; ++i) AddCollider();
    }

    // Steps the world and the reference alike and checks they agree event for event.
    void StepAndCompare(int step, Tally& tally) {
        // The reference gets a fresh list of enabled colliders each step. It learns of a removal
        // or a switch-off only because the body is absent.
        _bodies.clear();
        for (ModelCollider& c : _colliders) {
            if (!c.desc.enabled) continue;
            WorldShape shape;
            PlaceShape(c.desc.shape, c.desc.placement, shape);
            const glm::vec3 motion = c.restartMotion ? glm::vec3{0.0f} : shape.center - c.lastCenter;
            _bodies.push_back({c.id.index, shape, motion, c.desc.trigger, c.desc.filter});
            // Updated for enabled colliders only, after motion has been taken from the old value.
            c.lastCenter = shape.center;
            c.restartMotion = false;
        }
        _reference.Step(_bodies);
        _world.Step();

        std::vector<AllPairsEvent> seen;
        for (const ContactEvent& e : _world.Events()) {
            seen.push_back({e.kind, e.a.index, e.b.index});
            // A removed collider's Leave still finds its own id and user value here, because a
            // _bySlot entry is overwritten only when AddCollider gets that slot again. This also
            // checks that the world does not hand out the slot before the Leave is reported.
            EXPECT_EQ(e.a, _bySlot[e.a.index].first) << "step " << step;
            EXPECT_EQ(e.b, _bySlot[e.b.index].first) << "step " << step;
            EXPECT_EQ(e.userA, _bySlot[e.a.index].second) << "step " << step;
            EXPECT_EQ(e.userB, _bySlot[e.b.index].second) << "step " << step;
        }
        // Compares order as well as content. A failed ASSERT leaves only this function, so the
        // caller has to look for the fatal failure itself.
        ASSERT_EQ(seen, _reference.Events()) << "step " << step;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            (seen[i].kind == ContactKind::Enter ? tally.enters : tally.leaves)++;
            // Two neighboring events with the same pair are its Enter and Leave from one step.
            // Such a crossing also counts once in enters and once in leaves.
            if (i > 0 && seen[i - 1].low == seen[i].low && seen[i - 1].high == seen[i].high)
                ++tally.crossings;
        }
    }

private:
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(_random); }

    void AddCollider() {
        AddCollider({.shape = RandomShape(),
                     .trigger = Uniform(0, 1) < 0.5f,
                     .enabled = Uniform(0, 1) < 0.9f,
                     .filter = RandomFilter(),
                     .user = 0,
                     .placement = RandomPlacement()});
    }

    void AddCollider(const ColliderDesc& desc) {
        ModelCollider c;
        c.desc = desc;
        c.desc.user = _nextUser++;
        c.id = _world.Add(c.desc);
        if (_bySlot.size() <= c.id.index) _bySlot.resize(c.id.index + 1);
        _bySlot[c.id.index] = {c.id, c.desc.user};
        _colliders.push_back(c);
    }

    ColliderShape RandomShape() {
        const glm::vec3 offset{Uniform(-0.2f, 0.2f), Uniform(-0.2f, 0.2f), Uniform(-0.2f, 0.2f)};
        // About 60% are spheres. Of the boxes, 40% are made at most 0.1 thick along z, thin enough
        // for a fast move of up to 6 to jump over.
        if (Uniform(0, 1) < 0.6f) return Sphere{offset, Uniform(0.03f, 0.5f)};
        glm::vec3 size{Uniform(0.05f, 3), Uniform(0.05f, 3), Uniform(0.05f, 3)};
        if (Uniform(0, 1) < 0.4f) size.z = Uniform(0.02f, 0.1f);
        return Box{offset, size};
    }

    ContactFilter RandomFilter() {
        if (Uniform(0, 1) < 0.7f) return {};
        // Gives category 1, 2 or 4. The mask then either accepts everything or leaves out the
        // collider's own category, so category 2 with mask ~2 ignores others of category 2.
        const auto category = std::uint32_t{1} << static_cast<int>(Uniform(0, 3));
        return {category, Uniform(0, 1) < 0.5f ? ~category : ~std::uint32_t{0}};
    }

    glm::quat RandomRotation() {
        if (Uniform(0, 1) < 0.5f) return {1, 0, 0, 0};
        const glm::vec3 axis{Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)};
        // An axis drawn as all zeros would normalize to NaN; the small nudge along y turns it into
        // (0, 1, 0).
        return glm::angleAxis(Uniform(0, 6.28f), glm::normalize(axis + glm::vec3{0, 1e-3f, 0}));
    }

    glm::vec3 RandomScale() {
        if (Uniform(0, 1) < 0.6f) return glm::vec3{1.0f};
        return {Uniform(0.5f, 2), Uniform(0.5f, 2), Uniform(0.5f, 2)};
    }

    Placement RandomPlacement() {
        return {{Uniform(-4, 4), Uniform(-1, 1), Uniform(0, 20)}, RandomRotation(), RandomScale()};
    }

    std::mt19937 _random;
    float _still;
    ContactWorld _world;
    std::vector<ModelCollider> _colliders;
    std::size_t _firstMidge = 0;
    // The id and user value last handed out for each slot, indexed by slot.
    std::vector<std::pair<ColliderId, std::uint64_t>> _bySlot;
    std::uint64_t _nextUser = 1000;
    AllPairsContacts _reference;
    std::vector<AllPairsBody> _bodies;
};

struct SceneCase {
    float still;
    int steps;
    // The scenes must actually exercise what they are meant to compare.
    int minEvents;
    int minCrossings;
};

class RandomScenes : public testing::TestWithParam<SceneCase> {};

TEST_P(RandomScenes, GiveTheEventsOfAllPairs) {
    const SceneCase c = GetParam();
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        RandomScene scene(seed, c.still);
        Tally tally;
        for (int step = 0; step < c.steps; ++step) {
            scene.Mutate();
            scene.StepAndCompare(step, tally);
            // Once the two sides disagree, later steps would only repeat the mismatch, so the
            // whole test stops, remaining seeds included.
            if (::testing::Test::HasFatalFailure()) return;
        }
        EXPECT_GT(tally.enters, c.minEvents);
        EXPECT_GT(tally.leaves, c.minEvents);
        EXPECT_GT(tally.crossings, c.minCrossings);
    }
}

// With still at 0 each collider gets a roll in each step; with 0.9 about nine in ten are skipped,
// so fewer events are demanded over more steps.
INSTANTIATE_TEST_SUITE_P(Broadphase, RandomScenes,
                         testing::Values(SceneCase{0.0f, 80, 100, 5}, SceneCase{0.9f, 120, 20, 1}));

struct TrackCase {
    int gates;
    int midges;
};

class TrackScenes : public testing::TestWithParam<TrackCase> {};

// Both ways round: a swarm looked up in the grid of a few gates, and a few midges looked up in
// the grid of a crowd of gates, through gates moved and switched off after their grid was built
// and midges that cross its cells, stop and wrap round.
TEST_P(TrackScenes, GiveTheEventsOfAllPairs) {
    for (const unsigned seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        RandomScene scene(seed, GetParam().gates, GetParam().midges);
        Tally tally;
        for (int step = 0; step < 120; ++step) {
            scene.MutateTrack(step);
            scene.StepAndCompare(step, tally);
            if (::testing::Test::HasFatalFailure()) return;
        }
        EXPECT_GT(tally.enters, 50);
        EXPECT_GT(tally.leaves, 50);
        EXPECT_GT(tally.crossings, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Broadphase, TrackScenes, testing::Values(TrackCase{20, 400}, TrackCase{160, 12}));

}  // namespace
}  // namespace physics_tests
