/*
 * Plays the phone's host during a driven run, so the game gets its answers with no person or store
 * involved. Video and purchase requests are counted and answered through VumoBridge, interstitials
 * and payment details are dropped, and scene, dialog and button names pass through tell to the one
 * observer given at construction.
 */
#include "sim/GameDriverHost.h"
#include "platform/VumoBridge.h"

// The bridge posts each answer to the main-thread queue, exactly as a phone's host thread
// would, so the dialog that asked sees it during the next frame.
void GameDriverHost::showRewardVideoAds(int placement) {
    ++_videosShown;
    VumoBridge::rewardedVideoOnRedward(placement);
}

void GameDriverHost::delayShowInterstitial(float, int) {}

void GameDriverHost::buyProduct(const std::string& productId) {
    ++_productsBought;
    VumoBridge::onNativePayFinish(productId, true);
}

void GameDriverHost::sendPayInfo(float, float) {}

void GameDriverHost::logEvent(const std::string& event, const std::string& text) {
    if (event == "setCurrentScene") {
        setCurrentScene(text);
    } else if (event == "setCurrentDialog") {
        setCurrentDialog(text);
    } else if (event == "clickButton") {
        clickButton(text);
    } else if (event == "logLevelUp" || event == "logLevelQuit" || event == "logLevelEnd") {
        ++_levelEvents;
    }
}

void GameDriverHost::logLevelUp(const std::string&) { ++_levelEvents; }
void GameDriverHost::logLevelQuit(const std::string&) { ++_levelEvents; }
void GameDriverHost::logLevelEnd(const std::string&) { ++_levelEvents; }

void GameDriverHost::setCurrentScene(const std::string& name) { tell(Report::Scene, name); }
void GameDriverHost::setCurrentDialog(const std::string& name) { tell(Report::Dialog, name); }
void GameDriverHost::clickButton(const std::string& name) { tell(Report::Button, name); }

void GameDriverHost::tell(Report kind, const std::string& name) {
    // Calling an empty std::function throws std::bad_function_call, so a host made without an
    // observer drops the report here.
    if (_observer) _observer(kind, name);
}
