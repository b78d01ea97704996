#pragma once
// What a level file says about its stage besides the gates, blocks and obstacles it places:
// how far the finish lies, and the colours of sky, water, track, rails and islands. It sits on
// the level's root object; when the level is built it hands itself to the game scene's stage
// (game/levels/level_stage.h). A length of 0 and a colour with alpha 0 keep the scene's own.

#include "engine/core/maths.h"
#include "engine/scene/codecs.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"

namespace midges {

// The world z of the finish, in units from the start line.
struct TrackLength {
    static constexpr float kShortest = 10.0f;
    static constexpr float kLongest = 200.0f;
    float value = 0.0f;
};

class LevelLayout final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<LevelLayout>& type);

    void Awake();

    float Length() const { return length.value; }

    TrackLength length;
    engine::Color skyColor{0, 0, 0, 0};
    engine::Color horizonColor{0, 0, 0, 0};
    engine::Color waterColor{0, 0, 0, 0};
    engine::Color trackColor{0, 0, 0, 0};
    engine::Color railColor{0, 0, 0, 0};
    engine::Color islandColor{0, 0, 0, 0};
};

}  // namespace midges

template <>
struct engine::Codec<midges::TrackLength> : engine::PlainCopy<midges::TrackLength> {
    static void Read(midges::TrackLength& out, const Json& value, ReadContext& context, const std::string& path);
    static Json Write(const midges::TrackLength& length) { return codec_detail::WriteNumber(length.value); }
};
