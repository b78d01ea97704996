#pragma once
// A fresh world per test, driven through the frame's call-ins in the runtime's order at 1/60 s a
// frame, with a capturing log: the scene module's behaviour needs no runtime around it.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"

namespace scene_tests {

class WorldTest : public ::testing::Test {
protected:
    WorldTest() { engine::Log::AddSink(&log); }
    ~WorldTest() override {
        _world.reset();
        engine::Log::RemoveSink(&log);
    }

    engine::World& World() { return *_world; }
    // Starts, the fixed steps due, updates, late updates, then deferred destruction.
    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            _clock->BeginFrame(1.0f / 60.0f);
            _world->SetTime(_clock->Time());
            _world->RunStarts();
            while (_clock->TakeFixedStep()) _world->RunFixedUpdates();
            _clock->EndFixedSteps();
            _world->RunUpdates();
            _world->RunLateUpdates();
            _world->FlushDestroyed();
        }
    }
    // Starts over with a fresh world and clock; the old world is gone first.
    void Restart() {
        _world.reset();
        _clock = std::make_unique<engine::Clock>();
        _world = std::make_unique<engine::World>();
    }

    engine::CapturingSink log;

private:
    std::unique_ptr<engine::Clock> _clock = std::make_unique<engine::Clock>();
    std::unique_ptr<engine::World> _world = std::make_unique<engine::World>();
};

}  // namespace scene_tests
