#pragma once
// An image on a canvas: a sprite (by name, resolved by the window) tinted by a colour, over
// its rect transform's rect. A filled image shows only the fraction fillAmount of itself:
// horizontally from the left, vertically from the bottom, or radially clockwise from the top.

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/maths.h"
#include "engine/scene/codecs.h"
#include "engine/scene/component.h"
#include "engine/scene/component_store.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

template <>
struct EnumMembers<FillMethod> {
    static constexpr std::array values{std::pair{std::string_view("None"), FillMethod::None},
                                       std::pair{std::string_view("Horizontal"), FillMethod::Horizontal},
                                       std::pair{std::string_view("Vertical"), FillMethod::Vertical},
                                       std::pair{std::string_view("Radial360"), FillMethod::Radial360}};
};

class Image final : public Component {
public:
    static void Describe(TypeBuilder<Image>& type) {
        type.Field("sprite", &Image::sprite)
            .Field("color", &Image::color)
            .Field("fillMethod", &Image::fillMethod)
            .Field("fillAmount", &Image::_fillAmount)
            .Field("raycastTarget", &Image::raycastTarget);
    }

    float FillAmount() const { return Clamp01(_fillAmount); }
    // Clamped to [0, 1].
    void SetFillAmount(float amount) { _fillAmount = Clamp01(amount); }

    std::string sprite;
    Color color{1, 1, 1, 1};
    FillMethod fillMethod = FillMethod::None;
    bool raycastTarget = true;

private:
    float _fillAmount = 1.0f;
};

}  // namespace engine
