// A level attempt recorded the way the desktop game records it (the attempt begins as the
// level's scene is built, touches go in through the engine's input queue), then played again
// from its log on a fresh engine and player.
#include <gtest/gtest.h>
#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include "board/Board.h"
#include "bubbles/SpawnManager.h"
#include "cache/SoundManager.h"
#include "core/GameClock.h"
#include "core/GameState.h"
#include "data/AchievementManager.h"
#include "data/GameData.h"
#include "engine/files/FileUtils.h"
#include "engine/layout/NodeSearch.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/storage/SettingsStore.h"
#include "gameplay/GamePlayLayer.h"
#include "gameplay/TeachDlg.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "sim/ReplayCrashNote.h"
#include "sim/ReplayLog.h"
#include "sim/ReplayPlayer.h"
#include "sim/ReplayRecorder.h"
#include "sim/ShotBot.h"
#include "sim/SimTrace.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"
#include "ui/Popup.h"

namespace {

// Monday 1 January 2024, 12:00 UTC.
constexpr GameClock::Seconds START = 1704110400;
constexpr int READY_FRAMES = 60 * 30;
// A popup drops in for 0.45 s before its buttons sit still.
constexpr int POPUP_SETTLE_FRAMES = 40;

// Drives one attempt of level 1 played by touches, on a player whose top level (7) unlocks the
// rocket with a stock of 2: what the replay must make again for the rocket to fire.
class Attempt {
public:
    // `seed` 0: a fresh seed, as the game draws it. With `everyAttempt` each scene built
    // later (a restart) begins its own log, as in the game.
    explicit Attempt(const std::string& dataDir, uint32_t seed = 7, bool everyAttempt = false) {
        if (seed != 0) recorder.seedSource = [seed] { return seed; };
        eng::FileUtils::getInstance()->setWritablePath(dataDir);
        GameClock::setTimeZone("UTC");
        GameClock::setFake(START);
        eng::SettingsStore::getInstance()->setIntegerForKey("toplevel", 7);
        eng::SettingsStore::getInstance()->setIntegerForKey("booster0", 2);
        app = std::make_unique<eng::HeadlessApp>();
        app->director().setRenderer(nullptr);
        LevelManager* levels = LevelManager::getInstance();
        levels->load();
        levels->setCurrentLevel(1);
        levels->getCurrentLevel()->initBubbleCollection();
        GamePlayLayer::onCreateScene = [this, dataDir] {
            EXPECT_TRUE(recorder.beginAttempt(dataDir + "replays/", app->director().getInputQueue(), "test", error))
                << error;
        };
        app->runScene(GamePlayLayer::createScene());
        if (!everyAttempt) GamePlayLayer::onCreateScene = nullptr;
        layer = GamePlayLayer::_instance;
    }

    ~Attempt() {
        GamePlayLayer::onCreateScene = nullptr;
        recorder.finish();
        recorder.detach();
        SoundManager::getInstance()->setMusicStop();
        SpawnManager::destroyInstance();
        eng::SpriteFrameCache::destroyInstance();
        app.reset();
        LevelManager::destroyInstance();
        AchievementManager::destroyInstance();
        GameData::destroyInstance();
        eng::SettingsStore::destroyInstance();
        GameState::reset();
        GameClock::clearFake();
        GameClock::setTimeZone("");
    }

    bool ready() const {
        return GameState::_state == GameState::WAITING && layer->cannonReady && layer->currentBubble &&
               !GameState::_isPaused && !layer->touchActive && !dialog();
    }

    eng::Node* dialog() const {
        for (eng::Node* child : layer->getChildren()) {
            if (dynamic_cast<Popup*>(child)) return child;
        }
        return nullptr;
    }

