/*
 * Gives a gate its operation and amount, shows them, and applies them to the swarm. Start chooses
 * the operation and SetMultyText draws an amount to suit it; when the swarm's front enters the
 * trigger, the stored pair goes to ISwarm::Multy and Applied marks the gate and traces the change.
 */
#include "game/gates/multy.h"

#include <fmt/format.h>

#include "engine/core/random.h"
#include "engine/physics/colliders.h"
#include "engine/runtime/random.h"
#include "engine/runtime/trace.h"
#include "engine/scene/world.h"
#include "game/flock/swarm.h"

namespace midges {
namespace {

// Inside Multy the name MultyType is its property.
using GateOperation = MultyType;

}  // namespace

void Multy::Describe(engine::TypeBuilder<Multy>& type) {
    type.Field("_textMesh", &Multy::_textMesh)
        .Field("_spriteRenderer", &Multy::_spriteRenderer)
        .Field("_multyCount", &Multy::_multyCount)
        .Field("isGrow", &Multy::isGrow);
}

void Multy::Start() {
    // The cast ties the draw to the numeric order of MultyType's values. A gate without isGrow
    // takes Minus with no draw.
    _multyType = isGrow ? static_cast<GateOperation>(engine::Random::Range(0, 2)) : GateOperation::Minus;
    SetMultyText();
}

void Multy::SetMultyText() {
    switch (_multyType) {
        case GateOperation::Plus:
            // Replaces a _multyCount set from data. The K appears only in the text: a drawn 12 is
            // stored and handed to the swarm as 12 and reads +12K.
            _multyCount = engine::Random::Range(5, 15);
            _textMesh->SetText(fmt::format("+{}K", _multyCount));
            SetColor(_blue);
            break;
        case GateOperation::Multiple:
            _multyCount = engine::Random::Range(2, 4);
            _textMesh->SetText(fmt::format("x{}", _multyCount));
            SetColor(_blue);
            break;
        case GateOperation::Minus:
            _multyCount = engine::Random::Range(5, 15);
            _textMesh->SetText(fmt::format("-{}K", _multyCount));
            SetColor(_red);
            break;
        case GateOperation::Divide:
            break;
    }
}

void Multy::SetColor(engine::Color color) {
    _spriteRenderer->GetMaterial().SetColor(color);
}

void Multy::OnTriggerEnter(engine::Collider& other) {
    ISwarm* swarm = ISwarm::Of(GetObject().GetWorld());
    // Only the front object counts, so the members following it do not apply the gate again, and a
    // swarm still busy with one gate leaves others unchanged.
    if (swarm == nullptr || swarm->IsInMulty() || !swarm->IsFront(other.GetObject())) return;
    const int before = swarm->Count();
    swarm->Multy(_multyType, _multyCount);
    Applied(before, swarm->Count());
}

void Multy::Applied(int before, int after) {
    SetColor(_yellow);
    _isUsed = true;
    engine::Trace::Emit("gate_applied", {{"gate", GetObject().Name()},
                                         {"z", GetTransform().Position().z},
                                         {"operation", engine::EnumName(_multyType)},
                                         {"amount", _multyCount},
                                         {"before", before},
                                         {"after", after}});
}

}  // namespace midges
