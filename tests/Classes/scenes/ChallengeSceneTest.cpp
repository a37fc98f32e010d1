/*
 * Drives the challenge screen as a player would: stored run data goes in, buttons are tapped,
 * frames are stepped, and the result is read from nodes, GameData and LevelManager. A run is a
 * type and an index in GameData plus the level numbers drawn in LevelManager; the index equals the
 * number of levels won, and one past the last level is the bonus. Tests store the run first, then
 * call enter(), because the scene reads it while opening. Fades, walks and dialogs take frames,
 * while rests follow the fake clock, so the two are advanced separately.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include "Classes/data/GameDataFixture.h"
#include "bubbles/SpawnManager.h"
#include "cache/SoundManager.h"
#include "core/BoosterType.h"
#include "engine/layout/NodeSearch.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "gameplay/LevelStartDialog.h"
#include "level/LevelManager.h"
#include "platform/BridgeRegistry.h"
#include "platform/VumoBridge.h"
#include "scenes/ChallengeScene.h"
#include "scenes/JewelShopDialog.h"
#include "support/GameSingletonReset.h"
#include "support/LogCapture.h"
#include "support/RecordingHost.h"
#include "ui/DialogKit.h"

namespace {

// At 60 frames a second, 90 frames are 1.5 s: enough for the 1 s fade with half a second to spare.
constexpr int kOpenFrames = 90;   // the overlay fades off (1 s) and the indicator is placed
// The walk needs 66 frames at 60 a second; 90 leaves a margin of 24.
constexpr int kWalkFrames = 90;   // the indicator's 1.1 s walk
constexpr int kDialogFrames = 40; // a dialog drops in

// Builds a level index as 32-bit integers, lowest byte first: the count, then the numbers 1 to
// count. For example, int32s(2) gives 12 bytes: 02 00 00 00, 01 00 00 00, 02 00 00 00.
std::string int32s(int count) {
    std::string bytes;
    auto put = [&bytes](int32_t value) {
        // The cast to unsigned makes the shift well defined for negative values too.
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF));
    };
    put(count);
    for (int i = 1; i <= count; ++i) put(i);
    return bytes;
}

// The same text serves each level file a test needs. It holds no level number, so the numbers
// checked in the tests come from which file was asked for.
const char* kLevelText =
    "{\"mode\": 1, \"move_count\": 20, \"target_count\": 1, \"map\": \"0_0_11/1_0_11\", \"overlap\": \"\","
    " \"cannon_bubbles\": \"1_34/2_33/3_33\", \"random_bubbles\": \"1_34/2_33/3_33\","
    " \"star_scores\": [1000, 3000, 5000], \"star_rewards\": [10, 20, 30]}";

class ChallengeSceneTest : public GameDataFixture {
protected:
    void SetUp() override {
        GameDataFixture::SetUp();
        auto recording = std::make_unique<RecordingHost>();
        host = recording.get();
        VumoBridge::setHost(std::move(recording));
        // The index must exist before load() reads it. With 1000 levels listed, the drawing range
        // of 300 to 998 lies within it.
        env->writeDataFile("levels/index.txt", int32s(1000));
        LevelManager::getInstance()->load();
        app = std::make_unique<eng::HeadlessApp>();
        map = eng::Scene::create();  // stands for the world map the challenge is pushed on
        app->runScene(map);
    }

    void TearDown() override {
        // Pooled bubbles and cached sprite frames are released while the app and its Director
        // still exist; the singletons are reset only after the app has gone.
        SpawnManager::destroyInstance();
        eng::SpriteFrameCache::destroyInstance();
        app.reset();
        VumoBridge::setHost(nullptr);
        BridgeRegistry::clear();
        GameSingletonReset::resetAll();
        GameDataFixture::TearDown();
    }

    // Pushes the challenge on the map, as the map's challenge button does, and gives every
    // drawn level a level file.
    ChallengeScene* enter() {
        app->director().pushScene(ChallengeScene::createScene());
        // One frame opens the scene and draws the run. The drawn numbers are not known earlier, so
        // the level files can be written only after it, and must be there before a test presses
        // play.
        app->step(1);
        writeRunLevels();
        app->step(kOpenFrames);
        return ChallengeScene::_instance;
    }

    void writeRunLevels() {
        for (int32_t number : LevelManager::getInstance()->challengeLevels) {
            // Slots without a drawn level hold no positive number and get no file.
            if (number > 0) env->writeDataFile("levels/level" + std::to_string(number) + ".txt", kLevelText);
        }
    }

    ChallengeScene* challenge() { return ChallengeScene::_instance; }
    eng::Node* node(const std::string& path) { return DialogKit::find(challenge()->getRoot(), path); }
    std::string text(const std::string& path) { return dynamic_cast<eng::ui::Text*>(node(path))->getString(); }
    bool shown(const std::string& path) { return node(path)->isVisible(); }
    bool enabled(const std::string& path) { return dynamic_cast<eng::ui::Widget*>(node(path))->isEnabled(); }

    // A failed assertion in here leaves only this helper, not the calling test. Each tap also runs
    // 10 frames, which counts in tests that watch an animation.
    void tap(const std::string& path) {
        eng::Node* target = node(path);
        ASSERT_NE(target, nullptr) << path;
        app->tap(target->convertToWorldSpaceAR(eng::Vec2(0, 0)));
        app->step(10);  // the press feedback
    }

    std::vector<std::string> markerNames() {
        std::vector<std::string> names;
        // A missing marker shows up as a question mark, so the name comparison fails readably
        // instead of crashing.
        for (eng::Node* marker : challenge()->getMarkers()) names.push_back(marker ? marker->getName() : "?");
        return names;
    }

    // The position is relative to the parent, so it is converted through the parent; nodes under
    // different parents can then be compared.
    eng::Vec2 worldOf(eng::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }
    // The marker the indicator stands on, -1 for none.
    int indicatorAt() {
        // Compares world positions with a tolerance of half a unit. The result is an index into
        // the markers, not a node name: in a three-level run, 0 to 2 are levels "1", "3" and "5",
        // and 3 is the bonus.
        const auto& markers = challenge()->getMarkers();
        const eng::Vec2 at = worldOf(challenge()->getIndicator());
        for (int i = 0; i < markers.count; ++i) {
            if (worldOf(markers[i]).distance(at) < 0.5f) return i;
        }
        return -1;
    }

    // Plays the open start dialog's level and comes back having won (or lost) it, as the level
    // flow does.
    void playAndReturn(bool won) {
        // Needs an open start dialog. The assertions end only this helper, so the caller goes on
        // after a failure.
        ASSERT_NE(LevelStartDialog::_instance, nullptr);
        eng::Node* play = eng::seekNodeByName(LevelStartDialog::_instance, "btn_play");
        ASSERT_NE(play, nullptr);
        app->tap(play->convertToWorldSpaceAR(eng::Vec2(0, 0)));
        app->step(150);  // the dialog leaves, the overlay closes (1.5 s), the level scene is pushed
        // Confirms that the level scene covers the challenge; otherwise the pop below would remove
        // the challenge itself.
        ASSERT_NE(app->director().getRunningScene(), challenge()->getParent());
        // The result is stored before the refresh, because the refresh compares the stored index
        // with where the indicator stands and starts the walk.
        if (won) data()->onChallengeLevelPass(data()->getChallengeLevelIndex());
        if (!won) data()->resetChallenge();
        app->director().popScene();
        challenge()->refresh();
        app->step(1);
        SpawnManager::destroyInstance();
    }

    // Writes the run straight into the settings and restarts, so that the game data is read afresh
    // from them. Type 0 is a run of three levels, type 1 of five; index counts from 0. Call it
    // before enter().
    void storeRun(int type, int index) {
        settings()->setIntegerForKey("challengeleveltype", type);
        settings()->setIntegerForKey("currentchallengelevelindex", index);
        restart();
    }

    RecordingHost* host = nullptr;
    std::unique_ptr<eng::HeadlessApp> app;
    eng::Scene* map = nullptr;
};

TEST_F(ChallengeSceneTest, AFreshPlayerSeesThreeLevelsAtOneThreeAndFive) {
    enter();
    ASSERT_NE(challenge(), nullptr);
    // A three-level run uses every other node, so node names and labels differ: node "3" carries
    // label "2" and node "5" label "3".
    EXPECT_EQ(markerNames(), (std::vector<std::string>{"1", "3", "5", "bonus"}));
    EXPECT_FALSE(shown("levels/2"));
    EXPECT_FALSE(shown("levels/4"));
    EXPECT_EQ(text("levels/1/label"), "1");
    EXPECT_EQ(text("levels/3/label"), "2");
    EXPECT_EQ(text("levels/5/label"), "3");
    EXPECT_TRUE(shown("part1"));
    EXPECT_TRUE(shown("indicator"));
    EXPECT_FALSE(shown("part2"));
    EXPECT_EQ(indicatorAt(), 0);
    EXPECT_EQ(text("jewel_bar/label"), std::to_string(data()->getJewel()));
    std::set<int> levels;
    for (int i = 0; i < 3; ++i) {
        const int number = LevelManager::getInstance()->challengeLevels[i];
        EXPECT_GE(number, 300);
        EXPECT_LE(number, 998);
        levels.insert(number);
    }
    // A set drops duplicates, so a size of 3 proves that the drawn levels differ.
    EXPECT_EQ(levels.size(), 3u);
}

TEST_F(ChallengeSceneTest, AFiveLevelRunUsesEveryLevelNode) {
    storeRun(1, 0);
    enter();
    EXPECT_EQ(markerNames(), (std::vector<std::string>{"1", "2", "3", "4", "5", "bonus"}));
    EXPECT_EQ(text("levels/4/label"), "4");
}

TEST_F(ChallengeSceneTest, PlayOpensTheStartDialogOfTheNextLevelAsAChallengeLevel) {
    // Index 1 means one level is won and the second is next, which is why the title reads 2.
    storeRun(0, 1);
    enter();
    tap("part1/btn_challenge");
    app->step(kDialogFrames);
    ASSERT_NE(LevelStartDialog::_instance, nullptr);
    Level* level = LevelManager::getInstance()->getCurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->levelNumber, LevelManager::getInstance()->challengeLevels[1]);
    // The same level files serve the map, so this flag is what marks the level as part of a
    // challenge.
    EXPECT_TRUE(level->isChallenge);
    EXPECT_EQ(LevelStartDialog::_instance->getParent(), challenge());
    EXPECT_EQ(LevelStartDialog::_instance->getLocalZOrder(), 1);
    auto* title = dynamic_cast<eng::ui::Text*>(eng::seekNodeByName(LevelStartDialog::_instance, "lbl_title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "   Challenge 2");
}

TEST_F(ChallengeSceneTest, WinningTheSecondLevelWalksOnAndOpensTheThird) {
    storeRun(0, 1);
    enter();
    // Remembered before the level is played, to show that winning does not draw new numbers.
    const int third = LevelManager::getInstance()->challengeLevels[2];
    tap("part1/btn_challenge");
    app->step(kDialogFrames);
    playAndReturn(true);
    EXPECT_EQ(data()->getChallengeLevelIndex(), 2);
    // The fade takes about 60 frames and the walk 66 more, so at 70 frames the indicator is on its
    // way and the dialog must not be open yet.
    app->step(70);  // the overlay has faded (1 s): the walk is on
    EXPECT_TRUE(challenge()->isMoving());
    EXPECT_EQ(LevelStartDialog::_instance, nullptr);
    app->step(kWalkFrames);
    EXPECT_FALSE(challenge()->isMoving());
    EXPECT_EQ(indicatorAt(), 2);
    ASSERT_NE(LevelStartDialog::_instance, nullptr);
    EXPECT_EQ(LevelManager::getInstance()->getCurrentLevel()->levelNumber, third);
}

TEST_F(ChallengeSceneTest, LosingALevelStartsTheRunAgainWithoutAWalk) {
    storeRun(0, 2);
    enter();
    tap("part1/btn_challenge");
    app->step(kDialogFrames);
    playAndReturn(false);
    // Runs long enough for a fade and a full walk, so a walk or dialog started by mistake would
    // show.
    app->step(kOpenFrames + kWalkFrames);
    EXPECT_EQ(data()->getChallengeLevelIndex(), 0);
    EXPECT_EQ(indicatorAt(), 0);
    EXPECT_EQ(LevelStartDialog::_instance, nullptr);
}

TEST_F(ChallengeSceneTest, WinningTheLastLevelShowsTheGiftsAndCollectingExtendsUnlimitedLives) {
    storeRun(0, 2);
    const GameClock::Seconds now = GameClock::now();
    // The end of the unlimited time is set first and the unlimited state after it, giving a known
    // end to extend.
    data()->setLastEnergyTime(now + 600);  // unlimited lives with 10 minutes left
    data()->plusEnergy(GameData::UNLIMITED_ENERGY);
    const int coins = data()->getCoin();
    enter();
    tap("part1/btn_challenge");
    app->step(kDialogFrames);
    playAndReturn(true);
    // The 40 extra frames let the gifts appear after the indicator has reached the bonus.
    app->step(kOpenFrames + kWalkFrames + 40);
    EXPECT_EQ(indicatorAt(), 3);
    EXPECT_TRUE(shown("gift1"));
    EXPECT_TRUE(shown("btn_giftget"));
    // While the gifts wait to be collected, the play button is off, so a new level cannot start
    // before the reward is taken.
    EXPECT_FALSE(enabled("part1/btn_challenge"));
    EXPECT_EQ(text("gift1/lbl_gift"), "x 500");
    EXPECT_EQ(text("gift2/lbl_gift"), "x 30");
    EXPECT_EQ(text("gift3/lbl_gift"), "x 3");

    tap("btn_giftget");
    tap("btn_giftget");  // a second press pays nothing more
    EXPECT_EQ(data()->getCoin(), coins + 500);
    // The gift of 30 minutes is added to the 10 still left, so the end is 40 minutes from now.
    // Counting from now instead would give 30 and cost the player the rest.
    EXPECT_EQ(data()->getLastEnergyTime(), now + 40 * 60);
    EXPECT_TRUE(data()->isUnlimitedEnergy());
    EXPECT_EQ(data()->getBoosterCount(BoosterType::Missile), 3);
    // Collecting a three-level bonus switches to the five-level run and resets the index; the
    // button and markers below follow at once.
    EXPECT_EQ(data()->getChallengeLevelType(), 1);
    EXPECT_EQ(data()->getChallengeLevelIndex(), 0);
    EXPECT_LE(data()->getChallengeNextTime(), now);  // a five-level run is open at once
    EXPECT_TRUE(enabled("part1/btn_challenge"));
    EXPECT_EQ(markerNames(), (std::vector<std::string>{"1", "2", "3", "4", "5", "bonus"}));
    EXPECT_EQ(indicatorAt(), 0);
    app->step(10);
    EXPECT_FALSE(shown("gift1"));
}

TEST_F(ChallengeSceneTest, AfterAFiveLevelBonusTheChallengeRestsFourHoursAndFortySeconds) {
    // Index 5 is one past the last of five levels, which is numbered 4, so the run stands at the
    // bonus.
    storeRun(1, 5);
    const int coins = data()->getCoin();
    enter();
    tap("part1/btn_challenge");  // at the bonus: the gifts
    app->step(40);
    EXPECT_EQ(text("gift1/lbl_gift"), "x 1500");
    tap("btn_giftget");
    EXPECT_EQ(data()->getCoin(), coins + 1500);
    EXPECT_EQ(data()->getBoosterCount(BoosterType::RainbowBall), 3);
    EXPECT_EQ(data()->getBoosterCount(BoosterType::PickColor), 3);
    EXPECT_EQ(data()->getChallengeLevelType(), 0);
    // 14440 s is 4 × 3600 + 40, the 04:00:40 shown below.
    EXPECT_EQ(data()->getChallengeNextTime(), GameClock::now() + 14440);
    EXPECT_TRUE(challenge()->isWaiting());
    EXPECT_TRUE(shown("part2"));
    EXPECT_FALSE(shown("part1"));
    EXPECT_FALSE(shown("indicator"));
    EXPECT_EQ(text("part2/lbl_time"), "04:00:40");
    // Frames do not move the fake clock. The clock advances by 1 s, and the 60 frames only give
    // the label time to update.
    GameClock::advance(1);
    app->step(60);
    EXPECT_EQ(text("part2/lbl_time"), "04:00:39");

    // Pressing a level while resting plays nothing.
    challenge()->onSelectLevelIndex(0);
    app->step(kDialogFrames);
    EXPECT_EQ(LevelStartDialog::_instance, nullptr);

    // With the 1 s above this makes 14440 s in all, so the rest ends exactly now and the screen
    // must open by itself.
    GameClock::advance(14439);
    app->step(60);
    EXPECT_FALSE(challenge()->isWaiting());
    EXPECT_TRUE(shown("part1"));
    EXPECT_EQ(markerNames(), (std::vector<std::string>{"1", "3", "5", "bonus"}));
}

TEST_F(ChallengeSceneTest, OnceMoreWithoutFiftyJewelsOpensTheJewelShopAndChangesNothing) {
    settings()->setStringForKey("challengenexttime", GameData::formatTime(GameClock::now() + 3600));
    restart();
    // Adds the difference to the current amount, so the player has exactly 49, one short, whatever
    // the starting stock.
    data()->plusJewel(49 - data()->getJewel());
    enter();
    ASSERT_TRUE(challenge()->isWaiting());
    tap("part2/btn_oncemore");
    app->step(kDialogFrames);
    int shops = 0;
    // Each comparison adds 1 for a shop dialog and 0 for other children, so opening it twice would
    // give 2.
    for (eng::Node* child : challenge()->getChildren()) shops += dynamic_cast<JewelShopDialog*>(child) != nullptr;
    EXPECT_EQ(shops, 1);
    EXPECT_EQ(data()->getJewel(), 49);
    EXPECT_TRUE(challenge()->isWaiting());
    EXPECT_EQ(data()->getChallengeNextTime(), GameClock::now() + 3600);
}

TEST_F(ChallengeSceneTest, OnceMoreForFiftyJewelsStartsAThreeLevelRunAtOnce) {
    settings()->setStringForKey("challengenexttime", GameData::formatTime(GameClock::now() + 3600));
    restart();
    // Exactly the price: 50 must be enough and leave 0.
    data()->plusJewel(50 - data()->getJewel());
    enter();
    tap("part2/btn_oncemore");
    EXPECT_EQ(data()->getJewel(), 0);
    EXPECT_EQ(text("jewel_bar/label"), "0");
    EXPECT_FALSE(challenge()->isWaiting());
    EXPECT_EQ(data()->getChallengeLevelType(), 0);
    EXPECT_EQ(data()->getChallengeLevelIndex(), 0);
    EXPECT_TRUE(shown("part1"));
    EXPECT_EQ(indicatorAt(), 0);
}

TEST_F(ChallengeSceneTest, PressingALevelWhileTheIndicatorMovesDoesNothing) {
    storeRun(0, 1);
    enter();
    challenge()->moveHeaderTo(1, false);
    // Timing of this test: 20 frames here and 10 for each of the two taps make 40, still short of
    // the walk's 66, so the presses all fall within the walk. A longer tap would break that.
    app->step(20);
    ASSERT_TRUE(challenge()->isMoving());
    challenge()->onSelectLevelIndex(1);
    tap("part1/btn_challenge");
    tap("levels/3/button");
    ASSERT_TRUE(challenge()->isMoving());
    EXPECT_EQ(LevelStartDialog::_instance, nullptr);
    app->step(kWalkFrames);
    // The walk's own end opens the level, once.
    EXPECT_NE(LevelStartDialog::_instance, nullptr);
    int dialogs = 0;
    for (eng::Node* child : challenge()->getChildren()) dialogs += dynamic_cast<LevelStartDialog*>(child) != nullptr;
    EXPECT_EQ(dialogs, 1);
}

TEST_F(ChallengeSceneTest, OnlyTheNextLevelsMarkerPlays) {
    storeRun(0, 1);
    enter();
    // Index 1 makes the second level next, and in a three-level run that is node "3"; node "1" is
    // behind the player.
    tap("levels/1/button");  // already won
    app->step(kDialogFrames);
    EXPECT_EQ(LevelStartDialog::_instance, nullptr);
    tap("levels/3/button");
    app->step(kDialogFrames);
    EXPECT_NE(LevelStartDialog::_instance, nullptr);
}

TEST_F(ChallengeSceneTest, BackMakesTheTopLevelCurrentAndReturnsToTheMap) {
    // Going back loads the top level, and enter() writes files only for drawn levels, which start
    // at 300.
    env->writeDataFile("levels/level1.txt", kLevelText);
    enter();
    tap("btn_back");
    // The second press comes while the screen is leaving and must not pop the map as well.
    tap("btn_back");
    app->step(120);
    EXPECT_EQ(app->director().getRunningScene(), map);
    ASSERT_NE(LevelManager::getInstance()->getCurrentLevel(), nullptr);
    EXPECT_EQ(LevelManager::getInstance()->getCurrentLevel()->levelNumber, data()->getTopLevel());
}

TEST_F(ChallengeSceneTest, DamagedStoredRunStartsAFreshOneWithOneLogLine) {
    struct Case {
        int type, index;
        int expectedType, expectedIndex;
        int logLines;
    };
    // The bonus index is the upper limit: 3 for type 0 and 5 for type 1. So 0/4 is one too far,
    // while 1/5 is still valid. A damaged run falls back to 0/0 even when its type was the
    // five-level one.
    const Case cases[] = {
        {0, 2, 0, 2, 0},
        {1, 5, 1, 5, 0},   // at the bonus
        {0, 4, 0, 0, 1},   // past the bonus of a three-level run
        {1, -1, 0, 0, 1},
        {3, 0, 0, 0, 1},   // no such run type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.index);
        storeRun(c.type, c.index);
        // The capture starts after the run is stored, so it counts only what creating the scene
        // logs.
        LogCapture logs;
        // The scene is created but never pushed: the repair happens during creation.
        eng::Scene* scene = ChallengeScene::createScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(data()->getChallengeLevelType(), c.expectedType);
        EXPECT_EQ(data()->getChallengeLevelIndex(), c.expectedIndex);
        EXPECT_EQ(logs.count("ChallengeScene"), c.logLines);
    }
}

TEST_F(ChallengeSceneTest, DamagedDrawnLevelsMakeAFreshRunWithOneLogLine) {
    storeRun(0, 1);
    enter();
    // One fault in each row: 42 is below 300, 500 appears twice, and 999 is above 998.
    const int32_t damaged[][3] = {{42, 500, 600}, {500, 500, 600}, {500, 600, 999}};
    for (const auto& levels : damaged) {
        SCOPED_TRACE(levels[0]);
        // The numbers are damaged after the screen has opened, so it is the press of the play
        // button that must notice them.
        std::copy(levels, levels + 3, LevelManager::getInstance()->challengeLevels);
        // The previous pass ended with index 0, so it is set to 1 again to make the reset visible
        // each time.
        data()->setChallengeLevelIndex(1);
        LogCapture logs;
        tap("part1/btn_challenge");
        app->step(kDialogFrames);
        EXPECT_EQ(logs.count("ChallengeScene"), 1);
        // The press that finds the damage only draws a new run; the player has to press again to
        // play.
        EXPECT_EQ(LevelStartDialog::_instance, nullptr);
        EXPECT_EQ(data()->getChallengeLevelIndex(), 0);
        std::set<int> drawn;
        for (int i = 0; i < 3; ++i) {
            const int number = LevelManager::getInstance()->challengeLevels[i];
            EXPECT_TRUE(number >= 300 && number <= 998) << number;
            drawn.insert(number);
        }
        EXPECT_EQ(drawn.size(), 3u);
        EXPECT_EQ(indicatorAt(), 0);
    }
}

TEST_F(ChallengeSceneTest, ARestLongerThanARestCanBeIsCutToOne) {
    // Two days are 172800 s, far more than the 14440 s of a full rest, so the stored time is cut
    // to now + 14440.
    settings()->setStringForKey("challengenexttime", GameData::formatTime(GameClock::now() + 2 * 86400));
    restart();
    LogCapture logs;
    enter();
    EXPECT_TRUE(challenge()->isWaiting());
    EXPECT_EQ(text("part2/lbl_time"), "04:00:40");
    EXPECT_EQ(data()->getChallengeNextTime(), GameClock::now() + 14440);
    EXPECT_EQ(logs.count("more than a rest lasts"), 1);
}

TEST_F(ChallengeSceneTest, ALayoutMissingItsNodesStillOpens) {
    // This layout has a root and nothing else, so each lookup of a child node comes back empty.
    env->writeDataFile("new/Scene/ChallengeScene.csb", "{\"type\": \"Node\", \"name\": \"root\"}");
    LogCapture logs;
    enter();
    ASSERT_NE(challenge(), nullptr);
    EXPECT_EQ(logs.count("new/Scene/ChallengeScene.csb: no node part1/btn_challenge"), 1);
    // Called directly, because the layout has no button to tap.
    challenge()->onChallenge();
    app->step(kDialogFrames);
    EXPECT_NE(LevelStartDialog::_instance, nullptr);
}

TEST_F(ChallengeSceneTest, TheBoosterListenersAreEmptiedOnEveryRefresh) {
    int calls = 0;
    // The listeners are set before the screen opens, and opening it refreshes it. If one survived,
    // the booster change below would raise calls above 0.
    for (int i = 0; i < 3; ++i) data()->setBoosterListener(static_cast<BoosterType>(i), [&calls] { ++calls; });
    enter();
    data()->setBoosterEnabled(BoosterType::Missile);
    data()->plusBoosterCount(BoosterType::Missile, 1, true);
    EXPECT_EQ(calls, 0);
}

}  // namespace
