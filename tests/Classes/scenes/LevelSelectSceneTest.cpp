/*
 * Runs the world map scene in a headless app and checks its buttons, scrolling, counters, dialogs
 * and the ways into a level. A test writes its level index and stored settings first and opens the
 * map afterwards, because the scene and the player data read them while loading. openMap() stops
 * as soon as the scene is running, for tests that watch the first frames, while enterMap() also
 * steps past the transition and the loading cover. Entering a level or the challenge pushes a
 * scene over the map, so a scene stack size of 2 is the sign that it started. To change the stored
 * top level in mid-test, the app is dropped, the player data restarted and the map opened again.
 */
#include <cmath>
#include "Classes/scenes/LevelSelectMapFixture.h"
#include "engine/events/KeyCode.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "gameplay/GamePlayLayer.h"
#include "gameplay/LevelStartDialog.h"
#include "level/LevelManager.h"
#include "scenes/ChallengeScene.h"
#include "scenes/FoxBoxShowInsideDlg.h"
#include "scenes/LifeShopDialog.h"
#include "scenes/PiggyBankDlg.h"
#include "scenes/SpinDialog.h"
#include "scenes/WinStreakDialog.h"
#include "platform/VumoBridge.h"
#include "support/LogCapture.h"
#include "support/RecordingHost.h"
#include "ui/Popup.h"

namespace {

// The map picture of each level goal (modes 0..4).
const char* const kModeImages[] = {"", "egg3", "air3", "flower3", "cat3"};

// Adds two views of the map to the fixture: a check that the recycled segments still form one
// path, and a search for a dialog by its type.
class LevelSelectSceneTest : public LevelSelectMapFixture {
protected:
    // The segments lie end to end and number their levels on from one another.
    void expectContinuousPath() {
        // Segments are expected in order from the bottom up, each one starting where its
        // predecessor ends, both in level numbers and in height.
        const List<BgSegment*>& segments = map->getSegments();
        for (int i = 0; i < segments.count; ++i) {
            const BgSegment* s = segments[i];
            ASSERT_GE(s->getFirstLevel(), 1);
            if (i + 1 < segments.count) {
                const BgSegment* next = segments[i + 1];
                // A segment starting at level 21 with 20 buttons must be followed by one starting
                // at 41.
                EXPECT_EQ(next->getFirstLevel(), s->getFirstLevel() + s->getLevelCount());
                // Node positions are the middle of a segment, so half the height is added for the
                // top edge and taken off for the bottom edge. The two edges must meet within 0.01.
                EXPECT_NEAR(next->getNode()->getPositionY() - next->getHeight() / 2,
                            s->getNode()->getPositionY() + s->getHeight() / 2, 0.01f);
            }
            for (int b = 0; b < s->getLevelCount(); ++b) {
                const int level = s->getFirstLevel() + b;
                // A segment may reach past the end of the index; its surplus buttons stand for no
                // level and are not checked.
                if (level > LevelManager::getInstance()->levelCount) continue;
                EXPECT_EQ(textOf(DialogKit::find(s->getButton(b)->getHolder(), "label")), std::to_string(level));
                // The tag has to be renewed together with the label when a segment is reused, or
                // the button would show one level and carry the number of another.
                EXPECT_EQ(s->getButton(b)->getButton()->getTag(), level);
            }
        }
    }

