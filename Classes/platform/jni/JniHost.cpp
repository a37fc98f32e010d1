/*
 * Binds each host call to a Java class, a method name and the JniCalls routine whose signature
 * fits. All three must agree with the Java side, since a mismatch shows up only at run time as a
 * log line.
 */
#include "platform/jni/JniHost.h"
#include "platform/jni/HostClasses.h"
#include "platform/jni/JniCalls.h"

// A failed lookup or a thrown exception also reads as false, so no ad is offered then.
bool JniHost::hasRewardVideoAds() { return JniCalls::callStaticBooleanMethod(HostClasses::ADS, "hasRewardVideoAds"); }

void JniHost::showRewardVideoAds(int placement) {
    JniCalls::callStaticVoidMethodWithInt(HostClasses::ADS, "showRewardVideoAds", placement);
}

void JniHost::delayShowInterstitial(float delay, int placement) {
    JniCalls::callStaticVoidMethodWithFloatAndInt(HostClasses::ADS, "delayShowInterstitial", delay, placement);
}

void JniHost::rateApp() { JniCalls::callStaticVoidMethod(HostClasses::PROMOTION, "rateApp"); }

void JniHost::buyProduct(const std::string& productId) {
    JniCalls::callStaticVoidMethodWithString(HostClasses::ACTIVITY, "buyProduct", productId);
}

void JniHost::sendPayInfo(float price, float amount) {
    JniCalls::callStaticVoidMethodWithFloatAndFloat(HostClasses::ACTIVITY, "sendUmengPayInfo", price, amount);
}

void JniHost::logEvent(const std::string& event, const std::string& text) {
    // The event's name is itself the Java method's name.
    JniCalls::callStaticVoidMethodWithString(HostClasses::ANALYTICS, event.c_str(), text);
}
