#pragma once
// A page may start sound only after a user's gesture, and Chromium does not count a touchstart
// as one (the browser's OpenAL resumes on it, so the page would stay silent). This resumes the
// OpenAL audio context on every touchend, mouseup and keydown until it runs.

namespace backend {

void ResumeAudioOnGestures();

}  // namespace backend
