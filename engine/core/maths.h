#pragma once
// 3D maths of the engine: vectors, rotations and colours on glm, and the helpers the
// game relies on (look rotation, spherical interpolation, smooth damp, move towards).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace vectors {
inline constexpr Vector3 Zero{0, 0, 0};
inline constexpr Vector3 One{1, 1, 1};
inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Forward{0, 0, 1};
inline constexpr Vector3 Right{1, 0, 0};
inline constexpr Vector3 Left{-1, 0, 0};
}  // namespace vectors

inline Quaternion IdentityRotation() { return Quaternion(1, 0, 0, 0); }

// Rotation from Euler angles in degrees, applied z, then x, then y.
Quaternion EulerRotation(Vector3 degrees);
Vector3 EulerAngles(Quaternion rotation);

// Rotation whose forward (+z) axis looks along `forward` with `up` as up.
// A zero forward gives the identity.
Quaternion LookRotation(Vector3 forward, Vector3 up = vectors::Up);

// Spherical interpolation by t clamped to [0, 1], along the shorter arc.
Quaternion Slerp(Quaternion from, Quaternion to, float t);

Vector3 Lerp(Vector3 from, Vector3 to, float t);
float Clamp01(float value);

// Critically damped spring towards target; velocity is carried between calls.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = 1e30f);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);

}  // namespace engine
