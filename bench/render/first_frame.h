#pragma once
// The child side of the first-frame benchmark: with this flag bench_render starts the game in
// the window offscreen, as the program does, and writes one byte to stdout once the start
// screen's first frame is presented.

namespace bench_render {

inline constexpr const char* kFirstFrameFlag = "--first-frame";

int PresentStartScreen();

}  // namespace bench_render
