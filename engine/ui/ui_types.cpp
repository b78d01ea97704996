/*
 * Calls ComponentTypes::Of once for each UI component type, which is what registers it; a further
 * type that data files should name needs its own line here.
 */
#include "engine/ui/ui_types.h"

#include "engine/scene/component_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void RegisterUiTypes() {
    ComponentTypes::Of<RectTransform>();
    ComponentTypes::Of<Canvas>();
    ComponentTypes::Of<FadeGroup>();
    ComponentTypes::Of<Image>();
    ComponentTypes::Of<TextLabel>();
    ComponentTypes::Of<TextMesh3D>();
    ComponentTypes::Of<Button>();
}

}  // namespace engine