    // The newest dialog of type T shown on the map.
    template <typename T = Popup>
    T* dialogOnMap() {
        // Keeps overwriting the match while walking the children, so the last one in the list
        // wins; null means no such dialog.
        T* found = nullptr;
        for (eng::Node* child : map->getChildren()) {
            if (auto* popup = dynamic_cast<T*>(child)) found = popup;
        }
        return found;
    }
};

// With top level 1 there is nothing to choose on the map, so it goes on to level 1 by itself,
// without a tap or a start dialog.
TEST_F(LevelSelectSceneTest, TopLevelOneIsTakenStraightIntoLevelOne) {
    writeLevels(40);
    storeTopLevel(1);
    // Back from a lost level 1: it is the level manager's current level.
    LevelManager::getInstance()->load();
    ASSERT_TRUE(LevelManager::getInstance()->setCurrentLevel(1));
    openMap();
    // Steps frame by frame until the game scene lies on top of the map, and gives up after 300
    // frames.
    ASSERT_TRUE(app->stepUntil([this] { return app->director().getSceneStackSize() == 2; }, 300));
    EXPECT_NE(GamePlayLayer::_instance, nullptr);
    EXPECT_EQ(LevelManager::getInstance()->getLevelId(), 1);
    EXPECT_FALSE(data()->isFirstLevelShow()) << "\"ifls\" is cleared once the indicator is placed";
}

TEST_F(LevelSelectSceneTest, StartingALevelChecksTheLivesFirst) {
    writeLevels(40);
    storeTopLevel(5);
    settings()->setIntegerForKey("energy", 0);
    // Dates the last life at this moment, so that no life is refilled on entering and the player
    // really has none.
    settings()->setStringForKey("lasttime", GameData::formatTime(GameClock::now()));
    enterMap();
    map->startLevel(3, false);
    app->step(120);
    EXPECT_NE(LifeShopDialog::_instance, nullptr);
    EXPECT_EQ(dialogOnMap<LifeShopDialog>(), LifeShopDialog::_instance);
    // The shop opens instead of the level: the map is still the only scene.
    EXPECT_EQ(app->director().getSceneStackSize(), 1u);

    data()->plusEnergy(5);
    // Without these 100 seconds a countdown restarted by startLevel() would look the same as one
    // left untouched.
    GameClock::advance(100);
    map->startLevel(3, false);
    EXPECT_EQ(data()->getLastEnergyTime(), GameClock::now());
    // Starting from 5 lives begins a full period of 1800 seconds for the life about to be spent.
    EXPECT_EQ(map->getEnergyTime(), 1800.0f);
    ASSERT_TRUE(app->stepUntil([this] { return app->director().getSceneStackSize() == 2; }, 200));
    EXPECT_EQ(LevelManager::getInstance()->getLevelId(), 3);
}

TEST_F(LevelSelectSceneTest, TheMapEndsAtTheBlockOfTheTopLevelUnderALock) {
    struct Case {
        int top;
        int lastShown;
        bool comingSoon;
    };
    // With top level 20 the map runs on to level 29. With 295 it runs to 299, close to the end of
    // the 300 levels, and the lock shows the coming-soon picture.
    const Case cases[] = {{20, 29, false}, {295, 299, true}};
    writeLevels(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        // The old map goes before the data is reloaded, so that each case starts from the stored
        // top level alone.
        app.reset();
        storeTopLevel(c.top);
        restart();
        openMap();
        eng::ui::ScrollView* view = map->getScrollView();
        // The path ends two thirds of a 1280 screen below the top of the content. Scrolled to the
        // top, the view therefore begins at offset - 426.67, which puts the last button 426.67
        // above the bottom edge. Rounding the offset down accounts for the tolerance of 1 below.
        EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, std::floor(map->getOffsetForLevel(c.lastShown)) + 853.3333f);
        view->jumpToTop();
        LevelButton* last = buttonOf(c.lastShown);
        ASSERT_NE(last, nullptr);
        EXPECT_NEAR(screenY(last), 426.66666f, 1.0f) << "the last level sits a third of the way up";
        EXPECT_TRUE(last->getHolder()->isVisible());
        // The last level shown lies above the top level in both cases (29 over 20, 299 over 295),
        // so it is visible but cannot be tapped.
        EXPECT_FALSE(last->getButton()->isEnabled());

        eng::Node* lock = map->getMapLock();
        EXPECT_TRUE(lock->isVisible());
        // The lock must sit above the last button, not over it.
        EXPECT_GT(lock->getPositionY(), map->getOffsetForLevel(c.lastShown));
        const std::string picture = dynamic_cast<eng::ui::ImageView*>(lock)->getFrame()->getTexture()->getPath();
        EXPECT_EQ(endsWith(picture, "new/Scene/cloud_comingsoon.png"), c.comingSoon) << picture;
    }
}

