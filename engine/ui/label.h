#pragma once
// Text labels: TextLabel on a canvas, TextMesh3D in the 3D scene. Text written from code goes
// through SetText, which records a "label" trace event when the text changes, so headless
// runs show what the player would read.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/maths.h"
#include "engine/scene/codecs.h"
#include "engine/scene/component.h"
#include "engine/scene/component_store.h"
#include "engine/scene/enabled_set.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

template <>
struct EnumMembers<TextAlignment> {
    static constexpr std::array values{std::pair{std::string_view("Left"), TextAlignment::Left},
                                       std::pair{std::string_view("Center"), TextAlignment::Center},
                                       std::pair{std::string_view("Right"), TextAlignment::Right}};
};

class Label : public Component {
public:
    const std::string& Text() const { return _text; }
    void SetText(std::string_view text);

    template <class B>
    static void Describe(B& type) {
        type.Field("text", &Label::_text)
            .Field("fontSize", &Label::fontSize)
            .Field("color", &Label::color)
            .Field("alignment", &Label::alignment);
    }

    float fontSize = 36.0f;
    Color color{1, 1, 1, 1};
    TextAlignment alignment = TextAlignment::Center;

protected:
    Label() = default;

private:
    std::string _text;
};

// A label on a canvas; its rect is its rect transform's. A best-fit label shrinks below its
// font size where its text would leave the rect; an outline (in em) keeps white text readable
// over a bright scene.
class TextLabel final : public Label {
public:
    static void Describe(TypeBuilder<TextLabel>& type) {
        Label::Describe(type);
        type.Field("raycastTarget", &TextLabel::raycastTarget)
            .Field("bestFit", &TextLabel::bestFit)
            .Field("outline", &TextLabel::outline);
    }

    bool raycastTarget = true;
    bool bestFit = false;
    float outline = 0.0f;
};

// A label in the 3D scene, facing along its transform's forward; characterSize is world units
// per font unit.
class TextMesh3D final : public Label {
public:
    static void Describe(TypeBuilder<TextMesh3D>& type) {
        Label::Describe(type);
        type.Field("characterSize", &TextMesh3D::characterSize);
    }
    static std::span<TextMesh3D* const> AllEnabled(World& world) { return EnabledSet<TextMesh3D>::Of(world).Items(); }

    void OnEnable() { EnabledSet<TextMesh3D>::Of(*this).Add(*this); }
    void OnDisable() { EnabledSet<TextMesh3D>::Of(*this).Remove(*this); }

    float characterSize = 0.01f;

private:
    friend class EnabledSet<TextMesh3D>;
    int _enabledSlot = -1;
};

}  // namespace engine
