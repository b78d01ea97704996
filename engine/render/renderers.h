#pragma once
// Renderers: what draws a scene object in the 3D view. Each holds its own material instance;
// a mesh renderer names a mesh, a sprite renderer a sprite, both resolved by the window. A
// renderer is visible while it is enabled and its object active in the hierarchy.

#include <cstdint>
#include <string>

#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/component_store.h"
#include "engine/scene/enabled_set.h"

namespace engine {

enum class RendererKind { Mesh, Sprite };

class Renderer : public Component {
public:
    RendererKind Kind() const { return _kind; }
    // This renderer's own instance: changes show on this renderer only.
    Material& GetMaterial() { return _material; }
    const Material& GetMaterial() const { return _material; }
    bool IsVisible() const { return IsActiveAndEnabled(); }

    void OnEnable() { EnabledSet<Renderer>::Of(*this).Add(*this); }
    void OnDisable() { EnabledSet<Renderer>::Of(*this).Remove(*this); }

    template <class B>
    static void Describe(B& type) {
        type.Field("material", &Renderer::_material).Field("sortingOrder", &Renderer::sortingOrder);
    }

    // Draw order among transparent renderers; higher draws later.
    int32_t sortingOrder = 0;

protected:
    explicit Renderer(RendererKind kind) : _kind(kind) {}

private:
    friend class EnabledSet<Renderer>;

    RendererKind _kind;
    Material _material;
    int _enabledSlot = -1;
};

class MeshRenderer final : public Renderer {
public:
    MeshRenderer() : Renderer(RendererKind::Mesh) {}
    static void Describe(TypeBuilder<MeshRenderer>& type) {
        Renderer::Describe(type);
        type.Field("mesh", &MeshRenderer::mesh);
    }

    std::string mesh;
};

class SpriteRenderer final : public Renderer {
public:
    SpriteRenderer() : Renderer(RendererKind::Sprite) {}
    static void Describe(TypeBuilder<SpriteRenderer>& type) {
        Renderer::Describe(type);
        type.Field("sprite", &SpriteRenderer::sprite).Field("size", &SpriteRenderer::size);
    }

    std::string sprite;
    Vector2 size{1.0f, 1.0f};  // world units at scale 1
};

}  // namespace engine
