#pragma once
// Stand-in of the social-network SDK: it initialises at once (calling the completion
// callback before Init returns), answers whether it is initialised and counts the
// activate-app reports. A failing start-up can be configured, as a device without the
// network's app would give.

#include <functional>

namespace midges {

class SocialSdk {
public:
    using InitDelegate = std::function<void()>;
    using HideApplicationDelegate = std::function<void(bool isShown)>;

    static bool IsInitialized();
    static void Init(InitDelegate onInitComplete, HideApplicationDelegate onHideApplication = nullptr);
    static void ActivateApp();

    static int ActivateAppCount();
    static int InitCount();
    // The next Init completes without the SDK becoming initialised.
    static void SetInitFails(bool fails);

private:
    static void Reset();
};

}  // namespace midges
