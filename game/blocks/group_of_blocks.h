#pragma once
// A row of wooden blocks side by side. On its first frame it hands its active blocks the
// difficulties Easy, Medium, Hard and VeryHard in a random order; a fifth and later block
// gets a value past VeryHard, which leaves it inert.

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"

namespace midges {

class Wood;

class GroupOfBlocks final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<GroupOfBlocks>& type);

    void Start();

    const std::vector<engine::Ref<Wood>>& Woods() const { return _woods; }

private:
    // The distinct active entries still without a difficulty; repeats and blocks that
    // already have one are left out with a warning, so the drawing always ends.
    std::vector<Wood*> BlocksToAssign() const;

    std::vector<engine::Ref<Wood>> _woods;
    int32_t _index = 0;
    int32_t _countOfActiveWoods = 0;
};

}  // namespace midges
