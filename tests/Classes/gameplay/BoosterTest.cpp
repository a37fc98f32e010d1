// The three boosters of the bottom bar on the real level scene: each used, refused (no stock,
// wrong moment, another booster under way) and bought; the armed rocket taken back or given
// back when the level is left; the locked buttons; the brush's colour choice; the lesson of
// each booster's first level.
#include <gtest/gtest.h>
#include <array>
#include <fstream>
#include <sstream>
#include <functional>
#include <set>
#include <string>
#include "GamePlayFixture.h"
#include "bubbles/BubbleSprite.h"
#include "core/GameState.h"
#include "data/AchievementManager.h"
#include "data/AchievementTask.h"
#include "data/GameData.h"
#include "data/Localization.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/events/KeyCode.h"
#include "engine/layout/NodeSearch.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/ui/Text.h"
#include "gameplay/BoosterPickColorDialog.h"
#include "gameplay/GamePlayLayer.h"
#include "gameplay/TeachDlg.h"
#include "gameplay/TutorialHand.h"
#include "level/Level.h"
#include "scenes/LevelSelectScene.h"
#include "scenes/PurchaseColorPickerDialog.h"
#include "scenes/PurchaseMagicCandyDialog.h"
#include "scenes/PurchaseRocketDialog.h"
#include "scenes/SettingsDialog.h"
#include "support/LogCapture.h"

namespace {
// Red, green and yellow on the board; the cannon draws red only with "1_100".
const char* const SMALL_MAP = "0_0_11/1_0_12/2_0_13/8_0_11/9_0_12/10_0_13";
// The tests that fire share this one target, so what differs between their shots is what the
// cannon holds and not the direction.
const eng::Vec2 AIM(360.0f, 900.0f);
// Far above the single use a test makes, so no quest completes on the way and its progress can be
// compared as a plain count of uses.
constexpr int QUEST_TARGET = 500;
}  // namespace

// Plays the boosters through touches on a running level and reads the outcome from the layer, the
// player data and the quests. The numbers 0, 1 and 2 stand for rocket, rainbow ball and brush,
// both as button index and as BoosterType value. In preparedBooster, 3 means that no booster is
// under way, while teachBooster uses -1 when no lesson is running.
class BoosterTest : public GamePlayFixture {
protected:
    // Press and release each get a frame of their own, and the second step lets the release be
    // handled before the caller checks its effect.
    void tap(const eng::Vec2& at) {
        app->touchDown(at);
        app->step();
        app->touchUp(at);
        app->step();
    }
    // Null when the layout has no such button, so press() may be used just for buttons that exist.
    // The test with the damaged bottom bar calls onPressed() on the booster directly for this
    // reason.
    eng::Node* button(int booster) const { return layer->boosterButtons[booster].getButton(); }
    void press(int booster) { tap(button(booster)->convertToWorldSpaceAR(eng::Vec2::ZERO)); }
    // The sound files played since `mark` (a lastId() taken before), with their volumes.
    static int soundMark() { return silent() ? silent()->lastId() : -1; }
    // Voice ids grow, so whatever is above the mark was played after it. Each entry is the file
    // name, "@" and the volume in tenths; adding 0.5 before the cast rounds to nearest, so a
    // volume of 0.3 gives "@3" even if the float product lands just below 3, and full volume gives
    // "@10".
    static std::vector<std::string> soundsSince(int mark) {
        std::vector<std::string> played;
        if (!silent()) return played;
        for (const auto& [id, voice] : silent()->voices()) {
            if (id > mark) played.push_back(voice.file + "@" + std::to_string(static_cast<int>(voice.volume * 10.0f + 0.5f)));
        }
        return played;
    }
    // The cast gives null under another audio backend. soundMark() then returns -1 and
    // soundsSince() an empty list, so a test that expects sounds fails on the comparison and does
    // not crash.
    static eng::SilentAudioBackend* silent() {
        return dynamic_cast<eng::SilentAudioBackend*>(eng::AudioEngine::getBackend());
    }
    // A child that is absent counts as hidden, so a false result alone does not show that the node
    // exists.
    bool childShown(int booster, const char* name) const {
        eng::Node* child = button(booster)->getChildByName(name);
        return child && child->isVisible();
    }
    int stock(int booster) const { return GameData::getInstance()->getBoosterCount(static_cast<BoosterType>(booster)); }
    // An unlock also brings a stock of 3, which is where the counts of 2 after one use in these
    // tests come from. A booster that is still locked has a stock of 0.
    void unlockAll() {
        for (int i = 0; i < 3; ++i) GameData::getInstance()->setBoosterEnabled(static_cast<BoosterType>(i));
    }
    // The quests become "use the missile", "use the bomb" and "use the pick color", far from done.
    void setBoosterQuests() {
        AchievementManager* quests = AchievementManager::getInstance();
        // The reset comes first because it fills the three slots; the loop then overwrites the
        // tasks found there.
        quests->resetAllTasks(0.6f);
        for (int slot = 0; slot < 3; ++slot) {
            AchievementTask* task = quests->getTask(slot);
            ASSERT_NE(task, nullptr);
            // Ids 7, 8 and 9 land in slots 0, 1 and 2, so the progress in slot n belongs to
            // booster n and questProgress() can be read in button order.
            task->id = 7 + slot;
            task->target = QUEST_TARGET;
            task->progress = 0;
        }
        quests->save();
    }
    // A slot without a task stays at -1, which cannot be mistaken for the 0 of a quest that has
    // not moved.
    std::array<int, 3> questProgress() {
        std::array<int, 3> progress = {-1, -1, -1};
        for (int slot = 0; slot < 3; ++slot) {
            if (const AchievementTask* task = AchievementManager::getInstance()->getTask(slot)) {
                progress[slot] = task->progress;
            }
        }
        return progress;
    }
    // Both conditions count: the rocket node must exist and the cannon must be ready again before
    // a test goes on to fire it or take it back. The result is false if that has not happened
    // within 120 steps.
    bool waitForRocket() {
        return app->stepUntil([this] { return layer->missileNode != nullptr && layer->cannonReady; }, 120);
    }
    // Opens a booster's first level with the player's top level at it, and closes its lesson.
    void openLessonLevel(int number) {
        GameData* data = GameData::getInstance();
        // Passes every level below the wanted one, so for level 15 it reports 1 to 14. This has to
        // be done before the level is opened, since the lesson depends on the player's progress.
        for (int passed = 1; passed < number; ++passed) data->onLevelPass(passed, 100, 1);
        data->plusEnergy(5);
        // A failed ASSERT leaves this helper but not the test that called it, which is why the
        // callers go on to assert teachBooster themselves.
        ASSERT_TRUE(openLevel(levelJson(SMALL_MAP), number));
        ASSERT_TRUE(app->stepUntil([this] { return findPopup<TeachDlg>() != nullptr; }, 600));
        ASSERT_TRUE(tapButton(findPopup<TeachDlg>(), "btn_close"));
        ASSERT_TRUE(waitForShot());
    }
};

