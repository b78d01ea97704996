/*
 * Checks how template references held in a component's field are read from JSON, resolved and
 * written back. The fixture writes small template files and loads a shelf template whose component
 * holds a list of references, so a test supplies only that list. A reference resolves when Get is
 * called, so a fault inside the referenced file surfaces there, while a fault in the reference
 * itself surfaces as the shelf loads.
 */
#include "engine/assets/template_ref.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/component_store.h"
#include "engine/scene/data_error.h"
#include "engine/scene/scene_object.h"
#include "tests/engine/assets/assets_fixture.h"

namespace assets_tests {
namespace {

class Shelf final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Shelf>& type) { type.Field("items", &Shelf::items); }
    std::vector<engine::TemplateRef> items;
};

class TemplateRefs : public AssetsTest {
protected:
    TemplateRefs() {
        engine::ComponentTypes::Of<Shelf>();
        World().GetServices().Provide(Files());
        WriteAsset("templates/marker.json", R"({"objects": [{"name": "Marker"}]})");
        // A number where a name belongs, so loading this file fails at /objects/0/name.
        WriteAsset("templates/broken.json", R"({"objects": [{"name": 5}]})");
    }
    // The items text is spliced in as raw JSON, so callers pass the whole array, brackets
    // included. The result belongs to the loaded template, not to an instance in the world.
    const Shelf& ShelfOf(std::string_view items) {
        WriteAsset("templates/shelf.json",
                   std::string(R"({"objects": [{"components": [{"type": "Shelf", "items": )") + std::string(items) +
                       "}]}]}");
        return *Files().Template("templates/shelf").GetComponent<Shelf>();
    }
};

TEST_F(TemplateRefs, ATemplateIsReadWhenFirstAskedForAndItsErrorsThen) {
    const Shelf& shelf = ShelfOf(R"(["@templates/marker", "@templates/broken", null])");
    // Rewritten after the shelf has loaded: had that load read the marker too, its name would
    // still be Marker.
    WriteAsset("templates/marker.json", R"({"objects": [{"name": "Rewritten"}]})");
    ASSERT_EQ(shelf.items.size(), 3u);
    EXPECT_EQ(shelf.items[0].Path(), "templates/marker");
    EXPECT_EQ(shelf.items[0].Get(Files())->Name(), "Rewritten") << "not read with the shelf";
    EXPECT_EQ(shelf.items[0].Get(Files()), &Files().Template("templates/marker")) << "one load";
    EXPECT_THAT([&] { shelf.items[1].Get(Files()); },
                testing::ThrowsMessage<engine::DataError>(testing::HasSubstr("assets/templates/broken.json:/objects/0/name")));
    EXPECT_EQ(shelf.items[2].Get(Files()), nullptr);

    const Shelf& copy = *World().Instantiate(Files().Template("templates/shelf")).GetComponent<Shelf>();
    EXPECT_EQ(copy.items[0].Path(), "templates/marker");
    EXPECT_EQ(engine::Codec<engine::TemplateRef>::Write(copy.items[0]), "@templates/marker");
}

TEST_F(TemplateRefs, ANameWithNoFileOrNoTemplateFailsAtTheField) {
    struct Case {
        const char* items;
        const char* error;
    };
    // The index counts null entries, so the fault after a null is reported at /items/1.
    for (const Case& c : {Case{R"(["@templates/ghost"])", "/items/0: no template file assets/templates/ghost.json"},
                          Case{R"([null, "#shelf"])", "/items/1: expected a template (\"@template/path\") or null"},
                          Case{R"(["@"])", "/items/0: expected a template"},
                          Case{R"([5])", "/items/0: expected a template"}}) {
        EXPECT_THAT([&] { ShelfOf(c.items); },
                    testing::ThrowsMessage<engine::DataError>(testing::HasSubstr("assets/templates/shelf.json:/objects/0/components/0" + std::string(c.error))))
            << c.items;
    }
}

}  // namespace
}  // namespace assets_tests
