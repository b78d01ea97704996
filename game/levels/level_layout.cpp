/*
 * Carries a level's stage settings from its data to the scene. The length is range-checked while
 * the JSON is read, Describe ties the field names to members, and Awake looks up a LevelStage in
 * its own world and passes itself over. The stage must therefore be in that world before the level
 * wakes, because the lookup is not repeated.
 */
#include "game/levels/level_layout.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "game/levels/level_stage.h"

void engine::Codec<midges::TrackLength>::Read(midges::TrackLength& out, const Json& value, ReadContext& context,
                                              const std::string& path) {
    const float length = codec_detail::ReadNumber(value, context, path);
    // Both ends are accepted: 10 and 200 pass, 9.5 is reported. A written 0 is reported too,
    // although 0 is the member's default.
    if (length < midges::TrackLength::kShortest || length > midges::TrackLength::kLongest) {
        codec_detail::Fail(context, path,
                           fmt::format("a track length from {} to {} units, got {}", midges::TrackLength::kShortest,
                                       midges::TrackLength::kLongest, length));
    }
    out.value = length;
}

namespace midges {

void LevelLayout::Describe(engine::TypeBuilder<LevelLayout>& type) {
    type.Field("length", &LevelLayout::length)
        .Field("skyColor", &LevelLayout::skyColor)
        .Field("horizonColor", &LevelLayout::horizonColor)
        .Field("waterColor", &LevelLayout::waterColor)
        .Field("trackColor", &LevelLayout::trackColor)
        .Field("railColor", &LevelLayout::railColor)
        .Field("islandColor", &LevelLayout::islandColor);
}

void LevelLayout::Awake() {
    LevelStage* stage = GetObject().GetWorld().FindObjectOfType<LevelStage>();
    if (stage == nullptr) {
        engine::Log::Error("LevelLayout: the scene has no LevelStage; level '{}' keeps the scene's track",
                           GetObject().Name());
        return;
    }
    stage->Show(*this);
}

}  // namespace midges
