/*
 * Plays the spin wheel for a number of simulated days by tapping the real dialog's buttons. run()
 * installs a simulated host, then for each day moves the fake clock, reloads the player data,
 * refills the videos and opens dialogs through playDialog() until that reports the day is over.
 * canSpin() reads the shared GameData and the host's video count to decide whether another spin
 * can be paid for. The totals are read from GameData at the end, before tearDown() destroys it.
 */
#include "sim/SpinRun.h"
#include <cstdio>
#include <cstdlib>
#include <memory>
#include "cache/SoundManager.h"
#include "core/BoosterType.h"
#include "core/GameClock.h"
#include "data/DailyReset.h"
#include "data/GameData.h"
#include "engine/base/RefPtr.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "platform/BridgeRegistry.h"
#include "platform/HostPlatform.h"
#include "platform/VumoBridge.h"
#include "scenes/SpinDialog.h"
#include "ui/DialogKit.h"

namespace {

// Monday 1 January 2024, 10:00 UTC.
constexpr GameClock::Seconds FIRST_DAY = 1704067200 + 10 * 3600;
constexpr int SETTLE_FRAMES = 40;      // a dialog drops in or leaves
// At 60 frames a second 900 frames are 15 s, well above the 6 s a turn needs, so reaching the cap
// means the wheel is stuck.
constexpr int TURN_FRAME_CAP = 900;    // the wheel rests and its prize shows within 6 s
constexpr int THEN_FRAMES = 12;        // the 0.1 s after a prize is granted
constexpr int DIALOG_CAP_PER_DAY = 64; // more openings than a day's spins can need

// A host whose videos are always watched to the end, a few a day.
class SpinRunHost : public HostPlatform {
public:
    // Refilled by run() at the start of each day; unused videos do not carry over.
    int videosLeft = 0;

    bool hasRewardVideoAds() override { return videosLeft > 0; }
    // The reward is reported inside this call, with no wait. The count drops first, so code
    // reached from the callback already sees the videos that remain.
    void showRewardVideoAds(int placement) override {
        if (videosLeft <= 0) return;
        --videosLeft;
        VumoBridge::rewardedVideoOnRedward(placement);
    }
    void delayShowInterstitial(float, int) override {}
    void rateApp() override {}
    void buyProduct(const std::string&) override {}
    void sendPayInfo(float, float) override {}
    void logEvent(const std::string&, const std::string&) override {}
};

// State 0 is the free spin, 1 needs a video and 2 needs coins. An unknown state counts as no spin,
// which ends the day instead of looping.
bool canSpin(const SpinRunHost& host) {
    GameData* data = GameData::getInstance();
    switch (data->getCurrentSpinnerState()) {
        case 0: return true;
        case 1: return host.videosLeft > 0;
        case 2: return data->getCoin() >= SpinDialog::SPIN_COST;
        default: return false;
    }
}

// A missing button is skipped silently; for the spin button this surfaces as the frame cap running
// out in playDialog().
void tap(eng::HeadlessApp& app, eng::Node* button) {
    if (button) app.tap(button->convertToWorldSpaceAR(eng::Vec2(0, 0)));
}

// One opening of the wheel: spins until the dialog closes by itself, or closes it when no spin
// is left. Returns the spins taken, -1 when the wheel does not open or a spin does not end.
int playDialog(eng::HeadlessApp& app, eng::Scene* scene, const SpinRunHost& host, bool& dayOver) {
    // The reference keeps the dialog alive after it leaves the scene, since getParent() is still
    // read then.
    eng::RefPtr<SpinDialog> dialog = SpinDialog::create();
    if (!dialog) return -1;
    dialog->show(scene, 1);
    app.step(SETTLE_FRAMES);
    int spins = 0;
    while (dialog->getParent()) {
        // Tested before canSpin() so that a pending bonus is collected even when no further spin
        // can be paid for. `dayOver` stays false, so run() opens the wheel again.
        if (dialog->isBonusPending()) {
            tap(app, DialogKit::find(dialog->getRoot(), "btn_giftget"));
            app.step(SETTLE_FRAMES);
            break;
        }
        if (!canSpin(host)) {
            // The only place that ends the day; a dialog that closes by itself leads to another
            // opening.
            dayOver = true;
            tap(app, DialogKit::find(dialog->getRoot(), "btn_close"));
            app.step(SETTLE_FRAMES);
            break;
        }
        tap(app, DialogKit::find(dialog->getRoot(), "btn_spin"));
        if (!app.stepUntil([&dialog] { return dialog->isCollectPending(); }, TURN_FRAME_CAP)) return -1;
        tap(app, DialogKit::find(dialog->getRoot(), "btn_get"));
        app.step(THEN_FRAMES);
        ++spins;
        // The dialog may have closed during the short wait after the prize; tapping on would then
        // aim at a wheel no longer in the scene.
        if (!dialog->getParent()) break;
        app.step(SETTLE_FRAMES);
    }
    // Reached from each break as well, so the next opening starts only after the old dialog has
    // had time to leave.
    app.step(SETTLE_FRAMES);
    return spins;
}

// The fake clock is cleared last, so the steps before it still run on simulated time.
void tearDown() {
    VumoBridge::setHost(nullptr);
    BridgeRegistry::clear();
    GameData::destroyInstance();
    SoundManager::destroyInstance();
    eng::SettingsStore::destroyInstance();
    GameClock::clearFake();
}

}  // namespace

