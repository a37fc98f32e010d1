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

    // The analytics class's static method of the event's name, "(Ljava/lang/String;)V".
    void logEvent(const std::string& event, const std::string& text) override;
};
