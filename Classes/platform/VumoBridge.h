#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

class HostPlatform;

// The game's side of the host bridge. Calls into the host go to the installed HostPlatform
// (none installed: no-ops answering false). Callbacks from the host may come from any thread;
// each hops to the main thread through the engine scheduler's run-on-main-thread queue and
// acts there, during the next frame. With no live Director the callback is dropped with a log
// line. Uninstall the host (setHost(nullptr)) before the Director goes away, so no host thread
// posts into a dead scheduler.
class VumoBridge {
public:
    static void setHost(std::unique_ptr<HostPlatform> host);
    static HostPlatform* getHost();

    // --- calls into the host (main thread) ---------------------------------------------------
    static bool hasRewardVideoAds();
    static void showRewardVideoAds(int placement);
    static void delayShowInterstitialAd(float delay, int placement);
    static void rateApp();
    static void buyProduct(const char* productId);
    // Main thread: reports a success's price and amount to the host, then hands the result to
    // the product's registered handler; an unknown product is ignored with one log line.
    static void buySuccess(const std::string& productId, bool success);

    // --- callbacks from the host (any thread) ------------------------------------------------
    static void rewardedVideoOnRedward(int placement);
    static void onNativePayFinish(const std::string& productId, bool success);
    static void onAppUpdateNotice();
    // Answered at once from the value the game last published with setTopLevel.
    static int getTopLevel();

    // Main thread: publishes the highest level reached for getTopLevel.
    static void setTopLevel(int level);

    // Set on the main thread by onAppUpdateNotice.
    static bool _hasNewVersion;

private:
    static bool postToMainThread(const char* what, std::function<void()> fn);
    static std::atomic<int> _topLevel;
};