// A few segments are reused along the whole path, so any scroll position has to give them the
// right numbers, in both directions.
TEST_F(LevelSelectSceneTest, ScrollingRelabelsSegmentsUpwardAndNeverBelowLevelOne) {
    writeLevels(300);
    storeTopLevel(295);
    openMap();
    eng::ui::ScrollView* view = map->getScrollView();
    // The map opens near level 295; one jump to the bottom tests relabelling over a long distance
    // without steps in between.
    view->jumpToBottom();
    expectContinuousPath();
    EXPECT_EQ(map->getSegments()[0]->getFirstLevel(), 1);

    // The furthest the view can move up: the content height less one screen of 1280.
    const float top = view->getInnerContainerSize().height - 1280.0f;
    int highest = 0;
    for (float y = 0; y <= top; y += 250.0f) {
        // The offset is that of the content, so looking further up the map means a more negative
        // y.
        view->setContentOffset(eng::Vec2(0, -y));
        expectContinuousPath();
        const BgSegment* last = map->getSegments()[map->getSegments().count - 1];
        // The highest level of a segment is first + count - 1: 20 buttons from level 21 end at 40.
        highest = std::max(highest, last->getFirstLevel() + last->getLevelCount() - 1);
    }
    // The segment pictures repeat after one cycle of levels, but the numbers must keep counting
    // instead of starting again at 1.
    EXPECT_GT(highest, map->getCycleLevelCount()) << "numbers go on past the first cycle";
    view->jumpToTop();
    ASSERT_NE(buttonOf(299), nullptr);
    EXPECT_NEAR(screenY(buttonOf(299)), 426.66666f, 1.0f);

    // Runs on to 500 below the bottom edge, as a pull past the end would. There is no segment
    // before level 1, so none may be given a first level of 0 or less.
    for (float y = top; y >= -500.0f; y -= 250.0f) {
        view->setContentOffset(eng::Vec2(0, -y));
        for (int i = 0; i < map->getSegments().count; ++i) ASSERT_GE(map->getSegments()[i]->getFirstLevel(), 1);
    }
    // After the pull past the end the path must still be whole and start at level 1.
    expectContinuousPath();
    EXPECT_EQ(map->getSegments()[0]->getFirstLevel(), 1);
    ASSERT_NE(buttonOf(1), nullptr);
    EXPECT_EQ(textOf(DialogKit::find(buttonOf(1)->getHolder(), "label")), "1");
}

TEST_F(LevelSelectSceneTest, FoxGiftLevelShowsTheGiftBoxUntilItIsPassed) {
    GameClock::setFake(dayAt(3, 12));  // a Wednesday noon: 36 hours of the period left
    writeLevels(60);
    storeTopLevel(32);
    openMap();
    // With top level 32 the gift sits on the current level itself.
    LevelButton* gift = buttonOf(32);
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(endsWith(pictureOf(gift), "new/ui/giftBox.png")) << pictureOf(gift);
    eng::Node* time = DialogKit::find(gift->getHolder(), "lbl_time");
    EXPECT_TRUE(time->isVisible());
    // 36 hours are written as one day and 12 hours.
    EXPECT_EQ(textOf(time), "1D:12:00:00");
    GameClock::advance(1);
    app->step();
    EXPECT_EQ(textOf(time), "1D:11:59:59") << "the countdown follows the clock frame by frame";
    // Level 16 has mode 16 % 4 + 1 = 1, whose picture is egg3; a passed gift level goes back to
    // the picture of its goal.
    EXPECT_TRUE(endsWith(pictureOf(buttonOf(16)), "new/images/egg3.png")) << "level 16 is passed";
    EXPECT_FALSE(DialogKit::find(buttonOf(16)->getHolder(), "lbl_time")->isVisible());

    // Selecting the gift level shows the gift's rewards, then the start dialog.
    map->removeAllRegisteredPopups();
    // The queue was emptied first so that a greeting cannot stand in for the dialog expected here.
    map->onSelectLevelIndex(32, false);
    app->step(40);
    auto* inside = dialogOnMap<FoxBoxShowInsideDlg>();
    ASSERT_NE(inside, nullptr);
    EXPECT_TRUE(LevelManager::getInstance()->getCurrentLevel()->hasFoxGift);
    // The start dialog must wait until the rewards have been closed.
    EXPECT_EQ(LevelStartDialog::_instance, nullptr);
    inside->close();
    app->step(40);
    EXPECT_NE(LevelStartDialog::_instance, nullptr);

    app.reset();
    // Passing level 32 moves the top level to 33, and the gift box moves on from 32 to 48.
    storeTopLevel(33);
    restart();
    openMap();
    EXPECT_TRUE(endsWith(pictureOf(buttonOf(32)), "new/images/egg3.png")) << pictureOf(buttonOf(32));
    EXPECT_FALSE(DialogKit::find(buttonOf(32)->getHolder(), "lbl_time")->isVisible());
    EXPECT_TRUE(endsWith(pictureOf(buttonOf(33)), "new/images/air3.png")) << "level 33 has mode 2";
    EXPECT_TRUE(endsWith(pictureOf(buttonOf(48)), "new/ui/giftBox.png"));
}