// On failure `result` still holds the finished days and the player's current holdings, but not the
// spins of the opening that failed.
bool SpinRun::run(const Config& config, Result& result, std::string& error) {
    result = Result();
    // Seeded once for the whole run, so later days depend on the random numbers drawn by earlier
    // ones.
    std::srand(config.seed);
    eng::FileUtils::getInstance()->setWritablePath(config.dataDir);
    GameClock::setTimeZone("UTC");
    auto owned = std::make_unique<SpinRunHost>();
    // Ownership moves to VumoBridge on the next line; this plain pointer is for refilling videos
    // and must not be used after tearDown().
    SpinRunHost* host = owned.get();
    VumoBridge::setHost(std::move(owned));
    bool ok = true;
    {
        // The inner scope destroys the app before tearDown() removes the singletons.
        eng::HeadlessApp app;
        app.director().setRenderer(nullptr);
        for (int day = 0; day < config.days && ok; ++day) {
            // The clock must move before the data reloads and the daily reset runs, or both would
            // see the previous day.
            GameClock::setFake(FIRST_DAY + day * GameClock::SECONDS_PER_DAY);
            GameData::destroyInstance();  // a start of the game: the player data loads again
            DailyReset::refresh();
            host->videosLeft = VIDEOS_PER_DAY;
            eng::Scene* scene = eng::Scene::create();
            app.runScene(scene);
            bool dayOver = false;
            // Reaching the opening cap is not an error: the day ends there and is counted.
            for (int opening = 0; opening < DIALOG_CAP_PER_DAY && !dayOver; ++opening) {
                const int spins = playDialog(app, scene, *host, dayOver);
                if (spins < 0) {
                    error = "the wheel of day " + std::to_string(day + 1) + " did not open or did not stop";
                    ok = false;
                    break;
                }
                result.spins += spins;
            }
            if (ok) ++result.days;
        }
        GameData* data = GameData::getInstance();
        result.coins = data->getCoin();
        result.jewels = data->getJewel();
        result.lives = data->getEnergy();
        // `boosters` has three slots, so BOOSTER_TYPE_COUNT must not exceed 3.
        for (int i = 0; i < BOOSTER_TYPE_COUNT; ++i) result.boosters[i] = data->getBoosterCount(static_cast<BoosterType>(i));
        SoundManager::getInstance()->setMusicStop();
    }
    tearDown();
    return ok;
}

std::string SpinRun::format(const Result& result) {
    // With 32-bit ints the longest line is 51 characters of labels and commas plus 8 numbers of
    // 11, 139 in all, so 160 bytes hold it.
    char line[160];
    std::snprintf(line, sizeof line, "spin days=%d spins=%d coins=%d jewels=%d lives=%d boosters=%d,%d,%d", result.days,
                  result.spins, result.coins, result.jewels, result.lives, result.boosters[0], result.boosters[1],
                  result.boosters[2]);
    return line;
}
