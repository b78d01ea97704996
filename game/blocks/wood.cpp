/*
 * Takes a block from its drawn counter to its crumbling pieces. SetRandom draws the counter, and
 * SetText shows it and then lowers it, so between calls _woodCounter is one below the number last
 * shown. A touch by the swarm's front hands the block to the swarm. BreakOpen starts a chain of
 * tweens: a delay, then the dot pattern alongside the piece-by-piece shrinking.
 */
#include "game/blocks/wood.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/colliders.h"
#include "engine/runtime/random.h"
#include "engine/runtime/trace.h"
#include "engine/runtime/tweening.h"
#include "engine/scene/transform.h"
#include "engine/tween/shortcuts.h"
#include "game/audio/game_sounds.h"
#include "game/flock/swarm.h"
#include "game/state/game_flow.h"

namespace midges {
namespace {

constexpr float kCrumbleDelaySeconds = 0.35f;
constexpr float kDotsAmount = 0.9f;
constexpr float kDotsSeconds = 0.25f;
constexpr float kPieceShrinkSeconds = 0.1f;
constexpr const char* kDotsProperty = "_BuzzAmount";

constexpr engine::Color kCyan{0, 1, 1, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kOrange{1, 0.5f, 0, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kNone{0, 0, 0, 0};

}  // namespace

void Wood::Describe(engine::TypeBuilder<Wood>& type) {
    type.Field("_textLabel", &Wood::_textLabel)
        .Field("_collider", &Wood::_collider)
        .Field("_particle", &Wood::_particle)
        .Field("_pieces", &Wood::_pieces)
        .Field("_piecesModel", &Wood::_piecesModel)
        .Field("_modelMeshMain", &Wood::_modelMeshMain)
        .Field("_pointsForMidges", &Wood::_pointsForMidges)
        .Field("_maxWoodCounter", &Wood::_maxWoodCounter)
        .Field("HasRand", &Wood::HasRand);
}

void Wood::Awake() {
    if (_maxWoodCounter >= kLowestMaxWoodCounter) return;
    engine::Log::Warning(
        "Wood: '{}' has _maxWoodCounter {}, which leaves VeryHard no counter to draw; using {}",
        GetObject().Name(), _maxWoodCounter, kLowestMaxWoodCounter);
    _maxWoodCounter = kLowestMaxWoodCounter;
}

// The upper bounds are exclusive: Easy gives 5 to 7, Medium 8 to 10, Hard 11 to 13, and VeryHard
// 14 to 16 with the default maximum of 17. A value past VeryHard matches no case, so a fresh block
// keeps counter 0 and SetText switches its label and collider off at once.
void Wood::SetRandom(WoodRandom woodRandom) {
    switch (woodRandom) {
        case WoodRandom::Easy:
            _woodCounter = engine::Random::Range(5, 8);
            break;
        case WoodRandom::Medium:
            _woodCounter = engine::Random::Range(8, 11);
            break;
        case WoodRandom::Hard:
            _woodCounter = engine::Random::Range(11, 14);
            break;
        case WoodRandom::VeryHard:
            _woodCounter = engine::Random::Range(14, _maxWoodCounter);
            break;
    }
    HasRand = true;
    _startCount = static_cast<float>(_woodCounter);
    engine::Trace::Emit("block_assigned", {{"block", GetObject().Name()},
                                           {"difficulty", static_cast<int32_t>(woodRandom)},
                                           {"counter", _woodCounter}});
    SetText();
}

void Wood::SetText() {
    _textLabel->SetText(fmt::format("{}K", _woodCounter));
    if (_woodCounter <= 0) {
        _textLabel->GetObject().SetActive(false);
        _collider->SetEnabled(false);
    }
    // Tinted before the decrement, so the colour belongs to the number shown. A block drawn at 5
    // shows 5, then 4 down to 0 over five bites, and ends with its counter at -1.
    ChangeColor(_woodCounter);
    --_woodCounter;
}

engine::Color Wood::Color() const {
    return _modelMeshMain->GetMaterial().GetColor();
}

// The thresholds are the tops of the ranges in SetRandom and must change with them. A block drawn
// at 14 starts red and turns orange on its first bite, at 13.
void Wood::ChangeColor(int value) {
    engine::Color color = kNone;
    if (value <= 7) {
        color = kCyan;
    } else if (value <= 10) {
        color = kGreen;
    } else if (value <= 13) {
        color = kOrange;
    } else if (value < _maxWoodCounter) {
        color = kRed;
    }
    _modelMeshMain->GetMaterial().SetColor(color);
    for (const engine::Ref<engine::MeshRenderer>& piece : _pieces) piece->GetMaterial().SetColor(color);
}

void Wood::ChangeDotsOnTexture(float value) {
    for (const engine::Ref<engine::MeshRenderer>& piece : _pieces)
        piece->GetMaterial().SetFloat(kDotsProperty, value);
}

void Wood::OnTriggerEnter(engine::Collider& other) {
    ISwarm* swarm = ISwarm::Of(GetObject().GetWorld());
    if (swarm == nullptr || !swarm->IsFront(other.GetObject()) || swarm->IsAttack()) return;
    // Traced before the attack, so that the counts are those from before its bites.
    TraceContact(swarm->Count());
    swarm->Attack(*this, _pointsForMidges);
}

void Wood::TraceContact(int count) const {
    engine::Trace::Emit("block_contact", {{"block", GetObject().Name()},
                                          {"z", GetTransform().Position().z},
                                          {"shown", _woodCounter + 1},
                                          {"count", count}});
}

void Wood::BreakOpen() {
    // Shared with the callbacks, which use it after this method has returned.
    auto contact = std::make_shared<Contact>();
    _modelMeshMain->GetObject().SetActive(false);
    _piecesModel->SetActive(true);
    _delay = engine::DelayedCall(kCrumbleDelaySeconds, [this, contact] { StartCrumbling(contact); })
                 .SetUpdate(true)
                 .SetTarget(engine::Ref<engine::Object>(this));
}

void Wood::StartCrumbling(const std::shared_ptr<Contact>& contact) {
    GameSounds::Play(GameSound::Crumble);
    _dots = engine::TweenFloat(0.0f, kDotsAmount, kDotsSeconds, [this](float value) {
                ChangeDotsOnTexture(value);
            }).SetTarget(engine::Ref<engine::Object>(this));
    // A maximum of 17 gives 1.55 s, the lowest allowed, 15, gives 1.35 s.
    const float duration = static_cast<float>(_maxWoodCounter) * 0.1f - 0.15f;
    _piecesFloat =
        engine::TweenFloat(1.0f, static_cast<float>(_pieces.size()), duration, [this, contact](float value) {
            PieceStep(*contact, value);
        }).SetTarget(engine::Ref<engine::Object>(this));
}

// The tween's value runs from 1 to the number of pieces while contact.i starts at 0, so the first
// step shrinks piece 0, and piece 1 waits until the value reaches 2. One call shrinks at most one
// piece.
void Wood::PieceStep(Contact& contact, float value) {
    if (contact.i != static_cast<int>(value) && contact.i < static_cast<int>(_pieces.size())) {
        if (engine::MeshRenderer* piece = _pieces[static_cast<std::size_t>(contact.i)].Get()) {
            _scale =
                engine::TweenLocalScale(piece->GetTransform(), engine::vectors::Zero, kPieceShrinkSeconds)
                    .SetEase(engine::Ease::Linear);
        }
        // Moves past a missing piece too; otherwise the row would stop there.
        ++contact.i;
    }
    // Game over stops the crumbling midway. The dots' tween is killed before the pattern is reset,
    // so it cannot write over the 0.
    if (StateOf(GetObject().GetWorld()) != GameState::GameOver) return;
    _delay.Kill(false);
    _dots.Kill(false);
    _piecesFloat.Kill(false);
    _scale.Kill(false);
    ChangeDotsOnTexture(0.0f);
}

}  // namespace midges
