#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>

#include "first_frame.h"
#include "offscreen_device.h"

int bench_render::PresentFirstFrame() {
    OffscreenDevice offscreen;
    offscreen.device.Submit(offscreen.Packet(100));
    offscreen.window.Present();
    glFinish();
    return write(STDOUT_FILENO, "1", 1) == 1 ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], bench_render::kFirstFrameFlag) == 0) return bench_render::PresentFirstFrame();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
