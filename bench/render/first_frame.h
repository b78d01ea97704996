#pragma once
// The child side of the first-frame benchmark: with this flag bench_render opens the window,
// presents one frame the device drew and writes one byte to stdout.

namespace bench_render {

inline constexpr const char* kFirstFrameFlag = "--first-frame";

int PresentFirstFrame();

}  // namespace bench_render
