#pragma once
// The JSON service: holds the client that the settings asset names (`jsonClient`) and forwards
// every conversion to it, adding nothing. With no client set, every conversion raises an error.

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/scene/single_instance.h"
#include "framework/json/json_client.h"

namespace tarnel {

class JsonManager final : public engine::Component,
                          public engine::SingleInstance<JsonManager> {
public:
    // Empty until the first manager is created, and once it is destroyed.
    static JsonManager* Instance() { return SingleInstance::Instance(); }

    // The client in use (not owned); empty when the settings name none.
    tarnel::JsonClient* JsonClient() const { return _jsonClient.Get(); }

    template <JsonConvertible T>
    std::string Serialize(const T& value) const {
        return Client().Serialize(value);
    }
    template <JsonConvertible T>
    T Deserialize(std::string_view json) const {
        return Client().template Deserialize<T>(json);
    }

    // Takes the client from the settings asset again.
    void Init();

    void Awake();

private:
    tarnel::JsonClient& Client() const;

    engine::Ref<tarnel::JsonClient> _jsonClient;
};

}  // namespace tarnel
