/*
 * Start draws blocks without replacement and gives them rising difficulties. The randomness lies
 * in which block comes next, not in the value. BlocksToAssign filters the list beforehand, so no
 * block is drawn twice.
 */
#include "game/blocks/group_of_blocks.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/runtime/random.h"
#include "game/blocks/wood.h"

namespace midges {

void GroupOfBlocks::Describe(engine::TypeBuilder<GroupOfBlocks>& type) {
    type.Field("_woods", &GroupOfBlocks::_woods);
}

void GroupOfBlocks::Start() {
    std::vector<Wood*> remaining = BlocksToAssign();
    _countOfActiveWoods = static_cast<int32_t>(remaining.size());
    while (_countOfActiveWoods != 0) {
        const auto picked = static_cast<std::size_t>(engine::Random::Range(0, _countOfActiveWoods));
        Wood* wood = remaining[picked];
        // The last entry fills the gap: with 4 left and slot 1 picked, entry 3 moves to slot 1 and
        // 3 remain, matching the next draw's upper bound.
        remaining[picked] = remaining.back();
        remaining.pop_back();
        wood->SetRandom(static_cast<WoodRandom>(_index));
        ++_index;
        --_countOfActiveWoods;
    }
}

std::vector<Wood*> GroupOfBlocks::BlocksToAssign() const {
    std::vector<Wood*> blocks;
    for (const engine::Ref<Wood>& entry : _woods) {
        Wood* wood = entry.Get();
        if (wood == nullptr || !wood->GetObject().ActiveSelf()) continue;
        // HasRand is not yet set while the list is being built, so a repeat of a fresh block shows
        // only by this search.
        if (std::find(blocks.begin(), blocks.end(), wood) != blocks.end()) {
            engine::Log::Warning(
                "GroupOfBlocks: '{}' lists block '{}' more than once; it gets one difficulty",
                GetObject().Name(), wood->GetObject().Name());
        } else if (wood->HasRand) {
            engine::Log::Warning("GroupOfBlocks: block '{}' of '{}' already has a difficulty; it keeps it",
                                 wood->GetObject().Name(), GetObject().Name());
        } else {
            blocks.push_back(wood);
        }
    }
    return blocks;
}

}  // namespace midges
