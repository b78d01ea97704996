// The midge's work through the real frame loop against a hand-written structure-of-arrays
// loop doing the same maths: each chaser smooth-damps towards the one before it and turns
// to face it.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/world.h"
#include "ratio_timer.h"
#include "support/allocations/counting_allocator.h"

namespace {

// The step passed to Frame and used directly by the hand-written loop, so both integrate over the
// same time.
constexpr float kDeltaTime = 1.0f / 60.0f;
constexpr float kSmoothTime = 0.1f;
constexpr float kTurnRate = 8.0f;

class Chaser : public engine::Component {
public:
    // Moves first and then turns, so the look direction runs from the new position to the target.
    // `velocity` is carried from frame to frame because SmoothDamp reads and updates it.
    void Update() {
        engine::Transform& self = GetTransform();
        // The first chaser has no leader and heads for the fixed goal.
        const engine::Vector3 target = leader ? leader->Position() : goal;
        const engine::Vector3 position =
            engine::SmoothDamp(self.Position(), target, velocity, kSmoothTime, engine::Time::DeltaTime());
        const engine::Quaternion look = engine::LookRotation(target - position);
        // The turn covers a fraction of the remaining angle: 8 / 60, or about 0.13, each frame.
        self.SetPositionAndRotation(position, engine::Slerp(self.Rotation(), look, engine::Time::DeltaTime() * kTurnRate));
    }

    engine::Ref<engine::Transform> leader;
    engine::Vector3 goal{0, 0, 1000};
    engine::Vector3 velocity{0.0f};
};

engine::RuntimeOptions QuietOptions() {
    engine::RuntimeOptions options;
    options.consoleLog = false;
    return options;
}

// Links each object to the one created before it; the first gets a null leader. Number 10 starts
// at x 0.003 and z -1.0, so the chain trails away from the goal with a slight sideways scatter.
void BuildChain(engine::World& world, int count) {
    engine::Transform* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        auto& object = world.CreateObject("midge");
        object.GetTransform().SetPosition({0.001f * static_cast<float>(i % 7), 0, -0.1f * static_cast<float>(i)});
        auto& chaser = object.AddComponent<Chaser>();
        chaser.leader = previous;
        previous = &object.GetTransform();
    }
}

// The real frame loop against the hand-written loop, timed in alternation in one run.
void BM_FrameLoopVersusHandWritten(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    engine::Runtime runtime(QuietOptions());
    BuildChain(runtime.GetWorld(), static_cast<int>(n));
    // A few untimed frames let first-run work finish before anything is timed or counted.
    runtime.RunFrames(3);

    std::vector<engine::Vector3> position(n), velocity(n, engine::Vector3(0.0f));
    std::vector<engine::Quaternion> rotation(n, engine::IdentityRotation());
    // The same starting places as in BuildChain; a change to one must be made in the other.
    for (std::size_t i = 0; i < n; ++i) position[i] = {0.001f * static_cast<float>(i % 7), 0, -0.1f * static_cast<float>(i)};
    const engine::Vector3 goal{0, 0, 1000};
    auto handWritten = [&] {
        // Updating in place matters: chaser i reads position[i - 1] after it has moved in this
        // pass. Going backwards or reading a saved copy would give different motion.
        for (std::size_t i = 0; i < n; ++i) {
            const engine::Vector3 target = i == 0 ? goal : position[i - 1];
            const engine::Vector3 p = engine::SmoothDamp(position[i], target, velocity[i], kSmoothTime, kDeltaTime);
            const engine::Quaternion look = engine::LookRotation(target - p);
            position[i] = p;
            rotation[i] = engine::Slerp(rotation[i], look, kDeltaTime * kTurnRate);
        }
        // Nothing reads these arrays afterwards, so without these calls the compiler could discard
        // the maths.
        benchmark::DoNotOptimize(position.data());
        benchmark::DoNotOptimize(rotation.data());
        benchmark::ClobberMemory();
    };

    bench_support::RatioTimer timer;
    // The counts span both sides, but the hand-written loop works in vectors sized beforehand and
    // adds no allocations of its own.
    const auto before = allocation_support::CurrentAllocations();
    for (auto _ : state) {
        timer.Measured([&] { runtime.Frame(kDeltaTime); });
        timer.Baseline(handWritten);
    }
    const auto after = allocation_support::CurrentAllocations();
    // One frame per iteration, hence a unit count of 1.
    timer.Report(state, 1.0);
    state.counters["allocs_per_frame"] =
        static_cast<double>(after.allocations - before.allocations) / static_cast<double>(state.iterations());
}

}  // namespace

// Runs with chains of 1000 and 10000, which shows how the ratio holds as the data outgrows the
// nearer caches.
BENCHMARK(BM_FrameLoopVersusHandWritten)->Arg(1000)->Arg(10000);