TEST_F(LevelSelectSceneTest, BackKeyEndsTheApplicationAndKey140OpensARandomLevel) {
    writeLevels(40);
    storeTopLevel(5);
    enterMap();
    // No greeting may be waiting, so that the keys reach the bare map.
    ASSERT_EQ(map->getRegisteredPopupCount(), 0);
    app->pressKey(static_cast<eng::KeyCode>(140));
    app->step(40);
    ASSERT_NE(LevelStartDialog::_instance, nullptr);
    // The level is random, so only its range within the 40 levels can be checked.
    EXPECT_GE(LevelManager::getInstance()->getLevelId(), 1);
    EXPECT_LE(LevelManager::getInstance()->getLevelId(), 40);
    EXPECT_FALSE(app->director().isEnding());
    // The start dialog is closed first, so that Back is pressed with only the map showing.
    LevelStartDialog::_instance->close();
    app->step(40);

    app->pressKey(eng::KeyCode::Back);
    EXPECT_TRUE(app->director().isEnding());
}

TEST_F(LevelSelectSceneTest, AStoredTopLevelPastTheLastLevelShowsTheLastAsCurrent) {
    writeLevels(40);
    // Far more than the 40 levels that exist, as when a save comes from a larger index.
    storeTopLevel(99999);
    enterMap();
    // The indicator hovers 60 above the centre of its button.
    const eng::Vec2 expected = map->getPositionForLevel(40) + eng::Vec2(0, 60);
    EXPECT_NEAR(map->getLevelIndicator()->getPositionX(), expected.x, 0.5f);
    EXPECT_NEAR(map->getLevelIndicator()->getPositionY(), expected.y, 0.5f);
    // With the last level reached there is nothing further to lock.
    EXPECT_FALSE(map->getMapLock()->isVisible());
    ASSERT_NE(buttonOf(40), nullptr);
    EXPECT_TRUE(buttonOf(40)->getButton()->isEnabled());
    // Level 40 becomes current without being started: the map remains the only scene.
    EXPECT_EQ(app->director().getSceneStackSize(), 1u);
}

