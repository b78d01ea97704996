#pragma once
// A JSON converter that lives on a scene object, so that the settings asset can name the one the
// application uses (its `jsonClient` field). The concrete clients are LibraryJsonClient and
// EngineJsonClient.

#include "engine/scene/component.h"
#include "framework/json/json_converter.h"

namespace tarnel {

class JsonClient : public engine::Component, public IJsonConverter {};

}  // namespace tarnel
