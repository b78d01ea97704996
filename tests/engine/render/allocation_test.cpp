// A steady frame of a scene that draws (renderers, particles, a canvas) allocates nothing
// with the recording render device attached: gathering the packet reuses its capacity. This
// binary links the counting operator new.

#include <gtest/gtest.h>

#include "engine/render/particle_effect.h"
#include "engine/render/renderers.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "render_fixture.h"
#include "support/allocations/counting_allocator.h"

namespace render_tests {
namespace {

class FrameAllocations : public RenderTest {};

TEST_F(FrameAllocations, ASteadySceneRendersWithoutAllocating) {
    MakeCamera("Camera", {0, 5, -5}, engine::IdentityRotation());
    for (int i = 0; i < 200; ++i) {
        auto& midge = World().CreateObject("Midge");
        midge.GetTransform().SetPosition({0, 0, static_cast<float>(i)});
        midge.AddComponent<engine::ParticleEffect>().settings.burst = 5;
        auto& body = midge.AddComponent<engine::MeshRenderer>();
        body.mesh = i % 2 == 0 ? "sphere" : "cube";
        body.GetMaterial().SetColor({1, 1, 1, i % 3 == 0 ? 0.5f : 1.0f});
    }
    auto& hud = World().CreateObject("Hud");
    hud.AddComponent<engine::Canvas>();
    auto& bar = World().CreateObject("Bar");
    bar.GetTransform().SetParent(&hud.GetTransform(), false);
    bar.AddComponent<engine::RectTransform>();
    bar.AddComponent<engine::Image>().SetFillAmount(0.5f);
    bar.AddComponent<engine::TextLabel>().SetText("a label longer than a short string's buffer");
    Frames(3);

    const uint64_t before = allocation_support::CurrentAllocations().allocations;
    Frames(1);
    EXPECT_EQ(allocation_support::CurrentAllocations().allocations - before, 0u);
    EXPECT_EQ(RenderDevice().LastCounts().instances, 200u);
    EXPECT_EQ(RenderDevice().LastCounts().particles, 200u);
    EXPECT_EQ(RenderDevice().LastCounts().ui, 2u);
}

}  // namespace
}  // namespace render_tests
