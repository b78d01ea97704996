#pragma once
// The JSON service's part of the settings asset.

#include "engine/core/handle.h"
#include "framework/json/json_client.h"

namespace tarnel {

struct JsonSettings {
    engine::Ref<JsonClient> jsonClient;
};

}  // namespace tarnel
