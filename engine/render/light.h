/*
 * Holds a light's settings and keeps the light in its world's enabled set between OnEnable and
 * OnDisable, so AllEnabled can list the lights without searching the world. Describe exposes the
 * settings by name; the slot stays private to the set.
 */
#pragma once
// A light for the 3D view: a directional light shines along its transform's forward; a point
// light from its position out to its range.

#include <array>
#include <span>
#include <string_view>
#include <utility>

#include "engine/core/maths.h"
#include "engine/scene/codecs.h"
#include "engine/scene/component.h"
#include "engine/scene/component_store.h"
#include "engine/scene/enabled_set.h"

namespace engine {

enum class LightKind { Directional, Point };

// Pairs each kind with its text name; a new LightKind needs its own pair here.
template <>
struct EnumMembers<LightKind> {
    static constexpr std::array values{std::pair{std::string_view("Directional"), LightKind::Directional},
                                       std::pair{std::string_view("Point"), LightKind::Point}};
};

class Light final : public Component {
public:
    static void Describe(TypeBuilder<Light>& type) {
        type.Field("kind", &Light::kind)
            .Field("color", &Light::color)
            .Field("intensity", &Light::intensity)
            .Field("range", &Light::range);
    }
    static std::span<Light* const> AllEnabled(World& world) { return EnabledSet<Light>::Of(world).Items(); }

    void OnEnable() { EnabledSet<Light>::Of(*this).Add(*this); }
    void OnDisable() { EnabledSet<Light>::Of(*this).Remove(*this); }

    LightKind kind = LightKind::Directional;
    Color color{1, 1, 1, 1};
    float intensity = 1.0f;
    float range = 10.0f;

private:
    friend class EnabledSet<Light>;
    // The light's index in the enabled list, or -1 while it is in none; EnabledSet maintains it.
    int _enabledSlot = -1;
};

}  // namespace engine
