/*
 * Checks a manager that keeps one pool per type string and gets its templates from scene data. The
 * fixture writes template files, then a scene that refers to them, and loads it at once, so the
 * manager has done its setup when the helper returns it. The type string of a template comes from
 * its ITypedElement component. Problems during setup go to the error log, asking for an unknown
 * type throws, and a Return or Remove that cannot be done gives false without a log line.
 */
#include "framework/pools/pools_manager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_system.h"
#include "support/runtime_fixture.h"

namespace tarnel {
namespace {

enum class Loot { Coin, Gem };

// Its type string is plain data read from the template file, so this one class can stand for
// several types of loot.
class LootItem : public engine::Component, public ITypedElement {
public:
    static void Describe(engine::TypeBuilder<LootItem>& type) { type.Field("kind", &LootItem::kind); }
    std::string TypeAsString() const override { return kind; }
    std::string kind;
};

}  // namespace
}  // namespace tarnel

// Stands outside the tarnel namespace because a specialization has to be declared in a namespace
// that encloses engine. It ties each member to its name, so that a request for Loot::Gem reaches
// the pool registered as "Gem".
template <>
struct engine::EnumMembers<tarnel::Loot> {
    static constexpr std::array values{std::pair{std::string_view("Coin"), tarnel::Loot::Coin},
                                       std::pair{std::string_view("Gem"), tarnel::Loot::Gem}};
};

namespace tarnel {
namespace {

class PoolsManagerTest : public testing_support::RuntimeTest {
protected:
    // Scene and template files name these components by text, so they are registered before a test
    // loads one.
    PoolsManagerTest() {
        engine::ComponentTypes::Of<PoolsManager>();
        engine::ComponentTypes::Of<LootItem>();
    }

    // A template file assets/templates/<name>.json; untyped without a type.
    engine::SceneObject& Template(const char* name, const char* type = nullptr) {
        // Doubled braces are literal ones in a format string: type "Gem" gives [{"type":
        // "LootItem", "kind": "Gem"}]. Without a type the object gets an empty component list.
        const std::string components =
            type != nullptr ? fmt::format(R"([{{"type": "LootItem", "kind": "{}"}}])", type) : "[]";
        WriteAsset(fmt::format("templates/{}.json", name),
                   fmt::format(R"({{"objects": [{{"name": "{}", "components": {}}}]}})", name, components));
        return Engine().GetAssets().Template(fmt::format("templates/{}", name));
    }
    // A scene with the manager on the object "Loot", made as the editor would.
    PoolsManager& Manager(const std::vector<std::string>& templates, bool withChild = false) {
        std::string references;
        for (const std::string& name : templates) {
            // An empty name stands for an unfilled slot: {"CoinPrefab", "", "GemPrefab"} becomes
            // "@templates/CoinPrefab", null, "@templates/GemPrefab".
            references +=
                (references.empty() ? "" : ", ") + (name.empty() ? "null" : "\"@templates/" + name + "\"");
        }
        const std::string child = withChild ? R"(, {"name": "Child", "parent": "#loot"})" : "";
        WriteAsset(
            "scenes/Loot.json",
            fmt::format(
                R"({{"objects": [{{"id": "loot", "name": "Loot", "components": [{{"type": "PoolsManager",
                       "_objectsForPooling": [{}], "_initialCountPerType": 2}}]}}{}]}})",
                references, child));
        Engine().GetScenes().LoadNow("Loot");
        // This search has to find a disabled manager too, since the setup case with a child leaves
        // it disabled.
        return *World().FindObjectOfType<PoolsManager>();
    }
    int PoolObjects() {
        int count = 0;
        // The comparison adds 1 or 0. The name "Pool" is the one Pool::Create gives to its object.
        for (Pool* pool : World().FindObjectsOfType<Pool>()) count += pool->GetObject().Name() == "Pool";
        return count;
    }
};

