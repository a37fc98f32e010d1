#pragma once
#include <string>
#include <vector>
#include "platform/HostPlatform.h"

// A host for tests: records every call in order as "method(arguments)" and answers
// hasRewardVideoAds with `videoAvailable`. It never answers by itself: a test plays the host
// by calling the VumoBridge callbacks (from another thread if it likes).
class RecordingHost : public HostPlatform {
public:
    struct Call {
        std::string method;
        std::string argument;  // the text, placement, id or "delay,placement" / "price,amount"
    };

    bool videoAvailable = true;
    std::vector<Call> calls;

    bool hasRewardVideoAds() override;
    void showRewardVideoAds(int placement) override;
    void delayShowInterstitial(float delay, int placement) override;
    void rateApp() override;
    void buyProduct(const std::string& productId) override;
    void sendPayInfo(float price, float amount) override;
    // Recorded under the event's name ("logLevelUp", "setCurrentScene"...) with its text.
    void logEvent(const std::string& event, const std::string& text) override;

    // Calls of one method, in order.
    std::vector<Call> callsOf(const std::string& method) const;
};