    // Steps until a shot is taken, closing the tutorial on the way.
    bool waitUntilReady() {
        int dialogFrames = 0;
        for (int i = 0; i < READY_FRAMES; ++i) {
            if (ready()) return true;
            eng::Node* open = dialog();
            dialogFrames = open ? dialogFrames + 1 : 0;
            if (dynamic_cast<TeachDlg*>(open) && dialogFrames > POPUP_SETTLE_FRAMES) {
                tap(eng::seekNodeByName(open, "btn_close")->convertToWorldSpaceAR(eng::Vec2::ZERO));
                dialogFrames = 0;
            }
            app->step();
        }
        return ready();
    }

    void tap(const eng::Vec2& at) {
        app->touchDown(at);
        app->step();
        app->touchUp(at);
        app->step();
    }

    // Press on the aim, drag to it, release: one frame each, or all three in one frame.
    void shoot(float angle, bool withinOneFrame = false) {
        const eng::Vec2 release = ShotBot::aimPoint(layer->cannonPos, angle);
        const eng::Vec2 press = layer->cannonPos + (release - layer->cannonPos) * 0.6f;
        app->touchDown(press);
        if (!withinOneFrame) app->step();
        app->touchMove(release);
        if (!withinOneFrame) app->step();
        app->touchUp(release);
        app->step();
    }

    // The window goes to the background for `frames` frames, as the game pauses there.
    void background(int frames) {
        recorder.markBackground(true);
        app->director().pause();
        app->step(frames);
        recorder.markBackground(false);
        app->director().resume();
    }

    void pressRocket() { tap(eng::seekNodeByName(layer, "btn_booster1")->convertToWorldSpaceAR(eng::Vec2::ZERO)); }

