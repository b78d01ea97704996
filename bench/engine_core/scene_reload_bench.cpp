// Reloading a scene of 200 objects against its first load (reading and building the file),
// each followed by one frame, and the heap in use across 1,000 more reloads.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "backends/disk/disk_file_source.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_system.h"
#include "engine/scene/world.h"
#include "ratio_timer.h"
#include "support/allocations/counting_allocator.h"

namespace {

// Carries a number, an object reference and a string, so that loading the scene has to fill all
// three kinds of field.
class Marker : public engine::Component {
public:
    // The names given here are the keys that WriteSceneAssets puts into the JSON; change both
    // together.
    static void Describe(engine::TypeBuilder<Marker>& type) {
        type.Field("value", &Marker::value).Field("next", &Marker::next).Field("label", &Marker::label);
    }
    int32_t value = 0;
    engine::Ref<engine::SceneObject> next;
    std::string label;
};

// Writes the scene and returns its root directory, which the caller removes. The process id keeps
// two runs at the same time apart. The stream closes on return, so the file is complete before
// anyone loads it.
std::filesystem::path WriteSceneAssets() {
    const auto root = std::filesystem::temp_directory_path() / ("midges-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    std::ofstream out(root / "scenes" / "Big.json");
    out << R"({"objects": [)";
    for (int i = 0; i < 200; ++i) {
        if (i > 0) out << ",";
        out << R"({"id": "o)" << i << R"(", "name": "Object)" << i << R"(", "position": [)" << i << R"(, 0, 1])";
        // Each multiple of ten is a root and the nine after it are its children: object 37 gets
        // parent o30. That makes 20 roots with nine children each.
        if (i % 10 != 0) out << R"(, "parent": "#o)" << (i - i % 10) << R"(")";
        // The references form a ring, with object 199 pointing back to o0. The others name an
        // object that comes later in the file, so they cannot be resolved in one pass from top to
        // bottom.
        out << R"(, "components": [{"type": "Marker", "value": )" << i << R"(, "label": "item", "next": "#o)"
            << (i + 1) % 200 << R"("}]})";
    }
    out << "]}";
    return root;
}

// The options carry a pointer to files, so callers declare it before the runtime.
engine::RuntimeOptions Options(backend::DiskFileSource& files) {
    engine::RuntimeOptions options;
    options.consoleLog = false;
    options.platform.files = &files;
    return options;
}

// Each iteration: a fresh runtime's first load (file read and built), then one reload.
void BM_SceneReloadVersusFirstLoad(benchmark::State& state) {
    engine::ComponentTypes::Of<Marker>();
    const auto assets = WriteSceneAssets();
    backend::DiskFileSource files(assets);
    bench_support::RatioTimer timer;
    for (auto _ : state) {
        engine::Runtime runtime(Options(files));
        auto load = [&] {
            runtime.GetScenes().LoadNow("Big");
            runtime.Frame(1.0f / 60.0f);
        };
        // Both sides run the same lambda, and only the order tells them apart: the first call
        // meets a fresh runtime, the second one that has already loaded the scene. Building the
        // runtime is not timed.
        timer.Baseline(load);
        timer.Measured(load);
    }
    timer.Report(state, 1.0);
    std::filesystem::remove_all(assets);
}

void BM_SceneReload(benchmark::State& state) {
    engine::ComponentTypes::Of<Marker>();
    const auto assets = WriteSceneAssets();
    backend::DiskFileSource files(assets);
    engine::Runtime runtime(Options(files));
    auto reload = [&] {
        runtime.GetScenes().LoadNow("Big");
        runtime.Frame(1.0f / 60.0f);
    };
    // Warm-up, so that buffers and caches filled by the first loads do not show as growth.
    for (int i = 0; i < 10; ++i) reload();
    const auto before = allocation_support::CurrentAllocations();
    for (auto _ : state) reload();
    // Signed, so a heap that shrank gives a negative figure.
    const int64_t growth = allocation_support::CurrentAllocations().bytesInUse - before.bytesInUse;
    for (int i = 0; i < 1000; ++i) reload();
    // Taken from the same starting point as growth, so the two can be compared: a leak of 100
    // bytes per reload would put this one about 100,000 bytes higher, while a steady heap leaves
    // them close.
    const int64_t growthAfterMore = allocation_support::CurrentAllocations().bytesInUse - before.bytesInUse;
    // Set after measuring: each new counter is a map node on the heap the figures would count.
    state.counters["heap_growth_bytes"] = static_cast<double>(growth);
    state.counters["heap_growth_after_1000_more_bytes"] = static_cast<double>(growthAfterMore);
    std::filesystem::remove_all(assets);
}

}  // namespace

BENCHMARK(BM_SceneReloadVersusFirstLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneReload)->Unit(benchmark::kMicrosecond);
