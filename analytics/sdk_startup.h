#pragma once
// Starts the analytics SDK and the social-network SDK when the component is created; the
// social network is started only once per process and reports the app's activation.

#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"

namespace midges {

class SdkStartup final : public engine::Component {
public:
    void Awake();

private:
    static void InitCallback();
};

}  // namespace midges