TEST_F(LevelSelectSceneTest, TopBarShowsTheCountsAndFollowsThePlayerData) {
    writeLevels(40);
    storeTopLevel(5);
    settings()->setIntegerForKey("coin", 120);
    settings()->setIntegerForKey("jewel", 7);
    enterMap();
    EXPECT_EQ(textOf(map->getCoinCounter()), "120");
    EXPECT_EQ(textOf(map->getJewelCounter()), "7");
    EXPECT_EQ(textOf(map->getEnergyCounter()), "5");
    data()->plusCoin(5);
    data()->plusJewel(-2);
    // No frame is stepped between the change and the check, so the counters must follow the data
    // directly and not wait for an update.
    EXPECT_EQ(textOf(map->getCoinCounter()), "125");
    EXPECT_EQ(textOf(map->getJewelCounter()), "5");

    // For unlimited lives this time means the end of the period, so it is set an hour ahead before
    // the lives become unlimited.
    data()->setLastEnergyTime(GameClock::now() + 3600);
    data()->plusEnergy(GameData::UNLIMITED_ENERGY);
    // The number and the plus button give way to the infinity sign, and come back with the 5 lives
    // when the period is taken away.
    EXPECT_FALSE(map->getEnergyCounter()->isVisible());
    EXPECT_FALSE(map->getMapNode("energy_bar/btn_plus")->isVisible());
    EXPECT_TRUE(map->getMapNode("energy_bar/infinite")->isVisible());
    data()->plusEnergy(-GameData::UNLIMITED_ENERGY);
    EXPECT_TRUE(map->getEnergyCounter()->isVisible());
    EXPECT_EQ(textOf(map->getEnergyCounter()), "5");

    app->tap(map->getMapNode("energy_bar/btn_plus")->convertToWorldSpaceAR(eng::Vec2::ZERO));
    app->step(40);
    EXPECT_NE(LifeShopDialog::_instance, nullptr);

    // A new map replacing this one keeps its own counters live when the old one goes.
    app->runScene(LevelSelectScene::createScene());
    app->step();
    // From here the old pointer is only compared; the fixture's map is then pointed at the new
    // scene, which the later calls need.
    ASSERT_NE(LevelSelectScene::_instance, map);
    map = LevelSelectScene::_instance;
    data()->plusCoin(1);
    // If the old map, on its way out, removed the listeners of the new one, this would still read
    // 125.
    EXPECT_EQ(textOf(map->getCoinCounter()), "126");
}

TEST_F(LevelSelectSceneTest, GreetingsQueueInOrderAndTheStreakDialogShowsOnceADay) {
    GameClock::setFake(dayAt(1, 12));  // a Monday: the win-streak period with top level 20
    // State 0 makes the wheel greet the player, and the piggy bank count of 55 queues that dialog
    // too.
    settings()->setIntegerForKey("currentspinnerstate", 0);
    settings()->setIntegerForKey("currentpiggycount", 55);
    writeLevels(40);
    storeTopLevel(20);
    openMap();
    // Win streak, wheel, piggy bank (no fox gift on a Monday, no quest done), one at a time.
    EXPECT_EQ(map->getRegisteredPopupCount(), 3);
    // Gives the dialog only when it is the sole child of the popup layer. Two at once yield null
    // and fail the checks below, which is how the one-at-a-time rule is tested.
    auto shown = [this]() -> Popup* {
        const auto& children = map->getPopupLayer()->getChildren();
        return children.size() == 1 ? dynamic_cast<Popup*>(children[0]) : nullptr;
    };
    app->step(40);
    ASSERT_NE(dynamic_cast<WinStreakDialog*>(shown()), nullptr);
    shown()->close();
    app->step(40);
    ASSERT_NE(dynamic_cast<SpinDialog*>(shown()), nullptr);
    shown()->close();
    app->step(40);
    ASSERT_NE(dynamic_cast<PiggyBankDlg*>(shown()), nullptr);
    // A closed dialog leaves the queue, so of the three only the piggy bank remains.
    EXPECT_EQ(map->getRegisteredPopupCount(), 1);
    EXPECT_EQ(data()->getLastWinStreakShowTime(), 0) << "the greeting shows the streak without marking the day";
    EXPECT_TRUE(map->getMapNode("btn_streak")->isVisible());
    // From Monday noon, 36 hours lead to the end of Tuesday; this label counts in hours, unlike
    // the fox gift's, which splits off days.
    EXPECT_EQ(textOf(DialogKit::find(map->getMapNode("btn_streak"), "time")), "36:00:00");

    // Called this way, the dialog joins the queue behind the piggy bank and the day is marked, in
    // the player data as well as in the store.
    map->showWinStreakDlg(false);
    EXPECT_EQ(map->getRegisteredPopupCount(), 2);
    EXPECT_EQ(data()->getLastWinStreakShowTime(), GameClock::now());
    EXPECT_EQ(settings()->getStringForKey("streaktime", ""), GameData::formatTime(GameClock::now()));
    // An hour later it is 13:00 on the same day, so the second request adds no dialog.
    GameClock::advance(3600);
    map->showWinStreakDlg(false);
    EXPECT_EQ(map->getRegisteredPopupCount(), 2) << "once a local day";
}