// Follows one rocket from press to flight. The stock falls when it is armed, the quest moves when
// it is fired, and neither step costs a move. The loaded bubble steps back into the waiting place,
// pushing out the one that was there, and returns to the cannon after the flight.
TEST_F(BoosterTest, TheArmedRocketPushesTheCannonBubbleBackAndIsCountedWhenFired) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    unlockAll();
    setBoosterQuests();
    BubbleSprite* loaded = layer->currentBubble;
    BubbleSprite* waiting = layer->nextBubble;
    // Read before the rocket is armed, so the later comparison covers both arming and firing.
    int moves = level->remainMove;
    int mark = soundMark();
    press(0);
    EXPECT_EQ(stock(0), 2);
    ASSERT_TRUE(waitForRocket());
    EXPECT_EQ(soundsSince(mark), (std::vector<std::string>{"sounds/click.ogg@3", "sounds/rocket_set.ogg@10"}));
    EXPECT_EQ(layer->preparedBooster, 0);
    EXPECT_EQ(layer->currentBubble, nullptr);
    EXPECT_EQ(layer->nextBubble, loaded);
    EXPECT_NE(layer->nextBubble, waiting);
    EXPECT_EQ(layer->missileNode->getLocalZOrder(), 3);
    // Armed is not used: the quest counts the rocket when it flies.
    EXPECT_EQ(questProgress(), (std::array<int, 3>{0, 0, 0}));
    // A new mark leaves out the click and the arming sound, so the next list holds what the launch
    // alone plays.
    mark = soundMark();
    fire(AIM);
    EXPECT_EQ(layer->missileNode, nullptr);
    EXPECT_EQ(layer->preparedBooster, 3);
    EXPECT_EQ(questProgress(), (std::array<int, 3>{1, 0, 0}));
    EXPECT_EQ(soundsSince(mark), (std::vector<std::string>{"sounds/rocket_shoot.ogg@10"}));
    EXPECT_EQ(level->remainMove, moves);
    ASSERT_TRUE(waitForShot());
    EXPECT_EQ(layer->currentBubble, loaded);
    EXPECT_EQ(stock(0), 2);
}

