#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "data/GameData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/storage/SettingsStore.h"
#include "scenes/PendingGrants.h"
#include "sim/Campaign.h"
#include "sim/GameDriver.h"
#include "ui/Popup.h"
#include "support/TestEnvironment.h"

// A run of the game killed with SIGKILL at chosen moments of a campaign: right after a level's
// win is stored, right after a purchase's result is taken, inside the purchase's hand-over. The
// next start of the game must show every win that was stored, and the jewels of the purchase
// exactly once.
namespace {

namespace fs = std::filesystem;

// Pack 1 of the jewel shop: 10 jewels.
constexpr int kPackJewels = 10;
constexpr int kLevels = 2;

struct KillPoint {
    const char* name;
    const char* key;  // the committed set after which the run dies; "" never
    int occurrence;   // which set of that key (1: the first)
    bool inPurchase;  // counted from the tap on the pack's button on
};

// Set when the pack's button is tapped.
bool gBuying = false;

// From the last win's dialog to the map with nothing open on it, through the dialogs that
// greet the player there.
bool toTheMap(GameDriver& driver) {
    for (int tries = 0; tries < 40; ++tries) {
        driver.step(60);
        if (driver.currentScene() == "LevelMap" && driver.topDialogClass().empty()) return true;
        for (const char* button : {"btn_continue", "btn_close", "btn_get", "btn_ok"}) {
            eng::Node* top = driver.topDialog();
            if (top && driver.findButtonIn(top, button)) {
                driver.tapButton(button);
                break;
            }
        }
    }
    return false;
}

// The run of the child: two levels by the campaign bot, then pack 1 bought in the jewel shop
// opened from the map, its flights left to land. Before the purchase the jewels it holds go to
// "before.txt". Dies by SIGKILL at the kill point, or after everything.
[[noreturn]] void playAndDie(const std::string& dataDir, const KillPoint& kill) {
    int seen = 0;
    eng::SettingsStore::setWriteObserver([&seen, kill](const std::string& key) {
        if ((gBuying || !kill.inPurchase) && key == kill.key && ++seen == kill.occurrence) raise(SIGKILL);
    });
    eng::AudioEngine::setBackend(std::make_unique<eng::SilentAudioBackend>());
    eng::HeadlessApp app;
    app.director().setRenderer(nullptr);
    GameDriver driver(app.director());
    GameDriver::Config config;
    config.dataDir = dataDir;
    std::string error;
    if (!driver.launch(config, error)) _exit(2);
    Campaign::Config campaign;
    campaign.levels = kLevels;
    if (!Campaign(driver, campaign, nullptr, nullptr).run().done) _exit(3);

    std::ofstream(dataDir + "before.txt") << GameData::getInstance()->getJewel();
    if (!toTheMap(driver)) _exit(7);
    if (!driver.tapButton("jewel_bar/btn_plus")) _exit(4);
    driver.step(60);
    gBuying = true;
    if (!driver.tapButton("pack1/btn_buy")) _exit(5);
    driver.step(600);
    raise(SIGKILL);
    _exit(6);
}

struct Restarted {
    int topLevel = 0;
    int stars[kLevels + 1] = {};
    int jewels = 0;
    int pendingJewels = 0;
};

class CampaignKillTest : public ::testing::Test {
protected:
    void TearDown() override {
        driver.reset();
        app.reset();
        eng::AudioEngine::setBackend(nullptr);
    }

    // Forks the runs at once, each into its own folder; true when every one died by SIGKILL.
    bool killRuns(const std::vector<KillPoint>& points) {
        std::vector<pid_t> children;
        for (size_t i = 0; i < points.size(); ++i) {
            const std::string dir = folder(i);
            fs::create_directories(dir);
            const pid_t child = fork();
            if (child == 0) playAndDie(dir, points[i]);
            children.push_back(child);
        }
        bool allKilled = true;
        for (size_t i = 0; i < children.size(); ++i) {
            int status = 0;
            waitpid(children[i], &status, 0);
            const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            EXPECT_TRUE(killed) << points[i].name << ": exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            allKilled = allKilled && killed;
        }
        return allKilled;
    }

    // The next start of the game on that folder, to the first screen, as the player would.
    Restarted restart(size_t run) {
        driver.reset();
        app.reset();
        eng::AudioEngine::setBackend(std::make_unique<eng::SilentAudioBackend>());
        app = std::make_unique<eng::HeadlessApp>();
        app->director().setRenderer(nullptr);
        driver = std::make_unique<GameDriver>(app->director());
        GameDriver::Config config;
        config.dataDir = folder(run);
        std::string error;
        EXPECT_TRUE(driver->launch(config, error)) << error;
        driver->step(300);
        Restarted seen;
        GameData* data = GameData::getInstance();
        seen.topLevel = data->getTopLevel();
        for (int level = 1; level <= kLevels; ++level) seen.stars[level] = data->getLevelStar(level);
        seen.jewels = data->getJewel();
        seen.pendingJewels = PendingGrants::storedAmount(PendingGrants::JEWELS);
        return seen;
    }

    int jewelsBefore(size_t run) {
        std::ifstream in(folder(run) + "before.txt");
        int jewels = -1;
        in >> jewels;
        return jewels;
    }

    std::string folder(size_t run) const { return env.writablePath() + "run" + std::to_string(run) + "/"; }

    TestEnvironment env;
    std::unique_ptr<eng::HeadlessApp> app;
    std::unique_ptr<GameDriver> driver;
};

TEST_F(CampaignKillTest, SigkillNeverLosesAStoredWinNorPaysAPurchaseTwice) {
    const std::vector<KillPoint> points = {
        {"the whole run", "", 0, false},
        {"right after level 1's win is stored", "star1", 1, false},
        {"right after level 2's win is stored", "star2", 1, false},
        {"right after the purchase's result is taken", "pendingjewels", 1, true},
        {"inside the purchase's hand-over", "pendingjewels", 2, true},
        {"right after the jewels are paid", "jewel", 1, true},
    };
    ASSERT_TRUE(killRuns(points));

    const Restarted whole = restart(0);
    ASSERT_EQ(whole.topLevel, kLevels + 1);
    ASSERT_GT(whole.stars[1], 0);
    ASSERT_GT(whole.stars[2], 0);
    const int before = jewelsBefore(0);
    ASSERT_GE(before, 0);
    EXPECT_EQ(whole.jewels, before + kPackJewels);

    for (size_t run = 1; run < points.size(); ++run) {
        SCOPED_TRACE(points[run].name);
        const Restarted seen = restart(run);
        const bool bought = run >= 3;
        const int wins = bought ? kLevels : static_cast<int>(run);
        EXPECT_GE(seen.topLevel, wins + 1);
        for (int level = 1; level <= wins; ++level) EXPECT_EQ(seen.stars[level], whole.stars[level]) << level;
        if (!bought) continue;
        EXPECT_EQ(jewelsBefore(run), before);
        EXPECT_EQ(seen.jewels, before + kPackJewels) << "paid exactly once";
        EXPECT_EQ(seen.pendingJewels, 0);
    }
}

}  // namespace
