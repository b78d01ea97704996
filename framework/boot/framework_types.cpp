/*
 * Runs through a fixed list of calls, one per type, each made for its effect on the engine's type
 * registries; no result is kept. The engine's audio types and the data types come in through
 * functions of their own, and the last two entries go through Types instead of ComponentTypes.
 */
#include "framework/boot/framework_types.h"

#include "engine/audio/audio_types.h"
#include "engine/scene/component_store.h"
#include "engine/scene/type_registry.h"
#include "framework/audio/audio_button.h"
#include "framework/audio/audio_group_manager.h"
#include "framework/audio/audio_settings_manager.h"
#include "framework/audio/audio_stream.h"
#include "framework/audio/audio_stream_manager.h"
#include "framework/boot/initializer.h"
#include "framework/boot/service_initializer.h"
#include "framework/boot/tarnel_settings.h"
#include "framework/data/register_data_types.h"
#include "framework/haptics/taptic_button.h"
#include "framework/haptics/taptic_client.h"
#include "framework/haptics/taptic_manager.h"
#include "framework/input/input_controller.h"
#include "framework/network/network_manager.h"
#include "framework/pools/pool.h"
#include "framework/pools/poolable_element.h"
#include "framework/pools/pools_manager.h"
#include "framework/scenes/scene_load_condition.h"
#include "framework/scenes/scene_manager.h"
#include "framework/time/loop_helpers.h"
#include "framework/time/time_manager.h"

namespace tarnel {

// A new framework component needs a call here, or in a function called from here, before data
// files can name it.
void RegisterFrameworkTypes() {
    engine::ComponentTypes::Of<Initializer>();
    engine::ComponentTypes::Of<ServiceInitializer>();
    engine::ComponentTypes::Of<TimeManager>();
    engine::ComponentTypes::Of<SceneManager>();
    engine::ComponentTypes::Of<BaseSceneLoadCondition>();
    engine::ComponentTypes::Of<FirstSceneLoadExampleCondition>();
    engine::ComponentTypes::Of<InputController>();
    engine::ComponentTypes::Of<LoopHelpers>();
    engine::ComponentTypes::Of<Pool>();
    engine::ComponentTypes::Of<PoolableElement>();
    engine::ComponentTypes::Of<PoolsManager>();
    engine::RegisterAudioTypes();
    engine::ComponentTypes::Of<AudioGroupManager>();
    engine::ComponentTypes::Of<AudioSettingsManager>();
    engine::ComponentTypes::Of<AudioStreamManager>();
    // Only the type is named here; its fields, such as _id and _settings, are listed in
    // AudioStream::Describe.
    engine::ComponentTypes::Of<AudioStream>();
    engine::ComponentTypes::Of<AudioButton>();
    engine::ComponentTypes::Of<NetworkManager>();
    engine::ComponentTypes::Of<TapticClient>();
    engine::ComponentTypes::Of<VendorTapticClient>();
    engine::ComponentTypes::Of<TapticManager>();
    engine::ComponentTypes::Of<TapticButton>();
    // DataManager and JsonManager, which the boot Initializer also creates, are not in the list
    // above; their registration belongs to this call.
    RegisterDataTypes();
    engine::Types::Of<TarnelSettings>();
    engine::Types::Of<EditorPrefsKey>();
}

}  // namespace tarnel
