/*
 * Adds page listeners that wake a suspended OpenAL audio context.
 */
#include "backends/web/web_audio.h"

#include <emscripten/em_js.h>

namespace backend {
namespace {

EM_JS(void, midges_resume_audio_on_gestures, (), {
    const resume = () => {
        const context = AL.currentCtx && AL.currentCtx.audioCtx;
        if (context && context.state !== 'running') context.resume();
    };
    for (const type of ['touchend', 'mouseup', 'keydown']) addEventListener(type, resume, true);
});

}  // namespace

void ResumeAudioOnGestures() { midges_resume_audio_on_gestures(); }

}  // namespace backend
