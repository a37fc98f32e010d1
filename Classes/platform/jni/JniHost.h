#pragma once
#include "platform/HostPlatform.h"

// The host of a phone app (or of the Java test host): every call becomes a call of the host
// classes' static methods through JniCalls, on the game thread.
class JniHost : public HostPlatform {
public:
    bool hasRewardVideoAds() override;
    void showRewardVideoAds(int placement) override;
    void delayShowInterstitial(float delay, int placement) override;
    void rateApp() override;
    void buyProduct(const std::string& productId) override;
    void sendPayInfo(float price, float amount) override;

    void logLevelUp(const std::string& jsonText) override;
    void logLevelQuit(const std::string& jsonText) override;
    void logLevelEnd(const std::string& jsonText) override;
    void setCurrentScene(const std::string& name) override;
    void setCurrentDialog(const std::string& name) override;
    void clickButton(const std::string& name) override;
};
