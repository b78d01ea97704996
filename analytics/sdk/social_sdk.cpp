/*
 * Simulates the SDK with two flags and two counters in one static state, which teardown resets.
 * Init settles the result before it runs the callback, so the callback can ask IsInitialized how
 * the start went.
 */
#include "analytics/sdk/social_sdk.h"

#include "engine/runtime/runtime.h"

namespace midges {
namespace {

struct SocialState {
    bool initialized = false;
    bool initFails = false;
    int initCount = 0;
    int activations = 0;
};

SocialState& State() {
    static SocialState state;
    return state;
}

}  // namespace

bool SocialSdk::IsInitialized() {
    return State().initialized;
}

void SocialSdk::Init(InitDelegate onInitComplete, HideApplicationDelegate) {
    engine::Runtime::AtTeardown(&SocialSdk::Reset);
    SocialState& state = State();
    ++state.initCount;
    // A configured failure lasts until SetInitFails(false) or teardown, and an Init that fails
    // also clears an earlier success.
    state.initialized = !state.initFails;
    if (onInitComplete) onInitComplete();
}

void SocialSdk::ActivateApp() {
    engine::Runtime::AtTeardown(&SocialSdk::Reset);
    ++State().activations;
}

int SocialSdk::ActivateAppCount() {
    return State().activations;
}

int SocialSdk::InitCount() {
    return State().initCount;
}

void SocialSdk::SetInitFails(bool fails) {
    engine::Runtime::AtTeardown(&SocialSdk::Reset);
    State().initFails = fails;
}

void SocialSdk::Reset() {
    State() = SocialState();
}

}  // namespace midges
