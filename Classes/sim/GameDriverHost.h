#pragma once
#include <functional>
#include <string>
#include "platform/HostPlatform.h"

// The host of driven runs (scripts, the campaign bot): tells an observer every screen and
// dialog name the game reports to analytics, and answers reward videos and purchases at once
// on the game's own thread (through the bridge's main-thread queue, so they act during the
// next frame), so a driven run never waits on the wall clock or another thread.
class GameDriverHost : public HostPlatform {
public:
    enum class Report { Scene, Dialog, Button };
    using Observer = std::function<void(Report kind, const std::string& name)>;

    explicit GameDriverHost(Observer observer) : _observer(std::move(observer)) {}

    bool hasRewardVideoAds() override { return _videosAvailable; }
    void showRewardVideoAds(int placement) override;
    void delayShowInterstitial(float delay, int placement) override;
    void rateApp() override {}
    void buyProduct(const std::string& productId) override;
    void sendPayInfo(float price, float amount) override;

    // Analytics events reach the typed calls below by their names.
    void logEvent(const std::string& event, const std::string& text) override;
    void logLevelUp(const std::string& jsonText);
    void logLevelQuit(const std::string& jsonText);
    void logLevelEnd(const std::string& jsonText);
    void setCurrentScene(const std::string& name);
    void setCurrentDialog(const std::string& name);
    void clickButton(const std::string& name);

    void setVideosAvailable(bool available) { _videosAvailable = available; }
    int videosShown() const { return _videosShown; }
    int productsBought() const { return _productsBought; }
    int levelEvents() const { return _levelEvents; }

private:
    void tell(Report kind, const std::string& name);

    Observer _observer;
    bool _videosAvailable = true;
    int _videosShown = 0;
    int _productsBought = 0;
    int _levelEvents = 0;
};