    std::unique_ptr<eng::HeadlessApp> app;
    GamePlayLayer* layer = nullptr;
    ReplayRecorder recorder;
    std::string error;
};

int countOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

struct Recording {
    std::string path;
    std::string trace;
};

// Two shots, the second fired by a press and a release within one frame, the first paused in
// its flight by a trip to the background, then the rocket, then the shot that frees the bird.
Recording recordShotsAndARocket(const std::string& dataDir) {
    Recording recording;
    Attempt attempt(dataDir);
    EXPECT_TRUE(attempt.recorder.isRecording());
    for (float angle : {-20.0f, 18.0f}) {
        EXPECT_TRUE(attempt.waitUntilReady());
        attempt.shoot(angle, angle > 0.0f);
        if (angle < 0.0f) attempt.background(90);
    }
    EXPECT_TRUE(attempt.waitUntilReady());
    const int movesBefore = attempt.layer->level->remainMove;
    attempt.pressRocket();
    attempt.app->step(30);
    attempt.shoot(10.0f);
    EXPECT_TRUE(attempt.waitUntilReady());
    EXPECT_EQ(attempt.layer->level->remainMove, movesBefore) << "the rocket costs no move";
    attempt.shoot(-5.0f);
    attempt.app->stepUntil([&] { return attempt.layer->levelResult != 0; }, 60 * 20);
    EXPECT_EQ(attempt.layer->levelResult, 1) << attempt.recorder.trace().text();
    attempt.recorder.finish();
    recording.path = attempt.recorder.path();
    recording.trace = attempt.recorder.trace().text();
    return recording;
}

ReplayPlayer::Result replay(const ReplayLog& log, const std::string& name, const std::string& dataDir,
                            std::string& trace) {
    eng::FileUtils::getInstance()->createDirectories(dataDir);
    SimTrace played;
    ReplayPlayer::Result result;
    std::string error;
    EXPECT_TRUE(ReplayPlayer::play(log, name, dataDir, played, result, error)) << error;
    trace = played.text();
    return result;
}

TEST(ReplayRecorderTest, ARecordedAttemptReplaysToTheSameTrace) {
    TestEnvironment env;
    const Recording recording = recordShotsAndARocket(env.writablePath());
    ReplayLog log;
    std::string error;
    ASSERT_TRUE(ReplayLog::load(recording.path, log, error)) << error;
    ASSERT_TRUE(log.end.present);
    EXPECT_EQ(log.header.source, "test");
    EXPECT_TRUE(log.header.clockRuns);
    EXPECT_EQ(log.aims.size(), 4u) << "three shots and the rocket";
    EXPECT_EQ(log.end.outcome, "won");
    ASSERT_EQ(log.pauses.size(), 2u);
    EXPECT_EQ(log.pauses[1].frame - log.pauses[0].frame, 90u);
    EXPECT_EQ(countOf(recording.trace, "\"type\":\"shot\""), 4);
    EXPECT_EQ(log.end.hash, ReplayLog::hashText(ReplayLog::fnv1a64(recording.trace)));

    std::string trace;
    const ReplayPlayer::Result result = replay(log, recording.path, env.writablePath() + "again/", trace);
    EXPECT_EQ(trace, recording.trace);
    EXPECT_EQ(result.hash, log.end.hash);
    EXPECT_EQ(result.frames, log.end.frames);
    EXPECT_EQ(SimRun::outcomeName(result.outcome), log.end.outcome);
}

TEST(ReplayRecorderTest, ALogCutShortReplaysUpToItsEnd) {
    TestEnvironment env;
    const Recording recording = recordShotsAndARocket(env.writablePath());
    ReplayLog full;
    std::string error;
    ASSERT_TRUE(ReplayLog::load(recording.path, full, error)) << error;
    // As a crash leaves it: up to the third aim's line, and half of that line.
    std::string text = full.text();
    std::size_t third = 0;
    for (int i = 0; i < 3; ++i) third = text.find("\"aim\"", third + 1);
    ASSERT_NE(third, std::string::npos);
    text.resize(third + 3);
    ReplayLog cut;
    ASSERT_TRUE(ReplayLog::parse(text, cut, error)) << error;
    EXPECT_TRUE(cut.cutShort);
    EXPECT_FALSE(cut.end.present);
    EXPECT_EQ(cut.aims.size(), 2u);

    std::string trace;
    const ReplayPlayer::Result result = replay(cut, "cut.jsonl", env.writablePath() + "again/", trace);
    // Everything up to the cut plays as it did; after it the level waits without input.
    const std::string played = trace.substr(0, trace.rfind("{\"type\":\"end\""));
    EXPECT_EQ(recording.trace.compare(0, played.size(), played), 0) << trace;
    EXPECT_EQ(countOf(played, "\"type\":\"shot\""), 2);
    EXPECT_EQ(result.outcome, SimRun::Outcome::Unfinished);
    EXPECT_EQ(result.frames, cut.lastFrame() + ReplayPlayer::GRACE_FRAMES);
    bool same = true;
    EXPECT_NE(ReplayPlayer::verdict(cut, result, same).find("no end line"), std::string::npos);
    EXPECT_FALSE(same);
}

TEST(ReplayRecorderTest, AChangedLevelFileIsRefusedBeforeAnythingPlays) {
    TestEnvironment env;
    const Recording recording = recordShotsAndARocket(env.writablePath());
    ReplayLog log;
    std::string error;
    ASSERT_TRUE(ReplayLog::load(recording.path, log, error)) << error;
    log.header.levelHash = "0x0123456789abcdef";
    SimTrace trace;
    ReplayPlayer::Result result;
    EXPECT_FALSE(ReplayPlayer::play(log, recording.path, env.writablePath(), trace, result, error));
    EXPECT_NE(error.find("level 1 has changed since the log was made"), std::string::npos) << error;
    EXPECT_EQ(trace.text(), "");
}

TEST(ReplayRecorderTest, AStalledTurnNamesTheLogAndEndsItAsStalled) {
    TestEnvironment env;
    std::string path;
    {
        Attempt attempt(env.writablePath());
        ASSERT_TRUE(attempt.waitUntilReady());
        path = attempt.recorder.path();
        EXPECT_NE(ReplayCrashNote::line().find("input log of this level attempt: " + path), std::string::npos);
        LogCapture log;
        attempt.shoot(-20.0f);
        attempt.layer->board->holdTurn();
        attempt.app->step(31 * 60);
        EXPECT_EQ(log.count("Board: turn stalled for 30 s"), 1);
        EXPECT_EQ(log.count(", replay " + path), 1);
        EXPECT_FALSE(attempt.recorder.isRecording()) << "the stall ends the attempt's log";
        EXPECT_EQ(ReplayCrashNote::line(), "");
    }
    ReplayLog log;
    std::string error;
    ASSERT_TRUE(ReplayLog::load(path, log, error)) << error;
    EXPECT_EQ(log.end.outcome, "stalled");
}

TEST(ReplayRecorderTest, ARestartEndsTheLogOfTheAttemptLeftAndBeginsAnother) {
    TestEnvironment env;
    std::string left;
    std::string trace;
    {
        Attempt attempt(env.writablePath(), 7, true);
        ASSERT_TRUE(attempt.waitUntilReady());
        attempt.shoot(-20.0f);
        ASSERT_TRUE(attempt.waitUntilReady());
        left = attempt.recorder.path();
        trace = attempt.recorder.trace().text();
        GamePlayLayer* before = attempt.layer;
        // The settings, then their restart, by taps.
        attempt.tap(eng::seekNodeByName(before, "btn_setting")->convertToWorldSpaceAR(eng::Vec2::ZERO));
        attempt.app->step(POPUP_SETTLE_FRAMES);
        ASSERT_NE(attempt.dialog(), nullptr);
        attempt.tap(eng::seekNodeByName(attempt.dialog(), "btn_restart")->convertToWorldSpaceAR(eng::Vec2::ZERO));
        ASSERT_TRUE(attempt.app->stepUntil([&] { return GamePlayLayer::_instance != before; }, 60 * 5));
        EXPECT_TRUE(attempt.recorder.isRecording());
        EXPECT_NE(attempt.recorder.path(), left);
    }
    ReplayLog log;
    std::string error;
    ASSERT_TRUE(ReplayLog::load(left, log, error)) << error;
    // The restart resets the level before the next scene is built: the end reads none of it.
    EXPECT_EQ(log.end.outcome, "left");
    EXPECT_EQ(log.aims.size(), 1u);
    std::string replayed;
    const ReplayPlayer::Result result = replay(log, left, env.writablePath() + "again/", replayed);
    EXPECT_EQ(result.hash, log.end.hash) << replayed;
    EXPECT_EQ(replayed.compare(0, trace.size(), trace), 0);
}

TEST(ReplayRecorderTest, EveryAttemptGetsItsOwnLogAndSeed) {
    TestEnvironment env;
    std::string first, second;
    ReplayLog logs[2];
    for (std::string* path : {&first, &second}) {
        Attempt attempt(env.writablePath(), 0);
        *path = attempt.recorder.path();
    }
    EXPECT_NE(first, second);
    std::string error;
    ASSERT_TRUE(ReplayLog::load(first, logs[0], error)) << error;
    ASSERT_TRUE(ReplayLog::load(second, logs[1], error)) << error;
    EXPECT_NE(logs[0].header.seed, logs[1].header.seed);
    // Closed without an end: as the window closing mid-level leaves it.
    EXPECT_EQ(logs[0].end.outcome, "unfinished");
}

TEST(ReplayCrashNoteTest, ACrashWritesTheLogsNameAndStillDiesOfItsSignal) {
    EXPECT_EXIT(
        {
            ReplayCrashNote::install("game");
            ReplayCrashNote::setLog("/data/replays/000007-level3.jsonl");
            std::raise(SIGSEGV);
        },
        testing::KilledBySignal(SIGSEGV),
        "game: crashed; the input log of this level attempt: /data/replays/000007-level3.jsonl");
}

}  // namespace
