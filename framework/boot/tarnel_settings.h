#pragma once
// The framework's settings asset: the one configuration object, a data file among the resources
// ("resources/TarnelSettings.json"), read by the boot. The fields of the data manager, the JSON
// service, the haptics front end and the network monitor are their parts, declared beside each
// (framework/utilities/settings_part.h); the settings in use lend them their parts.
// Without a file the defaults below apply; a malformed file is an error naming the file and field.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/codecs.h"
#include "framework/boot/service_initializer.h"
#include "framework/data/data_settings.h"
#include "framework/haptics/taptic_settings.h"
#include "framework/json/json_settings.h"
#include "framework/network/network_settings.h"
#include "framework/scenes/scene_load_condition.h"
#include "framework/scenes/scene_name.h"
#include "framework/utilities/settings_part.h"

namespace tarnel {

// Unset (absent or null in the file) is not the same as an empty list.
using ServiceInitializerList = std::optional<std::vector<engine::Ref<ServiceInitializer>>>;

struct TarnelSettings : JsonSettings, TapticSettings, NetworkSettings, DataSettings {
    bool firstSceneConditionEnabled = false;
    engine::Ref<BaseSceneLoadCondition> firstSceneLoadCondition;
    SceneName firstSceneToLoad = SceneName::InitScene;
    std::vector<std::string> sceneEnums;  // kept in the asset; nothing reads it at run time
    bool networkManagerEnabled = true;
    bool inputManagerEnabled = true;
    bool loopHelpersEnabled = false;
    ServiceInitializerList serviceInitializers;
    std::vector<std::string> sceneNames;  // kept in the asset; nothing reads it at run time

    template <class B>
    static void Describe(B& type) {
        type.Field("firstSceneConditionEnabled", &TarnelSettings::firstSceneConditionEnabled)
            .Field("firstSceneLoadCondition", &TarnelSettings::firstSceneLoadCondition)
            .Field("firstSceneToLoad", &TarnelSettings::firstSceneToLoad)
            .Field("sceneEnums", &TarnelSettings::sceneEnums)
            .Field("networkManagerEnabled", &TarnelSettings::networkManagerEnabled)
            .Field("inputManagerEnabled", &TarnelSettings::inputManagerEnabled)
            .Field("loopHelpersEnabled", &TarnelSettings::loopHelpersEnabled)
            .Field("serviceInitializers", &TarnelSettings::serviceInitializers)
            .Field("jsonClient", &TarnelSettings::jsonClient)
            .Field("tapticEnabled", &TarnelSettings::tapticEnabled)
            .Field("tapticClient", &TarnelSettings::tapticClient)
            .Field("sceneNames", &TarnelSettings::sceneNames)
            .Field("customPrefsKeys", &TarnelSettings::customPrefsKeys)
            .Field("networkProbeHost", &TarnelSettings::networkProbeHost)
            .Field("networkProbePorts", &TarnelSettings::networkProbePorts);
    }

    // The settings in use: loaded (or made with the defaults) on the first read after a runtime
    // starts, then cached until it is replaced or the runtime is torn down. Both lend the
    // services their parts.
    static const std::shared_ptr<TarnelSettings>& Instance();
    static void SetInstance(std::shared_ptr<TarnelSettings> settings);

    // The asset's place in the project, for tools; never read at run time.
    static constexpr std::string_view SettingsAssetPath = "assets/resources/TarnelSettings.json";
    static constexpr std::string_view ResourcesPath = SettingsAsset::ResourcesPath;

    // For errors: the file the settings are read from.
    static std::string FileName() { return SettingsAsset::FileName(); }

private:
    static void ResetInstance();
    static void LendParts(const std::shared_ptr<TarnelSettings>& settings);
    static inline std::shared_ptr<TarnelSettings> _instance;
};

}  // namespace tarnel

template <>
struct engine::Codec<tarnel::ServiceInitializerList> {
    using List = std::vector<engine::Ref<tarnel::ServiceInitializer>>;
    static void Read(tarnel::ServiceInitializerList& out, const Json& value, ReadContext& context,
                     const std::string& path) {
        if (value.is_null()) {
            out.reset();
            return;
        }
        Codec<List>::Read(out.emplace(), value, context, path);
    }
    static Json Write(const tarnel::ServiceInitializerList& value) {
        return value ? Codec<List>::Write(*value) : Json(nullptr);
    }
    static void Copy(tarnel::ServiceInitializerList& target, const tarnel::ServiceInitializerList& source,
                     const CopyContext& context) {
        if (!source) {
            target.reset();
            return;
        }
        Codec<List>::Copy(target.emplace(), *source, context);
    }
};
