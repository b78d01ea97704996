#pragma once
// A runtime with the render and UI types registered, on a 1080 x 1920 screen, with
// the recording render device: every frame gathers the world into a packet and submits it.

#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/render_types.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_types.h"
#include "support/runtime_fixture.h"

namespace render_tests {

class RenderTest : public testing_support::RuntimeTest {
protected:
    RenderTest() : RuntimeTest(WithRenderDevice{}) {
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        World().GetServices().Local<engine::Display>() = {1080, 1920};
    }

    engine::Camera& MakeCamera(const char* name, engine::Vector3 position, engine::Quaternion rotation,
                               const char* tag = "MainCamera") {
        auto& object = World().CreateObject(name);
        object.SetTag(tag);
        object.GetTransform().SetPositionAndRotation(position, rotation);
        return object.AddComponent<engine::Camera>();
    }
};

}  // namespace render_tests
