/*
 * Checks that the JSON manager takes the client named in its settings and passes conversions on to
 * it. The settings must be set before the manager is created. The other cases cover a duplicate
 * manager, settings without a client, a client that lives in a template and a restart of the
 * runtime.
 */
#include "framework/json/json_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/assets/assets.h"
#include "engine/scene/scene_object.h"
#include "framework/json/engine_json_client.h"
#include "framework/json/json_settings.h"
#include "framework/json/library_json_client.h"
#include "framework/utilities/settings_part.h"
#include "support/runtime_fixture.h"

namespace {

using tarnel::JsonManager;

// A small record for round trips. Describe lists the fields by name, and their order is the order
// in the expected JSON text; the defaulted comparison lets whole records be compared.
struct Point {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Point&) const = default;
    template <class B>
    static void Describe(B& type) {
        type.Field("x", &Point::x).Field("y", &Point::y);
    }
};

class JsonManagerTest : public testing_support::RuntimeTest {
protected:
    // Installs settings that name a client living in the world. The client is returned so that a
    // test can check by address that the manager holds this very one.
    tarnel::JsonClient& UseClient() {
        auto& client = World().CreateObject("Client").AddComponent<tarnel::LibraryJsonClient>();
        auto settings = std::make_shared<tarnel::JsonSettings>();
        settings->jsonClient = &client;
        tarnel::SettingsPart<tarnel::JsonSettings>::Set(settings);
        return client;
    }
    JsonManager& CreateManager() { return World().CreateObject("JsonManager").AddComponent<JsonManager>(); }
};

TEST_F(JsonManagerTest, HoldsTheSettingsClientAndForwardsToIt) {
    tarnel::JsonClient& client = UseClient();
    JsonManager& manager = CreateManager();
    ASSERT_EQ(JsonManager::Instance(), &manager);
    EXPECT_EQ(manager.JsonClient(), &client);
    EXPECT_EQ(manager.Serialize(Point{1, 2}), R"({"x":1,"y":2})");
    EXPECT_EQ(manager.Deserialize<Point>(R"({"x":3,"y":4})"), (Point{3, 4}));
}

TEST_F(JsonManagerTest, ASecondManagerRemovesItselfAndKeepsTheRegisteredClient) {
    tarnel::JsonClient& client = UseClient();
    JsonManager& first = CreateManager();
    // Held as a Ref because the duplicate is gone after the frames below, and only a Ref can then
    // still be asked about it.
    engine::Ref<JsonManager> second = &CreateManager();
    Frames();
    EXPECT_FALSE(second.IsAlive());
    EXPECT_EQ(JsonManager::Instance(), &first);
    EXPECT_EQ(first.JsonClient(), &client);
}

TEST_F(JsonManagerTest, WithoutAClientEveryConversionFails) {
    // Fresh settings name no client. Creating the manager must still succeed; the failure comes
    // only with a conversion, as std::logic_error.
    tarnel::SettingsPart<tarnel::JsonSettings>::Set(std::make_shared<tarnel::JsonSettings>());
    JsonManager& manager = CreateManager();
    EXPECT_EQ(manager.JsonClient(), nullptr);
    EXPECT_THROW(manager.Serialize(Point{}), std::logic_error);
    EXPECT_THROW(manager.Deserialize<Point>("{}"), std::logic_error);
}

TEST_F(JsonManagerTest, TakesTheClientThatItsSettingsNameFromATemplate) {
    // The template refers to the component by its type name, so the type has to be known before
    // the template is read.
    engine::ComponentTypes::Of<tarnel::EngineJsonClient>();
    WriteAsset("templates/json_client.json", R"({"objects": [{"name": "JsonClient",
        "components": [{"type": "EngineJsonClient"}]}]})");
    auto settings = std::make_shared<tarnel::JsonSettings>();
    // The component is looked up by its base type, so the settings do not depend on which client
    // the template contains.
    settings->jsonClient = Engine().GetAssets().Template("templates/json_client").GetComponent<tarnel::JsonClient>();
    tarnel::SettingsPart<tarnel::JsonSettings>::Set(settings);
    JsonManager& manager = CreateManager();
    ASSERT_NE(manager.JsonClient(), nullptr);
    EXPECT_EQ(manager.JsonClient()->Type().Name(), "EngineJsonClient");
    // This client turns empty text into a default record, unlike the library client, whose parser
    // rejects it. The result thus also shows which client did the work.
    EXPECT_EQ(manager.Deserialize<Point>(""), Point{});
}

TEST_F(JsonManagerTest, TheInstanceIsResetWithTheRuntime) {
    UseClient();
    CreateManager();
    Restart();
    EXPECT_EQ(JsonManager::Instance(), nullptr);
}

}  // namespace