TEST_F(LevelSelectSceneTest, FirstVisitShowsLevel15ThenScrollsDownToTheCurrentLevel) {
    writeLevels(40);
    storeTopLevel(5);
    openMap();
    ASSERT_TRUE(data()->isFirstLevelShow());
    eng::ui::ScrollView* view = map->getScrollView();
    // The flag is cleared once the first-visit placement is done, which makes it the signal that
    // the scroll down is starting.
    ASSERT_TRUE(app->stepUntil([this] { return !data()->isFirstLevelShow(); }, kEnterFrames));
    // Level 15 lies past the block's end, so the map starts from its top; one frame of the
    // scroll down may have run.
    const float start = std::min(map->getOffsetForLevel(15) - 426.66666f, view->getInnerContainerSize().height - 1280.0f);
    // Makes sure the start lies well above the bottom; otherwise ending at offset 0 would not
    // prove that the map scrolled.
    EXPECT_GT(start, 600.0f);
    // The tolerance of 15 leaves room for the one frame of scrolling that may already have run.
    EXPECT_NEAR(view->getContentOffset().y, -start, 15.0f);
    app->step(100);  // 1.5 s
    EXPECT_NEAR(view->getContentOffset().y, 0.0f, 0.01f) << "level 5 lies within the first screen";
    // Reads with a default of true, so a flag that was never written would fail as well.
    EXPECT_FALSE(settings()->getBoolForKey("ifls", true));

    // Later visits start at the current level.
    openMap();
    app->step(kEnterFrames);
    // Level 5 fits on the first screen, so the view rests at the bottom without the tour from
    // level 15.
    EXPECT_NEAR(map->getScrollView()->getContentOffset().y, 0.0f, 0.01f);
}

TEST_F(LevelSelectSceneTest, AWonLevelOpensTheNextLevelsStartDialog) {
    writeLevels(40);
    storeTopLevel(8);
    enterMap();
    LevelManager* manager = LevelManager::getInstance();
    // Puts the manager on level 7 as if the player had just come back from it.
    ASSERT_TRUE(manager->setCurrentLevel(7));
    map->showResultDlg();
    app->step(40);
    EXPECT_EQ(LevelStartDialog::_instance, nullptr) << "level 7 is not won";
    // Reaching the target count is what makes a level won; the same call that did nothing before
    // now leads on.
    manager->getCurrentLevel()->doneTarget = manager->getCurrentLevel()->targetCount;
    map->showResultDlg();
    app->step(40);
    // Showing the result also moves the manager on from 7 to 8, the level the dialog is for.
    EXPECT_EQ(manager->getLevelId(), 8);
    ASSERT_NE(LevelStartDialog::_instance, nullptr);
    EXPECT_EQ(dialogOnMap<LevelStartDialog>(), LevelStartDialog::_instance);
}

