#pragma once
#include <string>

// What the game asks of the app's host side: ads, the store, the rate page and analytics.
// One implementation is live at a time, installed with VumoBridge::setHost. Every call is made
// on the game's main thread. A host answers asynchronously through the VumoBridge callbacks
// (rewardedVideoOnRedward, onNativePayFinish, onAppUpdateNotice), from any thread.
class HostPlatform {
public:
    virtual ~HostPlatform() = default;

    virtual bool hasRewardVideoAds() = 0;
    virtual void showRewardVideoAds(int placement) = 0;
    virtual void delayShowInterstitial(float delay, int placement) = 0;
    virtual void rateApp() = 0;
    virtual void buyProduct(const std::string& productId) = 0;
    virtual void sendPayInfo(float price, float amount) = 0;

    // One analytics event: `event` is the analytics class's method ("logLevelUp",
    // "setCurrentScene"...), `text` a JSON object text for level events and the plain name for
    // scenes, dialogs and buttons. FirebaseAnalyticsHelper makes the typed events; a new one
    // is a new call there, whatever the host.
    virtual void logEvent(const std::string& event, const std::string& text) = 0;
};
