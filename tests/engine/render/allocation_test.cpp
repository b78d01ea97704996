// Gathering the render list of an unchanged scene a second time allocates nothing: the arrays
// keep their capacity. This binary links the counting operator new.

#include <gtest/gtest.h>

#include "engine/ui/render_list.h"
#include "engine/render/renderers.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "render_fixture.h"
#include "support/allocations/counting_allocator.h"

namespace render_tests {
namespace {

class RenderListAllocations : public RenderTest {};

TEST_F(RenderListAllocations, ASteadySceneGathersWithoutAllocating) {
    MakeCamera("Camera", {0, 5, -5}, engine::IdentityRotation());
    for (int i = 0; i < 200; ++i) {
        auto& midge = World().CreateObject("Midge");
        midge.GetTransform().SetPosition({0, 0, static_cast<float>(i)});
        midge.AddComponent<engine::ParticleEffect>().settings.burst = 5;
        midge.AddComponent<engine::MeshRenderer>().mesh = "midge";
    }
    auto& hud = World().CreateObject("Hud");
    hud.AddComponent<engine::Canvas>();
    auto& bar = World().CreateObject("Bar");
    bar.GetTransform().SetParent(&hud.GetTransform(), false);
    bar.AddComponent<engine::RectTransform>();
    bar.AddComponent<engine::Image>().SetFillAmount(0.5f);
    Frames(3);

    engine::RenderList list;
    list.Gather(World());
    Frames(1);
    const uint64_t before = allocation_support::CurrentAllocations().allocations;
    list.Gather(World());
    EXPECT_EQ(allocation_support::CurrentAllocations().allocations - before, 0u);
    EXPECT_EQ(list.Meshes().size(), 200u);
    EXPECT_EQ(list.Particles().size(), 200u);
    EXPECT_EQ(list.UiElements().size(), 1u);
}

}  // namespace
}  // namespace render_tests
