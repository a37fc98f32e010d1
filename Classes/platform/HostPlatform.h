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

    // Level events carry one JSON object text.
    virtual void logLevelUp(const std::string& jsonText) = 0;
    virtual void logLevelQuit(const std::string& jsonText) = 0;
    virtual void logLevelEnd(const std::string& jsonText) = 0;
    virtual void setCurrentScene(const std::string& name) = 0;
    virtual void setCurrentDialog(const std::string& name) = 0;
    virtual void clickButton(const std::string& name) = 0;
};
