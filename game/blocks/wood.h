#pragma once
// A wooden block on the track: it shows its counter (the midges it costs) and is tinted by
// it. When the swarm's front (the leader midge, or any bug) runs into it, it hands itself to
// the swarm, which eats one member per bite and calls SetText back for each, and breaks it
// open: the block swaps its intact model for its pieces, shows a dot pattern on them and
// shrinks them away one after the other. At zero its label goes and its collider switches
// off, so the swarm passes.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderers.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/label.h"
#include "game/blocks/wood_random.h"

namespace engine {
class Collider;
}

namespace midges {

class Wood final : public engine::Component {
public:
    static constexpr int32_t kDefaultMaxWoodCounter = 17;
    // VeryHard draws from [14, max): a smaller max leaves it nothing to draw.
    static constexpr int32_t kLowestMaxWoodCounter = 15;

    static void Describe(engine::TypeBuilder<Wood>& type);

    void Awake();
    void OnTriggerEnter(engine::Collider& other);

    // Draws the counter for the difficulty and shows it; WoodCounter is then one less than
    // the number shown.
    void SetRandom(WoodRandom woodRandom);
    // One bite: shows the counter, re-tints, then lowers the counter by one.
    void SetText();
    // The intact model gives way to the pieces, which crumble from 0.35 s on.
    void BreakOpen();

    int32_t WoodCounter() const { return _woodCounter; }
    bool IsDestroyed() const { return _isDestroyed; }
    int32_t MaxWoodCounter() const { return _maxWoodCounter; }
    // The colour of the intact model, for observers.
    engine::Color Color() const;

    bool HasRand = false;

private:
    struct Contact {
        int i = 0;
    };

    void TraceContact(int count) const;
    void ChangeColor(int value);
    void ChangeDotsOnTexture(float value);
    void StartCrumbling(const std::shared_ptr<Contact>& contact);
    void PieceStep(Contact& contact, float value);

    engine::Ref<engine::TextMesh3D> _textLabel;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::ParticleEffect> _particle;
    std::vector<engine::Ref<engine::MeshRenderer>> _pieces;
    engine::Ref<engine::SceneObject> _piecesModel;
    engine::Ref<engine::MeshRenderer> _modelMeshMain;
    std::vector<engine::Ref<engine::Transform>> _pointsForMidges;
    int32_t _woodCounter = 0;
    bool _isDestroyed = false;
    int32_t _maxWoodCounter = kDefaultMaxWoodCounter;
    float _startCount = 0.0f;
    engine::Tween _delay;
    engine::Tween _dots;
    engine::Tween _piecesFloat;
    engine::Tween _scale;
};

}  // namespace midges
