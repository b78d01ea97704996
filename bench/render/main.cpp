/*
 * Runs the registered benchmarks, or returns the result of PresentStartScreen when the sole
 * argument is the first-frame flag.
 */
#include <benchmark/benchmark.h>

#include <cstring>

#include "first_frame.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], bench_render::kFirstFrameFlag) == 0) return bench_render::PresentStartScreen();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
