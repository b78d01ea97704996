#include "analytics/sdk_startup.h"

#include "analytics/sdk/analytics_sdk.h"
#include "analytics/sdk/social_sdk.h"
#include "engine/core/log.h"

namespace midges {

void SdkStartup::Awake() {
    AnalyticsSdk::Initialize();
    if (SocialSdk::IsInitialized()) return;
    // The stand-in completes within Init; the real SDK may call back later, so the callback
    // must not rely on this component still existing.
    SocialSdk::Init(&SdkStartup::InitCallback);
}

void SdkStartup::InitCallback() {
    if (SocialSdk::IsInitialized()) {
        SocialSdk::ActivateApp();
    } else {
        engine::Log::Info("Failed initialized");
    }
}

}  // namespace midges
