#pragma once
// A gate on the track. On its first frame it draws an operation (a growing gate: plus or
// times; a shrinking gate: minus) and an amount, writes them on its label and tints its
// sprite; when the swarm's front (the leader midge, or any bug) runs through it while the
// swarm is not busy with another gate, it hands the operation to the swarm and turns yellow.
// It stays armed.

#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/render/renderers.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/label.h"
#include "game/flock/multy_type.h"

namespace engine {
class Collider;
}

namespace midges {

class Multy final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Multy>& type);

    void Start();
    void OnTriggerEnter(engine::Collider& other);

    int32_t MultyCount() const { return _multyCount; }
    ::midges::MultyType MultyType() const { return _multyType; }
    // Applied at least once (the sprite is yellow).
    bool IsUsed() const { return _isUsed; }

    bool isGrow = false;

private:
    void Applied(int before, int after);
    void SetMultyText();
    void SetColor(engine::Color color);

    engine::Ref<engine::TextMesh3D> _textMesh;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    int32_t _multyCount = 0;
    ::midges::MultyType _multyType = ::midges::MultyType::Plus;
    engine::Color _blue{0.19f, 0.9f, 1.0f, 0.73f};
    engine::Color _red{1.0f, 0.29f, 0.189f, 0.73f};
    engine::Color _yellow{0.95f, 1.0f, 0.189f, 0.73f};
    bool _isUsed = false;
};

}  // namespace midges