TEST_F(BoosterTest, PressingTheArmedRocketAgainTakesItBackAndRefundsIt) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    unlockAll();
    BubbleSprite* loaded = layer->currentBubble;
    press(0);
    ASSERT_TRUE(waitForRocket());
    ASSERT_EQ(stock(0), 2);
    press(0);
    EXPECT_EQ(stock(0), 3);
    EXPECT_EQ(layer->boosterButtons[0].getShownCount(), 3);
    EXPECT_EQ(layer->missileNode, nullptr);
    EXPECT_EQ(layer->preparedBooster, 3);
    ASSERT_TRUE(waitForShot());
    EXPECT_EQ(layer->currentBubble, loaded);
    ASSERT_NE(layer->nextBubble, nullptr);
    // The loaded bubble went to the waiting place while the rocket was armed. Once it is back in
    // the cannon another bubble must wait, or one sprite would fill both places.
    EXPECT_NE(layer->nextBubble, loaded);
}

// Unlike the rocket, the rainbow ball counts for its quest as soon as it is pressed, replaces the
// bubble in the cannon and costs a move when fired. By the time the cannon is ready no booster is
// under way any more.
TEST_F(BoosterTest, TheRainbowBallIsLoadedReportedAtOnceAndFiredAsAShot) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    unlockAll();
    setBoosterQuests();
    int moves = level->remainMove;
    int mark = soundMark();
    press(1);
    EXPECT_EQ(stock(1), 2);
    EXPECT_EQ(questProgress(), (std::array<int, 3>{0, 1, 0}));
    ASSERT_TRUE(waitForShot());
    EXPECT_EQ(soundsSince(mark), (std::vector<std::string>{"sounds/click.ogg@3", "sounds/magic_candy_set.ogg@10"}));
    ASSERT_NE(layer->currentBubble, nullptr);
    EXPECT_EQ(layer->currentBubble->getType(), BubbleType::BoosterRainbow);
    // Pins the number itself: the comparison above would still pass if the enum were renumbered.
    EXPECT_EQ(static_cast<int>(BubbleType::BoosterRainbow), 25);
    EXPECT_EQ(layer->preparedBooster, 3);
    fire(AIM);
    EXPECT_EQ(level->remainMove, moves - 1);
    EXPECT_EQ(stock(1), 2);
}

TEST_F(BoosterTest, TheBrushOffersThreeOtherColoursAndTheChosenOnePaintsTheCannonBubble) {
    // Every colour on the board: none is dropped for its absence, one at random.
    ASSERT_TRUE(startLevel(levelJson("0_0_11/1_0_12/2_0_13/3_0_14/4_0_15/8_0_11", 1, 20, 1, "1_100")));
    unlockAll();
    setBoosterQuests();
    // The cannon colour has to be known, as the offer must leave it out; the check for Red further
    // down relies on this.
    ASSERT_EQ(layer->currentBubble->getColor(), BubbleColor::Red);
    int mark = soundMark();
    press(2);
    EXPECT_EQ(soundsSince(mark), (std::vector<std::string>{"sounds/click.ogg@3", "sounds/popup.ogg@3"}));
    EXPECT_EQ(stock(2), 2);
    EXPECT_EQ(layer->preparedBooster, 2);
    EXPECT_EQ(questProgress(), (std::array<int, 3>{0, 0, 1}));
    auto* pick = findPopup<BoosterPickColorDialog>();
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->getLocalZOrder(), 10);
    EXPECT_EQ(static_cast<eng::ui::Text*>(eng::seekNodeByName(pick, "title"))->getString(), "Pick a color");
    std::set<BubbleColor> offered(pick->getOffered().begin(), pick->getOffered().end());
    // Collected in a set, three offers that include a repeated colour would shrink to two, so the
    // size also proves that they differ.
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered.count(BubbleColor::Red), 0u);
    int shown = 0;
    for (int c = 1; c <= 5; ++c) {
        eng::Node* bucket = eng::seekNodeByName(pick, "bucket" + std::to_string(c));
        ASSERT_NE(bucket, nullptr);
        // Bucket names end in the colour's number, 1 to 5. Each bucket must exist, and exactly
        // those of the offered colours may be visible.
        EXPECT_EQ(bucket->isVisible(), offered.count(static_cast<BubbleColor>(c)) == 1) << c;
        shown += bucket->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(shown, 3);
    // The board takes no shot while the colour is being chosen.
    int moves = level->remainMove;
    fire(AIM);
    EXPECT_EQ(level->remainMove, moves);
    ASSERT_EQ(findPopup<BoosterPickColorDialog>(), pick);
    // The colour is copied out before the tap, because the tap closes the dialog and pick must not
    // be used after that.
    BubbleColor chosen = pick->getOffered()[1];
    eng::Node* bucket = eng::seekNodeByName(pick, "bucket" + std::to_string(static_cast<int>(chosen)));
    mark = soundMark();
    tap(bucket->convertToWorldSpaceAR(eng::Vec2::ZERO));
    EXPECT_EQ(findPopup<BoosterPickColorDialog>(), nullptr);
    // The dialog is gone at once but the painting takes some frames. The return of preparedBooster
    // to 3 marks its end, and the bubble's new colour is checked after it.
    ASSERT_TRUE(app->stepUntil([this] { return layer->preparedBooster == 3; }, 300));
    // The bucket itself makes no click; the brush paints with its own sound.
    EXPECT_EQ(soundsSince(mark), (std::vector<std::string>{"sounds/item_paint.ogg@10"}));
    EXPECT_EQ(layer->currentBubble->getColor(), chosen);
    EXPECT_EQ(stock(2), 2);
}

