/*
 * Passes the game's calls straight to the installed host and brings host callbacks back as
 * functions queued for the main thread. The two directions meet in a purchase: buyProduct goes
 * out, and the host's answer enters through onNativePayFinish, waits in the scheduler's queue and
 * ends in buySuccess. The top level skips the queue: it is an atomic, so a host thread can read it
 * at once.
 */
#include "platform/VumoBridge.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "platform/BridgeRegistry.h"
#include "platform/HostPlatform.h"

bool VumoBridge::_hasNewVersion = false;
// A new player's top level is 1.
std::atomic<int> VumoBridge::_topLevel{1};

namespace {

std::unique_ptr<HostPlatform>& hostSlot() {
    static std::unique_ptr<HostPlatform> host;
    return host;
}

}  // namespace

// The move assignment deletes the host held before, so a pointer taken from getHost must not be
// kept across this call.
void VumoBridge::setHost(std::unique_ptr<HostPlatform> host) { hostSlot() = std::move(host); }

HostPlatform* VumoBridge::getHost() { return hostSlot().get(); }

bool VumoBridge::hasRewardVideoAds() {
    HostPlatform* host = getHost();
    return host && host->hasRewardVideoAds();
}

void VumoBridge::showRewardVideoAds(int placement) {
    if (HostPlatform* host = getHost()) host->showRewardVideoAds(placement);
}

void VumoBridge::delayShowInterstitialAd(float delay, int placement) {
    if (HostPlatform* host = getHost()) host->delayShowInterstitial(delay, placement);
}

void VumoBridge::rateApp() {
    if (HostPlatform* host = getHost()) host->rateApp();
}

void VumoBridge::buyProduct(const char* productId) {
    if (!productId) return;
    if (HostPlatform* host = getHost()) host->buyProduct(productId);
}

void VumoBridge::buySuccess(const std::string& productId, bool success) {
    BridgeRegistry::Product product;
    if (!BridgeRegistry::findProduct(productId, product)) {
        eng::log("purchase: unknown product \"%s\" ignored", productId.c_str());
        return;
    }
    // The host is told of a success only, while the handler below hears both outcomes.
    if (success) {
        if (HostPlatform* host = getHost()) host->sendPayInfo(product.price, product.amount);
    }
    if (product.handler) product.handler(success);
}

bool VumoBridge::postToMainThread(const char* what, std::function<void()> fn) {
    eng::Director* director = eng::Director::getInstance();
    if (!director) {
        eng::log("host callback %s dropped: the game is not running", what);
        return false;
    }
    // Here the function is only queued: true means handed over, not carried out.
    director->getScheduler()->performFunctionInMainThread(std::move(fn));
    return true;
}

void VumoBridge::rewardedVideoOnRedward(int placement) {
    postToMainThread("rewardedVideoOnRedward", [placement] { BridgeRegistry::dispatchReward(placement); });
}

void VumoBridge::onNativePayFinish(const std::string& productId, bool success) {
    // The id is captured by value because the lambda runs later, when the caller's string may be
    // gone.
    postToMainThread("onNativePayFinish", [productId, success] { buySuccess(productId, success); });
}

void VumoBridge::onAppUpdateNotice() {
    postToMainThread("onAppUpdateNotice", [] { _hasNewVersion = true; });
}

int VumoBridge::getTopLevel() { return _topLevel.load(); }

void VumoBridge::setTopLevel(int level) { _topLevel.store(level); }
