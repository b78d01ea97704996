/*
 * Supports tests that run a whole start-up: a test writes settings and service templates as
 * assets, boots, steps frames and reads back what happened. The evidence comes by two routes:
 * loaders append to a shared call log while the boot starts and polls them, and the runtime's
 * trace is parsed on request. Settings and templates have to be written before the boot, which
 * reads them.
 */
#pragma once
// A start-up scene with the boot component, a game scene, boot services that load in a given
// frame, and the trace read back as (event, frame, fields).

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_system.h"
#include "engine/runtime/time.h"
#include "framework/boot/framework_types.h"
#include "framework/boot/service_initializer.h"
#include "framework/scenes/scene_load_condition.h"
#include "support/runtime_fixture.h"

namespace boot_tests {

// The list is static and outlives each test, so the fixture's constructor empties it. Being
// inline, the function gives one list to all the files that include it.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Loaded from the end of frame `loadAtFrame` on (0: at its first poll, inside the boot).
class TestLoader : public tarnel::ServiceInitializer {
public:
    static void Describe(engine::TypeBuilder<TestLoader>& type) {
        type.Field("loadAtFrame", &TestLoader::loadAtFrame)
            .Field("destroyScript", &TestLoader::destroyScript)
            .Field("destroyObject", &TestLoader::destroyObject);
    }
    bool DestroyScriptInstance() const override { return destroyScript; }
    bool DestroyObjectInstance() const override { return destroyObject; }
    void StartLoad(engine::Component& caller) override {
        Calls().push_back(fmt::format("{} started by {}", GetObject().Name(), caller.Type().Name()));
    }
    // Logging each poll makes an extra or missing one visible. With loadAtFrame 3 the polls of
    // frames 0, 1 and 2 answer false and that of frame 3 answers true.
    bool IsLoaded() const override {
        Calls().push_back(fmt::format("{}: {}", engine::Time::FrameCount(), GetObject().Name()));
        return engine::Time::FrameCount() >= loadAtFrame;
    }

    int32_t loadAtFrame = 0;
    // The two flags differ in reach: this one gives up only the component and keeps its object,
    // the next one gives up the whole object.
    bool destroyScript = false;
    bool destroyObject = false;
};

class FixedCondition : public tarnel::BaseSceneLoadCondition {
public:
    static void Describe(engine::TypeBuilder<FixedCondition>& type) {
        type.Field("scene", &FixedCondition::scene);
    }
    tarnel::SceneName GetSceneName() const override { return scene; }
    tarnel::SceneName scene = tarnel::SceneName::InitScene;
};

// The event and frame are lifted out for easy comparison; `fields` still holds the complete parsed
// line.
struct TraceLine {
    std::string event;
    int frame;
    nlohmann::json fields;
};

class BootTest : public testing_support::RuntimeTest {
protected:
    BootTest() {
        // Scenes and templates name components by type, so the types are registered before
        // anything is loaded.
        tarnel::RegisterFrameworkTypes();
        engine::ComponentTypes::Of<TestLoader>();
        engine::ComponentTypes::Of<FixedCondition>();
        Calls().clear();
        WriteAsset("scenes/InitScene.json",
                   R"({"objects": [{"name": "Initializer", "components": [{"type": "Initializer"}]}]})");
        WriteAsset("scenes/Game.json", R"({"objects": [{"name": "Track"}]})");
    }

    void Settings(const std::string& json) { WriteAsset("resources/TarnelSettings.json", json); }
    void Loader(const std::string& name, int loadAtFrame, bool destroyScript = false,
                bool destroyObject = false) {
        // File and object share the name, so settings refer to the loader as "@templates/" plus
        // that name. Doubled braces are fmt's escape for literal ones, and fmt prints a bool as
        // true or false, which is valid JSON. The name goes in unescaped and must hold no quotes.
        WriteAsset("templates/" + name + ".json",
                   fmt::format(R"({{"objects": [{{"name": "{}", "components": [{{"type": "TestLoader",
                       "loadAtFrame": {}, "destroyScript": {}, "destroyObject": {}}}]}}]}})",
                               name, loadAtFrame, destroyScript, destroyObject));
    }
    // LoadNow runs the start-up inside the call, in frame 0, so the created services can be read
    // before any frame is stepped.
    void Boot() { Engine().GetScenes().LoadNow("InitScene"); }

    // Parses the whole trace anew on each call, so the result is a snapshot in trace order. Each
    // line must be a JSON object with an "event" key, and a matching one needs a whole number
    // under "frame".
    std::vector<TraceLine> Trace(const std::string& event) const {
        std::vector<TraceLine> found;
        std::istringstream lines(TraceText());
        for (std::string line; std::getline(lines, line);) {
            const auto json = nlohmann::json::parse(line);
            if (json["event"] == event) found.push_back({event, json["frame"].get<int>(), json});
        }
        return found;
    }
    std::vector<int> FramesOf(const std::string& event) const {
        std::vector<int> frames;
        for (const TraceLine& line : Trace(event)) frames.push_back(line.frame);
        return frames;
    }
    std::vector<std::string> Created() const {
        std::vector<std::string> names;
        for (const TraceLine& line : Trace("service_created")) names.push_back(line.fields["name"]);
        return names;
    }
};

}  // namespace boot_tests
