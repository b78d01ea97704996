#pragma once
// Debug shapes of a development build: code draws solid spheres and boxes in the current colour
// under the current matrix, and the window shows what the last drawing pass recorded. Drawers
// registered here run in every pass. A release build records nothing unless asked to.

#include <functional>
#include <span>

#include "engine/core/maths.h"

namespace engine {

struct DebugShape {
    enum class Kind { Sphere, Box };
    Kind kind = Kind::Sphere;
    Matrix4 matrix{1.0f};  // the debug matrix when it was drawn
    Vector3 center{0.0f};
    Vector3 size{0.0f};   // boxes: edge lengths
    float radius = 0.0f;  // spheres
    Color color;
};

class DebugDraw {
public:
#ifdef NDEBUG
    static constexpr bool kDevelopmentBuild = false;
#else
    static constexpr bool kDevelopmentBuild = true;
#endif

    // White and the identity at start.
    static Color GetColor();
    static void SetColor(Color color);
    static const Matrix4& GetMatrix();
    static void SetMatrix(const Matrix4& matrix);

    static void DrawSphere(Vector3 center, float radius);
    static void DrawCube(Vector3 center, Vector3 size);

    // Returns an id for RemoveDrawer.
    static int AddDrawer(std::function<void()> drawer);
    static void RemoveDrawer(int id);
    // Clears the recorded shapes and runs every drawer in the order they were added. The
    // runtime runs it in every frame's render step.
    static void RunPass();
    // Everything drawn belongs to one runtime: the runtime resets it all when it goes away.
    static void Reset();

    static std::span<const DebugShape> Shapes();
    static bool IsRecording();
    static void SetRecording(bool recording);
};

}  // namespace engine