TEST_F(BoosterTest, TheBrushTitleAndTheUnlockLevelFollowTheLanguage) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    GameData::getInstance()->setBoosterEnabled(BoosterType::PickColor);
    press(2);
    auto* pick = findPopup<BoosterPickColorDialog>();
    ASSERT_NE(pick, nullptr);
    // French is found by its table's file name, so the test does not depend on the order of the
    // languages. The -1 makes a missing table stop the test before changeLanguage() is given a bad
    // index.
    int french = -1;
    for (int i = 0; i < Localization::LANGUAGE_COUNT; ++i) {
        if (std::string(Localization::getTableFile(i)).find("_FR") != std::string::npos) french = i;
    }
    ASSERT_GE(french, 0);
    // The switch happens while the dialog and the level are open, so the two checks below cover
    // texts that are already on screen and not ones built afterwards.
    ASSERT_TRUE(Localization::getInstance()->changeLanguage(french));
    EXPECT_EQ(static_cast<eng::ui::Text*>(eng::seekNodeByName(pick, "title"))->getString(), "Choisis une couleur");
    EXPECT_EQ(layer->boosterButtons[0].getUnlockLabel()->getString(), "Niveau 6");
}

TEST_F(BoosterTest, WithoutStockAPressOpensTheBoostersShopAndSpendsNothing) {
    struct Case {
        int booster;
        std::function<bool(eng::Node*)> isShop;
    };
    // findPopup<Popup>() accepts any dialog, so each case brings its own type check to tell the
    // right shop from the other two.
    const Case cases[] = {
        {0, [](eng::Node* n) { return dynamic_cast<PurchaseRocketDialog*>(n) != nullptr; }},
        {1, [](eng::Node* n) { return dynamic_cast<PurchaseMagicCandyDialog*>(n) != nullptr; }},
        {2, [](eng::Node* n) { return dynamic_cast<PurchaseColorPickerDialog*>(n) != nullptr; }},
    };
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    unlockAll();
    GameData* data = GameData::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.booster);
        for (int i = 0; i < 3; ++i) data->decBoosterCount(static_cast<BoosterType>(c.booster));
        ASSERT_EQ(stock(c.booster), 0);
        EXPECT_TRUE(childShown(c.booster, "btn_plus"));
        EXPECT_FALSE(childShown(c.booster, "lbl_count"));
        BubbleSprite* loaded = layer->currentBubble;
        press(c.booster);
        Popup* shop = findPopup<Popup>();
        ASSERT_NE(shop, nullptr);
        EXPECT_TRUE(c.isShop(shop));
        EXPECT_EQ(shop->getLocalZOrder(), 10);
        EXPECT_EQ(stock(c.booster), 0);
        EXPECT_EQ(layer->preparedBooster, 3);
        EXPECT_EQ(layer->currentBubble, loaded);
        shop->close();
        // The shop must be gone before the next case, or the search for a popup could find the old
        // one.
        ASSERT_TRUE(app->stepUntil([this] { return findPopup<Popup>() == nullptr; }, 120));
    }
}

