/*
 * Appends one entry to `calls` for each host request, so a test can read back both what was asked
 * and in which order. Arguments are flattened to one string, and callsOf picks out the entries
 * stored under one name.
 */
#include "support/RecordingHost.h"
#include <cstdio>

namespace {

std::string pair(float a, float b) {
    char text[64];
    // %g keeps six significant digits and drops trailing zeros: 2.5 and 3 give "2.5,3".
    std::snprintf(text, sizeof text, "%g,%g", a, b);
    return text;
}

}  // namespace

bool RecordingHost::hasRewardVideoAds() {
    calls.push_back({"hasRewardVideoAds", ""});
    return videoAvailable;
}

void RecordingHost::showRewardVideoAds(int placement) {
    calls.push_back({"showRewardVideoAds", std::to_string(placement)});
}

void RecordingHost::delayShowInterstitial(float delay, int placement) {
    calls.push_back({"delayShowInterstitial", pair(delay, static_cast<float>(placement))});
}

void RecordingHost::rateApp() { calls.push_back({"rateApp", ""}); }
void RecordingHost::buyProduct(const std::string& productId) { calls.push_back({"buyProduct", productId}); }
void RecordingHost::sendPayInfo(float price, float amount) { calls.push_back({"sendPayInfo", pair(price, amount)}); }
void RecordingHost::logEvent(const std::string& event, const std::string& text) { calls.push_back({event, text}); }

std::vector<RecordingHost::Call> RecordingHost::callsOf(const std::string& method) const {
    std::vector<Call> found;
    for (const Call& call : calls) {
        // Events are stored under their own name, so they are found by that and not by "logEvent".
        if (call.method == method) found.push_back(call);
    }
    return found;
}
