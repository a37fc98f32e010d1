#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "platform/HostPlatform.h"

// The host of desktop and headless runs. Analytics events go to "<writable path>events.log",
// one JSON line each: {"event":"logLevelUp","data":{...}} for level events (data is the
// event's object) and {"event":"setCurrentScene","data":"Start"} for names. Reward videos and
// purchases always succeed: after `answerDelay` seconds a host thread calls the VumoBridge
// callback, which hops to the main thread like a real host's answer. Interstitials and the
// rate page only log.
class DesktopHost : public HostPlatform {
public:
    explicit DesktopHost(float answerDelay = 0.5f);
    // Waits for the answers still on their way.
    ~DesktopHost() override;

    bool hasRewardVideoAds() override { return true; }
    void showRewardVideoAds(int placement) override;
    void delayShowInterstitial(float delay, int placement) override;
    void rateApp() override;
    void buyProduct(const std::string& productId) override;
    void sendPayInfo(float price, float amount) override;

    void logEvent(const std::string& event, const std::string& text) override;

    // Blocks until every answer started so far has been handed to the bridge.
    void waitForAnswers();
    // Full path of the events log.
    static std::string eventsLogPath();

private:
    void answerLater(std::function<void()> answer);
    void appendEvent(const char* event, const std::string& objectText, bool dataIsObject);

    struct Answer {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    // Joins the answers that have finished, so a long session does not pile up threads.
    void pruneFinished();

    float _answerDelay;
    std::mutex _threadsMutex;
    std::vector<Answer> _answers;
};