TEST_F(BoosterTest, ARocketBoughtInItsShopIsShownAndUsedAtOnce) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    unlockAll();
    GameData* data = GameData::getInstance();
    for (int i = 0; i < 3; ++i) data->decBoosterCount(BoosterType::Missile);
    // Brings the balance to exactly 10 whatever the player starts with: the difference is added,
    // and it is negative if there were more.
    data->plusJewel(10 - data->getJewel());
    press(0);
    auto* shop = findPopup<PurchaseRocketDialog>();
    ASSERT_NE(shop, nullptr);
    // The third pack: 1 rocket for 9 jewels, which 10 jewels can pay.
    shop->onClickBuy(2);
    EXPECT_EQ(data->getJewel(), 1);
    EXPECT_EQ(stock(0), 1);
    EXPECT_TRUE(childShown(0, "lbl_count"));
    EXPECT_FALSE(childShown(0, "btn_plus"));
    EXPECT_EQ(static_cast<eng::ui::Text*>(button(0)->getChildByName("lbl_count"))->getString(), "1");
    shop->close();
    ASSERT_TRUE(app->stepUntil([this] { return findPopup<Popup>() == nullptr; }, 120));
    press(0);
    EXPECT_EQ(stock(0), 0);
    EXPECT_TRUE(waitForRocket());
}

TEST_F(BoosterTest, APressWhileTheCannonIsBusyOrAnotherBoosterIsUnderWayDoesNothing) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    unlockAll();
    // A shot in flight.
    fire(AIM);
    // Makes sure the shot is still under way, as otherwise the presses below would meet an idle
    // cannon and be accepted.
    ASSERT_NE(GameState::_state, GameState::WAITING);
    for (int booster = 0; booster < 3; ++booster) press(booster);
    // Three boosters with 3 each give 9, so one spent by mistake would show as 8.
    EXPECT_EQ(stock(0) + stock(1) + stock(2), 9);
    EXPECT_EQ(layer->preparedBooster, 3);
    EXPECT_EQ(layer->missileNode, nullptr);
    // The rocket armed: neither the rainbow ball nor the brush is taken.
    ASSERT_TRUE(waitForShot());
    press(0);
    ASSERT_TRUE(waitForRocket());
    press(1);
    press(2);
    EXPECT_EQ(stock(1), 3);
    EXPECT_EQ(stock(2), 3);
    EXPECT_EQ(layer->preparedBooster, 0);
    EXPECT_EQ(findPopup<BoosterPickColorDialog>(), nullptr);
    // A paused level takes no booster either.
    fire(AIM);
    // The armed rocket is fired off first. Left in place, it would by itself explain why the next
    // booster is refused, and the pause would not be tested.
    ASSERT_TRUE(waitForShot());
    layer->pauseGame();
    // Called directly and not by touch, so the refusal has to come from the booster button itself,
    // whether or not a paused level passes touches on.
    layer->boosterButtons[1].onPressed();
    EXPECT_EQ(stock(1), 3);
}

TEST_F(BoosterTest, ARocketStillArmedWhenTheLevelIsLeftGoesBackToTheStock) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    unlockAll();
    press(0);
    ASSERT_TRUE(waitForRocket());
    ASSERT_EQ(stock(0), 2);
    app->pressKey(eng::KeyCode::Back);
    app->step();
    auto* settings = findPopup<SettingsDialog>();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(tapButton(settings, "btn_quit"));
    ASSERT_TRUE(app->stepUntil([] { return LevelSelectScene::_instance != nullptr; }, 600));
    app->step(3);
    // The level is gone by now, so the fixture's pointer is cleared and cannot be followed later.
    layer = nullptr;
    EXPECT_EQ(stock(0), 3);
}

// Closing the window releases the scenes before the player data goes, so the refund is saved.
TEST_F(BoosterTest, ARocketStillArmedWhenTheScenesAreReleasedGoesBackToTheStock) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    unlockAll();
    press(0);
    ASSERT_TRUE(waitForRocket());
    ASSERT_EQ(stock(0), 2);
    // Cleared before the release, which destroys the layer it points to.
    layer = nullptr;
    eng::Director::getInstance()->releaseScenes();
    EXPECT_EQ(stock(0), 3);
}

TEST_F(BoosterTest, ARestartWithTheRocketArmedShowsTheRocketBackOnTheNewLevel) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    unlockAll();
    GameData::getInstance()->plusEnergy(5);
    press(0);
    ASSERT_TRUE(waitForRocket());
    // Kept just to compare addresses: after the restart it tells the new layer from the old one
    // and must not be dereferenced.
    GamePlayLayer* old = layer;
    old->restartGame();
    ASSERT_TRUE(app->stepUntil([old] { return GamePlayLayer::_instance && GamePlayLayer::_instance != old; }, 600));
    app->step(3);
    layer = GamePlayLayer::_instance;
    EXPECT_EQ(stock(0), 3);
    // Stock and shown number are checked apart, because a button that read the stock before the
    // refund and was not refreshed would still show 2.
    EXPECT_EQ(layer->boosterButtons[0].getShownCount(), 3);
}

