/*
 * Drives the static AudioEngine calls against the silent backend, which keeps a record of each
 * play instead of making sound, so a test can compare what it asked for with what was kept. The
 * fixture writes three small files to a temporary directory and points FileUtils there, because a
 * name has to resolve to a file before a play gets an id. The engine's backend, the FileUtils
 * instance and the log sink outlive a single test. TearDown therefore resets all three, and the
 * next test starts with no voices, no remembered lookups and ids counted from the beginning.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using eng::AudioEngine;
using eng::AudioState;
using eng::SilentAudioBackend;

namespace {

// The sink is a plain function with no state of its own, so the lines it receives are kept at
// namespace scope. emplace_back copies the text, so a line need not outlive the call.
std::vector<std::string> gLogLines;
void captureLog(const char* line) { gLogLines.emplace_back(line); }

// The silent backend never opens the files, so any bytes will do.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/audio-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _dir = pattern;
        fs::create_directories(_dir + "/sounds");
        for (const char* name : {"sounds/click.ogg", "sounds/bomb.ogg", "sounds/cover.ogg"}) {
            // The temporary stream is closed at the end of the statement, so the file is complete
            // before anything looks it up.
            std::ofstream(_dir + "/" + name) << "sound";
        }
        eng::FileUtils::getInstance()->setSearchPaths({_dir});
        // The list is emptied before the sink goes in, so the counts in a test cover that test's
        // lines alone.
        gLogLines.clear();
        eng::setLogSink(captureLog);
    }

    void TearDown() override {
        // Ending the engine drops whichever backend the test used along with its voices; the next
        // use of the engine makes a new one.
        AudioEngine::end();
        eng::FileUtils::destroyInstance();
        eng::setLogSink(nullptr);
        // With an error_code, remove_all reports a failure through it instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    // Gives null when the installed backend is of another type, which is how the tests tell the
    // silent one from the rest.
    static SilentAudioBackend* silent() { return dynamic_cast<SilentAudioBackend*>(AudioEngine::getBackend()); }

    std::string _dir;
};

// The first play passes its own volume and the second leaves it out, so both the given 0.3 and the
// default 1.0 are read back. Playing a file is enough to mark it as cached, with no preload before
// it.
TEST_F(AudioEngineTest, SilentBackendIsTheDefaultAndRecordsEachPlay) {
    ASSERT_NE(silent(), nullptr);
    const int click = AudioEngine::play2d("sounds/click.ogg", false, 0.3f);
    const int music = AudioEngine::play2d("sounds/cover.ogg", true);
    ASSERT_GE(click, 0);
    EXPECT_NE(click, music);
    EXPECT_EQ(silent()->lastId(), music);
    const SilentAudioBackend::Voice* voice = silent()->voice(click);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->file, "sounds/click.ogg");
    EXPECT_FALSE(voice->loop);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(click), 0.3f);
    EXPECT_TRUE(silent()->voice(music)->loop);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(music), 1.0f);
    EXPECT_TRUE(silent()->isCached("sounds/click.ogg"));
    EXPECT_EQ(AudioEngine::getState(click), AudioState::Playing);
}

TEST_F(AudioEngineTest, OneIdWalksThroughPauseResumeAndStop) {
    const int id = AudioEngine::play2d("sounds/cover.ogg", true, 0.3f);
    // pause, resume and stop are static and share one signature, so plain function pointers can
    // hold them and the walk becomes a table.
    struct Step {
        void (*act)(int);
        AudioState expected;
    };
    // Pause and resume come twice in a row to show that repeating them changes nothing. The last
    // two rows show that Stopped is final: neither resume nor pause leads out of it.
    const Step steps[] = {
        {AudioEngine::pause, AudioState::Paused},   {AudioEngine::pause, AudioState::Paused},
        {AudioEngine::resume, AudioState::Playing}, {AudioEngine::resume, AudioState::Playing},
        {AudioEngine::stop, AudioState::Stopped},   {AudioEngine::resume, AudioState::Stopped},
        {AudioEngine::pause, AudioState::Stopped},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].act(id);
        EXPECT_EQ(AudioEngine::getState(id), steps[i].expected) << "step " << i;
    }
    // The id was played at 0.3 and is stopped by now, so the new 0.8 is ignored and 0.3 still
    // reads back.
    AudioEngine::setVolume(id, 0.8f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.3f) << "a stopped id keeps its last volume";
}

TEST_F(AudioEngineTest, AllCallsReachEveryIdButLeaveStoppedOnesStopped) {
    const int music = AudioEngine::play2d("sounds/cover.ogg", true);
    const int effect = AudioEngine::play2d("sounds/click.ogg");
    // This one is paused by itself before pauseAll. resumeAll keeps no memory of that and sets it
    // playing with the others.
    const int pausedAlone = AudioEngine::play2d("sounds/bomb.ogg");
    const int stopped = AudioEngine::play2d("sounds/bomb.ogg");
    AudioEngine::pause(pausedAlone);
    AudioEngine::stop(stopped);

    AudioEngine::pauseAll();
    for (int id : {music, effect, pausedAlone}) EXPECT_EQ(AudioEngine::getState(id), AudioState::Paused) << id;
    EXPECT_EQ(AudioEngine::getState(stopped), AudioState::Stopped);

    AudioEngine::resumeAll();
    for (int id : {music, effect, pausedAlone}) EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing) << id;
    EXPECT_EQ(AudioEngine::getState(stopped), AudioState::Stopped);

    AudioEngine::stopAll();
    for (int id : {music, effect, pausedAlone}) EXPECT_EQ(AudioEngine::getState(id), AudioState::Stopped) << id;
}

TEST_F(AudioEngineTest, VolumesAreClampedToZeroToOne) {
    // The starting volume goes through the same clamp as setVolume: 1.5 is kept as 1.0.
    const int id = AudioEngine::play2d("sounds/cover.ogg", true, 1.5f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 1.0f);
    // Pairs of given and kept volume. NAN needs its own row because its comparisons are false, so
    // a clamp built on them alone could let it through; it has to end as 0.
    const float cases[][2] = {{-0.2f, 0.0f}, {0.3f, 0.3f}, {7.0f, 1.0f}, {NAN, 0.0f}, {0.0f, 0.0f}};
    for (const auto& [given, kept] : cases) {
        AudioEngine::setVolume(id, given);
        EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), kept) << given;
    }
}

TEST_F(AudioEngineTest, UnknownIdsAreHarmless) {
    const int id = AudioEngine::play2d("sounds/click.ogg", false, 0.5f);
    // Only one sound has been played, so id + 1 has not been handed out yet. It must read as
    // Error, just like the negative and the far too large ids.
    for (int unknown : {AudioEngine::INVALID_ID, id + 1, 99999, -7}) {
        AudioEngine::pause(unknown);
        AudioEngine::resume(unknown);
        AudioEngine::setVolume(unknown, 0.1f);
        AudioEngine::stop(unknown);
        EXPECT_EQ(AudioEngine::getState(unknown), AudioState::Error) << unknown;
        EXPECT_EQ(AudioEngine::getVolume(unknown), 0.0f);
    }
    // The real voice shows that none of the calls above landed on it by mistake: it still plays at
    // 0.5, not at 0.1.
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.5f);
    EXPECT_TRUE(gLogLines.empty());
}

// Two plays and a preload of the same missing name add one log line between them. The empty name
// counts as another name and brings the total to two.
TEST_F(AudioEngineTest, MissingFileGivesInvalidIdAndOneLogLinePerName) {
    EXPECT_EQ(AudioEngine::play2d("sounds/nothere.ogg"), AudioEngine::INVALID_ID);
    EXPECT_EQ(AudioEngine::play2d("sounds/nothere.ogg", true), AudioEngine::INVALID_ID);
    AudioEngine::preload("sounds/nothere.ogg");
    ASSERT_EQ(gLogLines.size(), 1u);
    EXPECT_NE(gLogLines[0].find("sounds/nothere.ogg"), std::string::npos);
    EXPECT_EQ(AudioEngine::play2d(""), AudioEngine::INVALID_ID);
    EXPECT_EQ(gLogLines.size(), 2u);
    // A name that does not resolve is turned away before the backend hears of it: no voice, no
    // preload record, and lastId still at its starting -1.
    EXPECT_TRUE(silent()->voices().empty());
    EXPECT_TRUE(silent()->preloads().empty());
    EXPECT_EQ(silent()->lastId(), -1);
}

// A sound's file is looked up once: taken away behind the game's back it still plays from
// where it was found, until the search paths change (or FileUtils starts again); then it is
// missing, logged once, and a file put back is found on the next change.
TEST_F(AudioEngineTest, ASoundsFileIsLookedUpOnceUntilTheSearchPathsChange) {
    ASSERT_NE(AudioEngine::play2d("sounds/click.ogg"), AudioEngine::INVALID_ID);
    fs::remove(_dir + "/sounds/click.ogg");
    EXPECT_NE(AudioEngine::play2d("sounds/click.ogg"), AudioEngine::INVALID_ID);
    EXPECT_TRUE(gLogLines.empty());

    // The paths are the same as before; it is the call itself that drops the remembered lookups,
    // so the removed file is now noticed.
    eng::FileUtils::getInstance()->setSearchPaths({_dir});
    EXPECT_EQ(AudioEngine::play2d("sounds/click.ogg"), AudioEngine::INVALID_ID);
    EXPECT_EQ(AudioEngine::play2d("sounds/click.ogg"), AudioEngine::INVALID_ID);
    EXPECT_EQ(gLogLines.size(), 1u);

    std::ofstream(_dir + "/sounds/click.ogg") << "sound";
    // A failed lookup is remembered too, so the restored file stays missing until FileUtils starts
    // again below.
    EXPECT_EQ(AudioEngine::play2d("sounds/click.ogg"), AudioEngine::INVALID_ID);
    eng::FileUtils::destroyInstance();
    // A new FileUtils instance does not have the test's directory, so the search path must be set
    // again before the play.
    eng::FileUtils::getInstance()->setSearchPaths({_dir});
    const int id = AudioEngine::play2d("sounds/click.ogg");
    ASSERT_NE(id, AudioEngine::INVALID_ID);
    EXPECT_EQ(silent()->voice(id)->file, "sounds/click.ogg");
    EXPECT_EQ(gLogLines.size(), 1u);
}

TEST_F(AudioEngineTest, PreloadAndUncacheTrackTheCache) {
    AudioEngine::preload("sounds/cover.ogg");
    AudioEngine::preload("sounds/click.ogg");
    AudioEngine::preload("sounds/cover.ogg");
    // The record lists calls in order and not distinct files, so the repeated cover appears twice.
    EXPECT_EQ(silent()->preloads(), (std::vector<std::string>{"sounds/cover.ogg", "sounds/click.ogg", "sounds/cover.ogg"}));

    const int music = AudioEngine::play2d("sounds/cover.ogg", true);
    const int click = AudioEngine::play2d("sounds/click.ogg");
    const int bomb = AudioEngine::play2d("sounds/bomb.ogg");
    // Uncaching a file also stops the voices playing it, while the music from another file goes
    // on.
    AudioEngine::uncache("sounds/click.ogg");
    EXPECT_FALSE(silent()->isCached("sounds/click.ogg"));
    EXPECT_EQ(AudioEngine::getState(click), AudioState::Stopped);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Playing);

    // The bomb was never preloaded, only played, and it is dropped and stopped like the rest.
    AudioEngine::uncacheAll();
    for (const char* name : {"sounds/cover.ogg", "sounds/bomb.ogg"}) EXPECT_FALSE(silent()->isCached(name));
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Stopped);
    EXPECT_EQ(AudioEngine::getState(bomb), AudioState::Stopped);
}

// A long headless run plays thousands of one-shots; the table stays bounded and the music keeps its state.
TEST_F(AudioEngineTest, OldOneShotsAreForgottenButLiveLoopsAreKept) {
    const int music = AudioEngine::play2d("sounds/cover.ogg", true, 0.3f);
    const int firstShot = AudioEngine::play2d("sounds/click.ogg");
    // Three times the table's size forces old voices out many times over, whatever the limit is
    // set to.
    const int total = static_cast<int>(SilentAudioBackend::kMaxVoices) * 3;
    for (int i = 0; i < total; ++i) AudioEngine::play2d("sounds/click.ogg");
    EXPECT_LE(silent()->voices().size(), SilentAudioBackend::kMaxVoices);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Playing);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(music), 0.3f);
    // The first shot's voice has long been pushed out, yet its id reads Stopped and not Error.
    // Error is left for ids that were never handed out, such as lastId + 1 below.
    EXPECT_EQ(AudioEngine::getState(firstShot), AudioState::Stopped);
    EXPECT_EQ(AudioEngine::getState(silent()->lastId()), AudioState::Playing);
    EXPECT_EQ(AudioEngine::getState(silent()->lastId() + 1), AudioState::Error);
}

TEST_F(AudioEngineTest, InstalledBackendServesUntilEnd) {
    auto installed = std::make_unique<SilentAudioBackend>();
    // The raw pointer is taken before the move, since the engine owns the backend afterwards. It
    // must not be used once end() has run.
    SilentAudioBackend* raw = installed.get();
    AudioEngine::setBackend(std::move(installed));
    EXPECT_EQ(AudioEngine::getBackend(), raw);
    AudioEngine::play2d("sounds/click.ogg");
    // Ids start at 0 in a new backend, so the first play showing up here proves that the installed
    // object served it.
    EXPECT_EQ(raw->lastId(), 0);

    AudioEngine::end();
    EXPECT_NE(silent(), nullptr);
    EXPECT_EQ(silent()->lastId(), -1) << "a fresh backend after end()";
}

}  // namespace
