#pragma once
// What plays a headless run in place of a person: called before every frame with the number
// the frame will have, so that what it pushes into the input queue is seen in that frame.

namespace engine {
class Runtime;
}

namespace midges_app {

class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    virtual void BeforeFrame(engine::Runtime& runtime, int frame) = 0;
    // After the last frame of the run, whatever ended it.
    virtual void AfterRun(engine::Runtime& runtime) = 0;
    // True once the driver has nothing more to do and the run may stop.
    virtual bool Finished() const = 0;
};

}  // namespace midges_app