TEST_F(BoosterTest, ALockedBoosterShowsItsLockAndUnlockLevelAndSaysWhyWhenPressed) {
    struct Case {
        int booster;
        const char* label;
        const char* notice;
    };
    const Case cases[] = {
        {0, "Level 6", "Unlocks at level 6"},
        {1, "Level 15", "Unlocks at level 15"},
        {2, "Level 30", "Unlocks at level 30"},
    };
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    int moves = level->remainMove;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.booster);
        EXPECT_TRUE(childShown(c.booster, "img_locked"));
        EXPECT_FALSE(childShown(c.booster, "img_booster"));
        EXPECT_FALSE(childShown(c.booster, "lbl_count"));
        EXPECT_FALSE(childShown(c.booster, "btn_plus"));
        ASSERT_TRUE(childShown(c.booster, "lbl_unlock"));
        EXPECT_EQ(layer->boosterButtons[c.booster].getUnlockLabel()->getString(), c.label);
        press(c.booster);
        EXPECT_TRUE(layer->lblNotice->isVisible());
        // The notice of the previous case may still be visible, so it is the text that shows this
        // press was answered.
        EXPECT_EQ(layer->lblNotice->getString(), c.notice);
        // The stock of a locked booster is 0 as well, yet the press must give the notice and not
        // open the shop.
        EXPECT_EQ(findPopup<Popup>(), nullptr);
    }
    EXPECT_EQ(level->remainMove, moves);
    // Unlocked, the lock and its level go and the stock of 3 shows.
    GameData::getInstance()->setBoosterEnabled(BoosterType::RainbowBall);
    EXPECT_FALSE(childShown(1, "img_locked"));
    EXPECT_FALSE(childShown(1, "lbl_unlock"));
    EXPECT_TRUE(childShown(1, "img_booster"));
    EXPECT_EQ(static_cast<eng::ui::Text*>(button(1)->getChildByName("lbl_count"))->getString(), "3");
}

TEST_F(BoosterTest, TheFirstLevelOfTheRainbowBallAndTheBrushPointsTheHandAtTheirButton) {
    struct Case {
        int level;
        int booster;
    };
    for (const Case c : {Case{15, 1}, Case{30, 2}}) {
        SCOPED_TRACE(c.level);
        // The second case needs a new player and a new level, so the fixture is torn down and set
        // up by hand. The calls come as a pair, which leaves the framework's own TearDown() one
        // matching SetUp().
        if (c.level != 15) {
            TearDown();
            SetUp();
        }
        openLessonLevel(c.level);
        ASSERT_EQ(layer->teachBooster, c.booster);
        ASSERT_NE(button(c.booster)->getChildByName("hint"), nullptr);
        auto* shade = layer->effectLayer->getChildByName("backLayer");
        ASSERT_NE(shade, nullptr);
        EXPECT_EQ(shade->getOpacity(), 180);
        EXPECT_EQ(shade->getLocalZOrder(), 10);
        for (int other = 0; other < 3; ++other) {
            if (other == c.booster) continue;
            EXPECT_EQ(button(other)->getOpacity(), 100);
        }
        EXPECT_EQ(layer->btnSetting->getOpacity(), 100);
        // The board and the other boosters do not answer.
        int moves = level->remainMove;
        fire(AIM);
        EXPECT_EQ(level->remainMove, moves);
        int other = c.booster == 1 ? 2 : 1;
        press(0);
        press(other);
        EXPECT_EQ(layer->teachBooster, c.booster);
        EXPECT_EQ(stock(0), 3);
        // On level 30 the other booster is the rainbow ball, unlocked at 15 and still holding its
        // 3. On level 15 it is the brush, locked until 30, with none.
        EXPECT_EQ(stock(other), c.level == 30 ? 3 : 0);
        // The taught booster ends the lesson and is used.
        press(c.booster);
        EXPECT_EQ(layer->teachBooster, -1);
        EXPECT_EQ(button(c.booster)->getChildByName("hint"), nullptr);
        EXPECT_EQ(layer->effectLayer->getChildByName("backLayer"), nullptr);
        for (int b = 0; b < 3; ++b) EXPECT_EQ(button(b)->getOpacity(), 255);
        EXPECT_EQ(layer->btnSetting->getOpacity(), 255);
        // One press does both: it ends the lesson and spends one of the 3.
        EXPECT_EQ(stock(c.booster), 2);
    }
}