TEST_F(LevelSelectSceneTest, FeatureButtonsFollowTheirPeriodsAndTheWheelBadgeItsState) {
    auto owned = std::make_unique<RecordingHost>();
    // The bridge takes over ownership, so this raw pointer is good only until the host is replaced
    // at the end of the test.
    RecordingHost* host = owned.get();
    VumoBridge::setHost(std::move(owned));
    GameClock::setFake(dayAt(3, 12));
    writeLevels(40);
    storeTopLevel(20);
    openMap();
    ASSERT_FALSE(host->callsOf("setCurrentScene").empty());
    EXPECT_EQ(host->callsOf("setCurrentScene").back().argument, "LevelMap");
    EXPECT_TRUE(map->getMapNode("btn_foxGift")->isVisible());
    // On Wednesday noon the gift period has 36 hours left.
    EXPECT_EQ(textOf(DialogKit::find(map->getMapNode("btn_foxGift"), "lbl_time")), "1D:12:00:00");
    EXPECT_FALSE(map->getMapNode("btn_streak")->isVisible()) << "no win streak on a Wednesday";
    EXPECT_TRUE(map->getMapNode("btn_challenge")->isVisible());
    EXPECT_TRUE(map->getMapNode("btn_purchaseFirst")->isVisible());
    data()->setStarterPack();
    // The button does not follow the purchase by itself here; the map is told to look again.
    map->refreshStarterPack();
    EXPECT_FALSE(map->getMapNode("btn_purchaseFirst")->isVisible());

    struct Badge {
        int state;
        bool waited;
        bool video;
        bool shown;
    };
    // The badge needs the waiting time to be over, and state 1 needs a video on offer too. State 1
    // without a video shows none, state 2 shows one without a video, and state 0 shows none even
    // when both are there.
    const Badge badges[] = {{0, true, true, false}, {1, true, true, true},  {1, true, false, false},
                            {2, true, false, true}, {2, false, true, false}, {1, false, true, false}};
    for (const Badge& b : badges) {
        SCOPED_TRACE(testing::Message() << b.state << b.waited << b.video);
        data()->setCurrentSpinnerState(b.state);
        // Puts the wheel's time 10 seconds behind the clock for a wait that is over and 10 seconds
        // ahead for one still running.
        data()->setSpinnerStartTime(GameClock::now() + (b.waited ? -10 : 10));
        host->videoAvailable = b.video;
        // The badge is worked out again each frame, so one step is enough.
        app->step();
        EXPECT_EQ(DialogKit::find(map->getMapNode("btn_spinner"), "mark")->isVisible(), b.shown);
    }
    // Takes the recording host out again so that it does not stay behind for other tests.
    VumoBridge::setHost(nullptr);
}

// 1080 levels need the segment pictures several times over, so the button and the indicator have
// to agree far from the first cycle.
TEST_F(LevelSelectSceneTest, TheLastOfAThousandAndEightyLevelsIsReachedAcrossCycles) {
    writeLevels(1080);
    storeTopLevel(99999);
    enterMap();
    // The stored 99999 is cut down to one past the last level, which stands for all levels passed.
    EXPECT_EQ(data()->getTopLevel(), 1081);
    LevelButton* last = buttonOf(1080);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->getHolder()->isVisible());
    EXPECT_TRUE(last->getButton()->isEnabled());
    EXPECT_GT(screenY(last), 0.0f);
    EXPECT_LT(screenY(last), 1280.0f);
    // Either no segment covers level 1081 or its button is hidden; both are accepted.
    EXPECT_FALSE(buttonOf(1081) && buttonOf(1081)->getHolder()->isVisible()) << "no level past the index";
    const eng::Vec2 expected = map->getPositionForLevel(1080) + eng::Vec2(0, 60);
    EXPECT_NEAR(map->getLevelIndicator()->getPositionY(), expected.y, 0.5f);
    // Compares two routes to the same point on the screen: the button's own place in its segment,
    // and the position the map calculates for level 1080. Taking 60 off the indicator's height
    // gives that position back.
    EXPECT_NEAR(last->getHolder()->getParent()->convertToWorldSpace(last->getHolder()->getPosition()).y,
                map->getScrollView()->getInnerContainer()->convertToWorldSpace(expected - eng::Vec2(0, 60)).y, 0.5f)
        << "the indicator stands over the button that shows level 1080";
}

TEST_F(LevelSelectSceneTest, ChallengeButtonCoversTheMapAndPushesTheChallenge) {
    writeLevels(40);
    storeTopLevel(5);
    enterMap();
    ASSERT_TRUE(map->getMapNode("btn_challenge")->isVisible());
    app->tap(map->getMapNode("btn_challenge")->convertToWorldSpaceAR(eng::Vec2::ZERO));
    // The push waits for the cover to close over the map, hence up to 200 frames.
    ASSERT_TRUE(app->stepUntil([this] { return app->director().getSceneStackSize() == 2; }, 200));
    EXPECT_NE(ChallengeScene::_instance, nullptr);
    EXPECT_NE(LevelSelectScene::_instance, nullptr) << "the map stays underneath";
}

