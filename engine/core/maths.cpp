#include "engine/core/maths.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quaternion EulerRotation(Vector3 degrees) {
    const Vector3 r = glm::radians(degrees);
    const Quaternion qx = glm::angleAxis(r.x, vectors::Right);
    const Quaternion qy = glm::angleAxis(r.y, vectors::Up);
    const Quaternion qz = glm::angleAxis(r.z, vectors::Forward);
    return qy * qx * qz;
}

Vector3 EulerAngles(Quaternion q) {
    // Inverse of EulerRotation's y * x * z order.
    const Matrix4 m = glm::mat4_cast(q);
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sx);
    float y = 0;
    float z = 0;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
    }
    Vector3 degrees = glm::degrees(Vector3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (degrees[i] < 0) degrees[i] += 360.0f;
    }
    return degrees;
}

namespace {

// Looking along `forward` with the world's up is a yaw about y, then a pitch about the turned x.
// Each comes from its unnormalised half-angle pair, (1 + cos, sin) up to scale, so one root
// normalises their product and no basis is built: every midge computes one per frame.
Quaternion UprightLookRotation(Vector3 forward, float lengthSquared, float levelSquared) {
    const float level = std::sqrt(levelSquared);
    const float length = std::sqrt(lengthSquared);
    // Yaw: cos = z / level, sin = x / level. Facing backwards, (sin, 1 - cos) is the pair that
    // keeps its precision; it is the same half angle up to sign.
    const float yawW = forward.z >= 0.0f ? level + forward.z : forward.x;
    const float yawY = forward.z >= 0.0f ? forward.x : level - forward.z;
    // Pitch: cos = level / length, sin = -y / length; the cosine is never negative.
    const float pitchW = length + level;
    const float pitchX = -forward.y;
    const float scale =
        1.0f / std::sqrt((yawW * yawW + yawY * yawY) * (pitchW * pitchW + pitchX * pitchX));
    return {yawW * pitchW * scale, yawW * pitchX * scale, yawY * pitchW * scale, -yawY * pitchX * scale};
}

}  // namespace

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const float lengthSquared = glm::dot(forward, forward);
    if (lengthSquared < 1e-12f) return IdentityRotation();
    const float levelSquared = forward.x * forward.x + forward.z * forward.z;
    if (up == vectors::Up && levelSquared >= 1e-12f * lengthSquared) {
        return UprightLookRotation(forward, lengthSquared, levelSquared);
    }
    // Both lengths come from the raw forward, so their roots run side by side, and each
    // normalisation costs one reciprocal.
    Vector3 right = glm::cross(up, forward);
    float rightSquared = glm::dot(right, right);
    if (rightSquared < 1e-12f * lengthSquared) {
        right = glm::cross(std::abs(forward.y) < 0.99f * std::sqrt(lengthSquared) ? vectors::Up : vectors::Right, forward);
        rightSquared = glm::dot(right, right);
    }
    // The up axis too is built from the raw vectors while the roots are under way.
    const Vector3 rawUp = glm::cross(forward, right);
    const float inverseLength = 1.0f / std::sqrt(lengthSquared);
    const float inverseRight = 1.0f / std::sqrt(rightSquared);
    const Vector3 f = forward * inverseLength;
    const Vector3 u = rawUp * (inverseLength * inverseRight);
    right *= inverseRight;

    // The rotation of the basis (right, u, f) as columns.
    const float trace = right.x + u.y + f.z;
    if (trace > 0.0f) {
        const float r = std::sqrt(trace + 1.0f);
        const float s = 0.5f / r;
        return {0.5f * r, (u.z - f.y) * s, (f.x - right.z) * s, (right.y - u.x) * s};
    }
    if (right.x > u.y && right.x > f.z) {
        const float s = 2.0f * std::sqrt(1.0f + right.x - u.y - f.z);
        const float inverse = 1.0f / s;
        return {(u.z - f.y) * inverse, 0.25f * s, (u.x + right.y) * inverse, (f.x + right.z) * inverse};
    }
    if (u.y > f.z) {
        const float s = 2.0f * std::sqrt(1.0f + u.y - right.x - f.z);
        const float inverse = 1.0f / s;
        return {(f.x - right.z) * inverse, (u.x + right.y) * inverse, 0.25f * s, (f.y + u.z) * inverse};
    }
    const float s = 2.0f * std::sqrt(1.0f + f.z - right.x - u.y);
    const float inverse = 1.0f / s;
    return {(right.y - u.x) * inverse, (f.x + right.z) * inverse, (f.y + u.z) * inverse, 0.25f * s};
}

Quaternion Slerp(Quaternion from, Quaternion to, float t) {
    t = Clamp01(t);
    float cosine = glm::dot(from, to);
    // The short way round.
    if (cosine < 0.0f) {
        to = -to;
        cosine = -cosine;
    }
    // Below a tenth of a degree the normalised lerp is exact to float precision, and spares the
    // three sines a swarm would otherwise pay every frame. Between unit rotations its length is
    // then within 1e-6 of one, where one Newton step from one normalises as exactly as a square
    // root would, and sooner.
    if (cosine > 0.9999995f) {
        const Quaternion q = from + t * (to - from);
        const float lengthSquared = glm::dot(q, q);
        if (std::abs(lengthSquared - 1.0f) < 1e-5f) return q * (1.5f - 0.5f * lengthSquared);
        return q * (1.0f / std::sqrt(lengthSquared));
    }
    // sin((1 - t)a) = sin a cos ta - cos a sin ta: one arc cosine and one sine-cosine pair.
    const float angle = std::acos(cosine);
    const float sine = std::sqrt(1.0f - cosine * cosine);
    const float sineT = std::sin(t * angle);
    const float cosineT = std::cos(t * angle);
    const float weightTo = sineT / sine;
    const float weightFrom = cosineT - cosine * weightTo;
    return weightFrom * from + weightTo * to;
}

Vector3 Lerp(Vector3 from, Vector3 to, float t) { return from + (to - from) * Clamp01(t); }

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

namespace {

// The spring's factors for one smoothing time and frame time. A swarm steps thousands of springs
// with the same two in a frame, so the last factors are kept (per thread) and their two
// divisions skipped.
struct SpringFactors {
    float smoothTime = -1.0f;
    float deltaTime = -1.0f;
    float omega = 0.0f;
    float decay = 0.0f;
};

const SpringFactors& FactorsFor(float smoothTime, float deltaTime) {
    thread_local SpringFactors last;
    if (last.smoothTime != smoothTime || last.deltaTime != deltaTime) {
        const float omega = 2.0f / smoothTime;
        const float x = omega * deltaTime;
        last = {smoothTime, deltaTime, omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
    }
    return last;
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const SpringFactors& factors = FactorsFor(smoothTime, deltaTime);
    const float omega = factors.omega;
    const float decay = factors.decay;
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float clampedTarget = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = clampedTarget + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = (result - target) / std::max(deltaTime, 1e-6f);
    }
    return result;
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const SpringFactors& factors = FactorsFor(smoothTime, deltaTime);
    const float omega = factors.omega;
    const float decay = factors.decay;
    Vector3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float changeSquared = glm::dot(change, change);
    if (changeSquared > maxChange * maxChange) change *= maxChange / std::sqrt(changeSquared);
    const Vector3 clampedTarget = current - change;
    const Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vector3 result = clampedTarget + (change + temp) * decay;
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = Vector3(0);
    }
    return result;
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxDistanceDelta || distance < 1e-9f) return target;
    return current + delta / distance * maxDistanceDelta;
}

}  // namespace engine