// The rocket's lesson ends when it is fired, not when its button is pressed as with the other two.
// Until then a second press is ignored, though outside the lesson it would take the rocket back
// and refund it.
TEST_F(BoosterTest, TheRocketLessonKeepsItsHandOffTheBoardUntilTheRocketFlies) {
    openLessonLevel(6);
    ASSERT_EQ(layer->teachBooster, 0);
    press(0);
    ASSERT_TRUE(waitForRocket());
    // Taken back during its lesson? No: the lesson lasts until the rocket is fired.
    press(0);
    EXPECT_EQ(layer->preparedBooster, 0);
    EXPECT_EQ(stock(0), 2);
    EXPECT_EQ(layer->teachBooster, 0);
    fire(AIM);
    EXPECT_EQ(layer->teachBooster, -1);
    EXPECT_EQ(layer->missileNode, nullptr);
}

TEST_F(BoosterTest, ThePlusButtonOpensOneShopWithoutAClickSound) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    unlockAll();
    GameData* data = GameData::getInstance();
    for (int i = 0; i < 3; ++i) data->decBoosterCount(BoosterType::RainbowBall);
    eng::Node* plus = button(1)->getChildByName("btn_plus");
    ASSERT_TRUE(plus->isVisible());
    int mark = soundMark();
    tap(plus->convertToWorldSpaceAR(eng::Vec2::ZERO));
    app->step(30);
    for (const std::string& sound : soundsSince(mark)) EXPECT_EQ(sound.find("click"), std::string::npos) << sound;
    // Counted among the layer's children, since findPopup() hands back a single dialog and would
    // not reveal a second one. The 30 steps before give a second one time to appear.
    int shops = 0;
    for (eng::Node* child : layer->getChildren()) shops += dynamic_cast<PurchaseMagicCandyDialog*>(child) ? 1 : 0;
    EXPECT_EQ(shops, 1);
    EXPECT_EQ(stock(1), 0);
}

TEST_F(BoosterTest, TheTutorialHandPressesInALoopAtTheButtonsCentre) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    eng::Node* target = button(0);
    eng::Node* hand = TutorialHand::attach(target);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(target->getChildByName("hint"), hand);
    EXPECT_EQ(hand->getLocalZOrder(), 10);
    EXPECT_FLOAT_EQ(hand->getPosition().x, target->getContentSize().width / 2.0f);
    EXPECT_FLOAT_EQ(hand->getPosition().y, target->getContentSize().height / 2.0f);
    // A second attach returns the hand already there, so a button cannot collect several.
    EXPECT_EQ(TutorialHand::attach(target), hand);
    // Past its first round the finger still goes down and up: the timeline loops.
    eng::Node* finger = hand->getChildByName("hand");
    ASSERT_NE(finger, nullptr);
    app->step(65);
    std::set<int> heights;
    for (int frame = 0; frame < 60; ++frame) {
        app->step();
        heights.insert(static_cast<int>(finger->getPosition().y));
    }
    // The set is sorted, so its first and last entries are the lowest and highest positions seen.
    // A finger that had stopped would give one height and fail at least one of the two limits.
    EXPECT_LE(*heights.begin(), 45);
    EXPECT_GE(*heights.rbegin(), 75);
    TutorialHand::detach(target);
    EXPECT_EQ(target->getChildByName("hint"), nullptr);
}

TEST_F(BoosterTest, ABrushWhoseLayoutHasNoBucketsIsNotSpentAndLeavesTheCannonFree) {
    // Replaces the dialog's layout with one that has a title and no buckets, so there is no colour
    // to choose from. It is written before the level starts.
    env->writeDataFile("new/Scene/booster_pickcolordlg.csb",
                       "{\"type\": \"Node\", \"name\": \"root\", \"children\": [{\"type\": \"Text\", \"name\": \"title\"}]}");
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    unlockAll();
    setBoosterQuests();
    press(2);
    EXPECT_EQ(stock(2), 3);
    EXPECT_EQ(layer->preparedBooster, 3);
    EXPECT_EQ(findPopup<BoosterPickColorDialog>(), nullptr);
    EXPECT_EQ(questProgress(), (std::array<int, 3>{0, 0, 0}));
    int moves = level->remainMove;
    fire(AIM);
    // The shot costs its move as usual, which shows that the failed brush did not leave the cannon
    // blocked.
    EXPECT_EQ(level->remainMove, moves - 1);
}