TEST_F(LevelSelectSceneTest, QueuedDialogsCoverTheFeatureButtons) {
    // Queues one greeting, the piggy bank; the fixture's Friday and wheel state keep the others
    // away.
    settings()->setIntegerForKey("currentpiggycount", 55);
    writeLevels(40);
    storeTopLevel(5);
    enterMap();
    ASSERT_EQ(map->getRegisteredPopupCount(), 1);
    eng::Node* spinner = map->getMapNode("btn_spinner");
    // The order decides who gets a touch where nodes overlap, so the popup layer must be above the
    // button.
    EXPECT_GT(map->getPopupLayer()->getLocalZOrder(), spinner->getLocalZOrder());
    // Taps the exact spot of the wheel button, which the dialog now covers. Had the tap gone
    // through, the wheel's dialog would have made the count 2.
    app->tap(spinner->convertToWorldSpaceAR(eng::Vec2::ZERO));
    app->step(20);
    EXPECT_EQ(map->getRegisteredPopupCount(), 1) << "the piggy bank takes the tap, not the wheel button beneath";
}

TEST_F(LevelSelectSceneTest, ALayoutWithoutItsNodesStillOpensTheMapAndSaysWhatIsMissing) {
    writeLevels(40);
    storeTopLevel(5);
    // Leaves only a bare root, so every node the map looks for is missing.
    env->writeDataFile("new/Scene/LevelSelectScene.csb", "{\"type\": \"Node\", \"name\": \"root\"}");
    LogCapture log;
    enterMap();
    ASSERT_NE(map, nullptr);
    // Each missing node is reported once, by its full path in the layout.
    EXPECT_EQ(log.count("new/Scene/LevelSelectScene.csb: no node top_bar"), 1);
    EXPECT_EQ(log.count("new/Scene/LevelSelectScene.csb: no node map/seg1"), 1);
    EXPECT_EQ(log.count("new/Scene/LevelSelectScene.csb: no node btn_quest"), 1);
    // Without segments there is no cycle, so code that works with the cycle length has to cope
    // with zero.
    EXPECT_EQ(map->getCycleLevelCount(), 0);
    // The coin change, the scroll and the key each reach code that normally works on the missing
    // nodes; the test gets to its last line only if all three manage without them.
    data()->plusCoin(3);
    map->getScrollView()->setContentOffset(eng::Vec2(0, -500));
    app->pressKey(static_cast<eng::KeyCode>(140));
    app->step(40);
    EXPECT_NE(LevelStartDialog::_instance, nullptr) << "levels can still be started";
}

TEST_F(LevelSelectSceneTest, ButtonsShowTheirStarsAndLockAboveTheTopLevel) {
    writeLevels(40);
    storeTopLevel(5);
    // The 7 is shown as 3 stars, the most a button has. Level 6 shows none despite its stored 3,
    // because it lies above top level 5.
    const int stored[] = {0, 1, 2, 3, 7, 3};  // levels 1..6; 7 is a damaged value, 6 is not reached
    const int shown[] = {0, 1, 2, 3, 3, 0};
    // Written before the map opens, under the keys star1 to star6.
    for (int i = 0; i < 6; ++i) settings()->setIntegerForKey("star" + std::to_string(i + 1), stored[i]);
    openMap();
    for (int level = 1; level <= 6; ++level) {
        SCOPED_TRACE(level);
        LevelButton* button = buttonOf(level);
        ASSERT_NE(button, nullptr);
        int visible = 0;
        // Each visible star adds 1, so the sum is the number of stars on show.
        for (const char* star : {"star1", "star2", "star3"}) visible += DialogKit::find(button->getHolder(), star)->isVisible();
        EXPECT_EQ(visible, shown[level - 1]);
        EXPECT_EQ(button->getButton()->isEnabled(), level <= 5);
        // An open level shows the picture of its mode, for example level 3 with mode 4 and cat3,
        // while level 6 shows the lock whatever its mode.
        const std::string picture = level <= 5 ? "new/images/" + std::string(kModeImages[modeOf(level)]) + ".png" : "new/images/locklv.png";
        EXPECT_TRUE(endsWith(pictureOf(button), picture)) << pictureOf(button);
    }
}

}  // namespace
