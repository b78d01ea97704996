// Time from process start to the first presented frame of the start screen: a child that starts
// the game in the window as the program does, against the bare SDL2 + GL ES 3.0 program that
// presents one cleared frame, both offscreen on the same software renderer, spawned in
// alternation.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ratio_timer.h"
#include "first_frame.h"

extern char** environ;

namespace {

// Runs the program until it writes its byte (the frame is presented), then waits for its end.
void RunUntilFirstFrame(bench_support::RatioTimer& timer, bool measured, std::vector<std::string> argv) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("bench_render: no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    pid_t child = 0;
    const auto run = [&] {
        if (posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ) != 0) {
            throw std::runtime_error("bench_render: cannot start " + argv[0]);
        }
        close(pipeEnds[1]);
        char byte = 0;
        if (read(pipeEnds[0], &byte, 1) != 1) throw std::runtime_error("bench_render: " + argv[0] + " drew no frame");
    };
    if (measured) {
        timer.Measured(run);
    } else {
        timer.Baseline(run);
    }
    close(pipeEnds[0]);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(child, &status, 0);
}

void BM_FirstFrameVersusBareProgram(benchmark::State& state) {
    bench_support::RatioTimer timer;
    for (auto _ : state) {
        RunUntilFirstFrame(timer, true, {"/proc/self/exe", bench_render::kFirstFrameFlag});
        RunUntilFirstFrame(timer, false, {MIDGES_BARE_FRAME_BINARY});
    }
    timer.Report(state, 1.0);
}
BENCHMARK(BM_FirstFrameVersusBareProgram)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