// The candidates are the five colours without the cannon's own, cut down to three. With Red in the
// cannon and 1, 2 and 3 on the board, 2, 3, 4 and 5 remain and 4 goes, being the first one
// missing. With None all five are candidates and two must go: with 2 and 4 on the board, 1 is
// dropped and then 3, leaving 2, 4 and 5 although 5 is missing too.
TEST(BoosterPickColorsTest, ThreeOtherColoursAreOfferedThoseMissingFromTheBoardDroppedFirstInOrder) {
    struct Case {
        BubbleColor cannon;
        std::set<int> onBoard;
        std::set<int> offered;  // empty: any three of the others
    };
    const Case cases[] = {
        {BubbleColor::Red, {1, 2, 3}, {2, 3, 5}},        // blue is the first one missing
        {BubbleColor::Red, {1}, {3, 4, 5}},              // only green goes: three remain
        {BubbleColor::None, {2, 4}, {2, 4, 5}},          // red, then yellow go
        {BubbleColor::Blue, {1, 2, 3, 4, 5}, {}},        // none missing: one at random
    };
    for (const Case& c : cases) {
        std::set<std::set<int>> sets;
        std::set<int> firsts;
        for (unsigned seed = 1; seed <= 20; ++seed) {
            // Packs both values into one number for the failure message: Red is 1, so seed 7 shows
            // as 107.
            SCOPED_TRACE(static_cast<int>(c.cannon) * 100 + static_cast<int>(seed));
            srand(seed);
            Level level;
            for (int colour : c.onBoard) level.colorCounts[colour] = 2;
            List<BubbleColor> list;
            BoosterPickColorDialog::getColors(list, c.cannon, level);
            std::set<int> got;
            for (BubbleColor colour : list) got.insert(static_cast<int>(colour));
            ASSERT_EQ(list.count, 3);
            // The list has three entries and the set of them has three as well, so no colour is
            // offered twice.
            ASSERT_EQ(got.size(), 3u);
            EXPECT_EQ(got.count(static_cast<int>(c.cannon)), 0u);
            if (!c.offered.empty()) {
                EXPECT_EQ(got, c.offered);
            }
            sets.insert(got);
            firsts.insert(static_cast<int>(list[0]));
        }
        // The offer is shuffled; with nothing missing the one left out is drawn too.
        EXPECT_GT(firsts.size(), 1u);
        if (c.offered.empty()) {
            EXPECT_GT(sets.size(), 1u);
        }
    }
}

TEST_F(BoosterTest, ABottomBarMissingABoosterButtonOrItsChildrenStillPlaysAndSaysWhatIsMissing) {
    std::ifstream shipped(std::string(BUBBLE_SOURCE_ASSETS) + "/new/Scene/GameScene.csb");
    std::stringstream text;
    text << shipped.rdbuf();
    std::string layout = text.str();
    auto rename = [&layout](const std::string& from, const std::string& to) {
        size_t at = layout.find(from);
        // If the shipped layout no longer contains the text, the test fails here and does not
        // carry on with an undamaged file. The replacement changes the first match alone.
        ASSERT_NE(at, std::string::npos) << from;
        layout.replace(at, from.size(), to);
    };
    // The rocket's count label (the first one in the file) and the whole rainbow ball button.
    rename("\"name\": \"lbl_count\", \"text\": \"0\"", "\"name\": \"lbl_gone\", \"text\": \"0\"");
    rename("\"name\": \"btn_booster2\"", "\"name\": \"btn_gone\"");
    env->writeDataFile("new/Scene/GameScene.csb", layout);
    // Created before the level starts, since the messages about missing nodes are written while
    // its scene is loaded.
    LogCapture log;
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    EXPECT_EQ(log.count("new/Scene/GameScene.csb btn_booster1: no node lbl_count"), 1);
    EXPECT_EQ(log.count("new/Scene/GameScene.csb: no node btn_booster2"), 1);
    unlockAll();
    EXPECT_EQ(button(1), nullptr);
    // There is no node to touch, so the booster is pressed directly; it must neither crash nor
    // spend anything, and its stock stays at 3.
    layer->boosterButtons[1].onPressed();
    // The rocket has lost its count label but not its button, so it is still armed and paid for as
    // usual.
    press(0);
    EXPECT_EQ(stock(0), 2);
    EXPECT_EQ(stock(1), 3);
    EXPECT_TRUE(waitForRocket());
}
