// The scene and template loader on fuzzed bytes: the input is loaded as a template and as a scene
// beside a copy of the game's own data files, so that its references to real templates resolve
// and their components read their fields. A file that does not fit must end in engine::DataError.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "app/registration.h"
#include "backends/disk/disk_file_source.h"
#include "engine/assets/assets.h"
#include "engine/runtime/asset_directory.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/data_error.h"
#include "engine/scene/world.h"
#include "fuzz_support.h"

namespace {

constexpr const char* TemplatePath = "templates/fuzz";
constexpr const char* SceneName = "Fuzz";

// The game's data files, copied once: each input is written among them.
const fuzz_support::TempDir& AssetCopy() {
    static const fuzz_support::TempDir copy;
    return copy;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::SilenceLog();
    midges_app::RegisterAllTypes();
    std::filesystem::copy(engine::DefaultAssetDirectory(), AssetCopy().Path(),
                          std::filesystem::copy_options::recursive);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::filesystem::path& root = AssetCopy().Path();
    const auto bytes = fuzz_support::Bytes(data, size);
    fuzz_support::WriteFile(root / (std::string(TemplatePath) + ".json"), bytes);
    fuzz_support::WriteFile(root / "scenes" / (std::string(SceneName) + ".json"), bytes);

    engine::World world;
    const backend::DiskFileSource files(root);
    engine::Assets assets(world, files);
    try {
        assets.Template(TemplatePath);
    } catch (const engine::DataError&) {
    }
    try {
        assets.Scene(SceneName);
    } catch (const engine::DataError&) {
    }
    return 0;
}
