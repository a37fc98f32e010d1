#include "platform/jni/JniHost.h"
#include "platform/jni/HostClasses.h"
#include "platform/jni/JniCalls.h"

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

void JniHost::logLevelUp(const std::string& jsonText) {
    JniCalls::callStaticVoidMethodWithString(HostClasses::ANALYTICS, "logLevelUp", jsonText);
}

void JniHost::logLevelQuit(const std::string& jsonText) {
    JniCalls::callStaticVoidMethodWithString(HostClasses::ANALYTICS, "logLevelQuit", jsonText);
}

void JniHost::logLevelEnd(const std::string& jsonText) {
    JniCalls::callStaticVoidMethodWithString(HostClasses::ANALYTICS, "logLevelEnd", jsonText);
}

void JniHost::setCurrentScene(const std::string& name) {
    JniCalls::callStaticVoidMethodWithString(HostClasses::ANALYTICS, "setCurrentScene", name);
}

void JniHost::setCurrentDialog(const std::string& name) {
    JniCalls::callStaticVoidMethodWithString(HostClasses::ANALYTICS, "setCurrentDialog", name);
}

void JniHost::clickButton(const std::string& name) {
    JniCalls::callStaticVoidMethodWithString(HostClasses::ANALYTICS, "clickButton", name);
}