TEST_F(PoolsManagerTest, RegistersOnePoolPerTypeString) {
    engine::SceneObject& coin = Template("CoinPrefab", "Coin");
    Template("GemPrefab", "Gem");
    // The empty slot in the middle is passed over without an error, as the log count at the end
    // shows.
    PoolsManager& manager = Manager({"CoinPrefab", "", "GemPrefab"});
    EXPECT_EQ(manager.AvailableTypes(), (std::vector<std::string>{"Coin", "Gem"}));
    // Two copies per type are waiting and the last is given first, hence number 1. Copies are
    // named after the template, not after its type.
    EXPECT_EQ(manager.Get("Coin").Name(), "Pooled_CoinPrefab_1");
    EXPECT_EQ(manager.Get<LootItem>("Gem")->kind, "Gem");
    // The request by string one line up took Pooled_GemPrefab_1, so this one gets number 0.
    EXPECT_EQ(manager.Get<LootItem>(Loot::Gem)->GetObject().Name(), "Pooled_GemPrefab_0") << "by member name";
    EXPECT_EQ(manager.GetTemplate("Coin"), &coin);
    EXPECT_THROW(manager.Get("Ruby"), std::out_of_range);
    EXPECT_THROW(manager.GetTemplate("Ruby"), std::out_of_range);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(PoolsManagerTest, ReturnsAndRemovesThroughThePoolOfTheItemsType) {
    Template("CoinPrefab", "Coin");
    PoolsManager& manager = Manager({"CoinPrefab"});
    engine::SceneObject& item = manager.Get("Coin");
    EXPECT_TRUE(manager.Return(&item));
    EXPECT_FALSE(manager.Return(&item));
    EXPECT_FALSE(manager.Return(&World().CreateObject("Stranger"))) << "no typed component";
    engine::SceneObject& gem = World().CreateObject("Gem");
    // Has a type string, unlike the stranger, but one without a pool, so a later step of the
    // lookup refuses it.
    gem.AddComponent<LootItem>().kind = "Gem";
    EXPECT_FALSE(manager.Remove(&gem)) << "no pool of that type";
    // The copy is waiting at this point; removal is not limited to copies that are handed out.
    EXPECT_TRUE(manager.Remove(&item));
    manager.Get("Coin");
    manager.ReturnAll();
    manager.RemoveAll();
    Frames(1);
    // The template carries a LootItem as well, but this search does not count it.
    EXPECT_TRUE(World().FindObjectsOfType<LootItem>().size() == 1u) << "only the stranger gem is left";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0)
        << "failures of Return and Remove are silent";
}

// One setup and its expected outcome. The templates are listed in the order in which the manager
// takes them, which decides which of two clashing ones gets registered.
struct SetUpCase {
    // Becomes part of the test's name, so GoogleTest allows only letters, digits and underscores
    // here.
    const char* name;
    bool withChild;
    std::vector<std::pair<const char*, const char*>> templates;  // name, type (nullptr: untyped)
    std::vector<std::string> types;
    // Can be higher than the number of registered types, because a template that fails late
    // already has its pool.
    int pools;
    std::vector<std::string> errors;
};

class PoolsManagerSetUp : public PoolsManagerTest, public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(PoolsManagerSetUp, ReportsItsErrorsAndGoesOnWithTheNextTemplate) {
    std::vector<std::string> templates;
    for (const auto& [name, type] : GetParam().templates) {
        Template(name, type);
        templates.emplace_back(name);
    }
    PoolsManager& manager = Manager(templates, GetParam().withChild);
    EXPECT_EQ(manager.AvailableTypes(), GetParam().types);
    // Only the case with a child expects a disabled manager; the other errors leave it running.
    EXPECT_EQ(manager.IsEnabled(), !GetParam().withChild);
    EXPECT_EQ(PoolObjects(), GetParam().pools);
    std::vector<std::string> errors;
    // Compares the full texts in the order they were logged. Other levels are left out.
    for (const engine::LogLine& line : log.Lines()) {
        if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    }
    EXPECT_EQ(errors, GetParam().errors);
}

// The pool counts show where setup stops. In NameEqualsARegisteredType the second template is
// refused by its name before a pool is made, so one pool remains and "Gem" is not registered. In
// NoTypedComponent and TypeRegisteredTwice the pool is made before the type is looked at, which
// gives two pools for one type. A type that is already taken is reported with the same text as one
// that was not found.
INSTANTIATE_TEST_SUITE_P(
    Errors, PoolsManagerSetUp,
    ::testing::Values(SetUpCase{"ObjectWithChildren",
                                true,
                                {{"CoinPrefab", "Coin"}},
                                {},
                                0,
                                {"Remove all children from this game object: Loot"}},
                      // The duplicate test compares a template's name with the registered type strings.
                      SetUpCase{"NameEqualsARegisteredType",
                                false,
                                {{"CoinPrefab", "Coin"}, {"Coin", "Gem"}},
                                {"Coin"},
                                1,
                                {"GameObject duplicate detected 'Coin'"}},
                      SetUpCase{"NoTypedComponent",
                                false,
                                {{"Plain", nullptr}, {"GemPrefab", "Gem"}},
                                {"Gem"},
                                2,
                                {"No type found on prefab 'Plain'"}},
                      SetUpCase{"TypeRegisteredTwice",
                                false,
                                {{"CoinPrefab", "Coin"}, {"OtherCoin", "Coin"}},
                                {"Coin"},
                                2,
                                {"No type found on prefab 'OtherCoin'"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnel
