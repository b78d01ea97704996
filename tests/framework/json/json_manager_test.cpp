#include "framework/json/json_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/scene/scene_object.h"
#include "framework/boot/tarnel_settings.h"
#include "framework/data/register_data_types.h"
#include "framework/json/library_json_client.h"
#include "support/runtime_fixture.h"

namespace {

using tarnel::JsonManager;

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
    tarnel::JsonClient& UseClient() {
        auto& client = World().CreateObject("Client").AddComponent<tarnel::LibraryJsonClient>();
        auto settings = std::make_shared<tarnel::TarnelSettings>();
        settings->jsonClient = &client;
        tarnel::TarnelSettings::SetInstance(settings);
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
    engine::Ref<JsonManager> second = &CreateManager();
    Frames();
    EXPECT_FALSE(second.IsAlive());
    EXPECT_EQ(JsonManager::Instance(), &first);
    EXPECT_EQ(first.JsonClient(), &client);
}

TEST_F(JsonManagerTest, WithoutAClientEveryConversionFails) {
    tarnel::TarnelSettings::SetInstance(std::make_shared<tarnel::TarnelSettings>());
    JsonManager& manager = CreateManager();
    EXPECT_EQ(manager.JsonClient(), nullptr);
    EXPECT_THROW(manager.Serialize(Point{}), std::logic_error);
    EXPECT_THROW(manager.Deserialize<Point>("{}"), std::logic_error);
}

TEST_F(JsonManagerTest, TakesTheClientThatTheSettingsAssetNames) {
    tarnel::RegisterDataTypes();
    WriteAsset("templates/json_client.json", R"({"objects": [{"name": "JsonClient",
        "components": [{"type": "EngineJsonClient"}]}]})");
    WriteAsset("resources/TarnelSettings.json", R"({"jsonClient": "@templates/json_client"})");
    tarnel::TarnelSettings::Instance();  // read before any service, as the boot does
    JsonManager& manager = CreateManager();
    ASSERT_NE(manager.JsonClient(), nullptr);
    EXPECT_EQ(manager.JsonClient()->Type().Name(), "EngineJsonClient");
    EXPECT_EQ(manager.Deserialize<Point>(""), Point{});
}

TEST_F(JsonManagerTest, TheInstanceIsResetWithTheRuntime) {
    UseClient();
    CreateManager();
    Restart();
    EXPECT_EQ(JsonManager::Instance(), nullptr);
}

}  // namespace
