#pragma once
// The exact contact test between two placed shapes over one step. Shapes move by translation
// only during the step (their rotation and size are those at its end). A shape that moves
// further than its radius (a box: its smallest half extent) gets a swept test, so a fast mover
// cannot skip a thin trigger; a slower one overlaps its own previous place, so only something
// smaller than itself could slip between its start and end tests.
//
// Sphere against oriented box is the closest-point test; box against box is the separating-axis
// test on the oriented boxes (not their bounds), and its swept form adds the motion's axes.

#include "engine/physics/shapes.h"

namespace engine {

enum class PairState : std::uint8_t {
    Apart,
    Overlapping,  // at the end of the step
    Crossed,      // met during the step but apart at its end
};

// motionA and motionB are how far each shape's center moved during the step, ending at the
// shapes given. Touching counts as overlapping.
PairState TestPair(const WorldShape& a, glm::vec3 motionA, const WorldShape& b, glm::vec3 motionB);

}  // namespace engine
