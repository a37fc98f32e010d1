/*
 * Runs AudioEngine on the real SDL mixer backend, using SDL's dummy driver so that no sound
 * hardware is needed. The fixture generates two playable WAV files and one that cannot be decoded,
 * then points FileUtils at them. The driver is chosen through an environment variable that is read
 * when the device opens, so it has to be set before a test calls installMixer. TearDown ends the
 * engine and puts the variable back as it was. The last test picks a driver that does not exist
 * and checks the fall back to silence.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/sdl/SdlMixerAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using eng::AudioEngine;
using eng::AudioState;

namespace {

std::vector<std::string> gLogLines;
void captureLog(const char* line) { gLogLines.emplace_back(line); }

// Writes the lowest byte first, as WAV requires, whatever the byte order of the machine. For
// example 22050 is 0x5622, so with four bytes it goes out as 22 56 00 00.
void putLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A mono 16-bit PCM WAV of a 440 Hz tone: the mixer reads it with no outside tool.
void writeToneWav(const std::string& path, double seconds) {
    constexpr uint32_t kRate = 22050;
    // Two seconds give 44100 samples, and at two bytes each 88200 bytes of data.
    const uint32_t samples = static_cast<uint32_t>(seconds * kRate);
    std::string data;
    for (uint32_t i = 0; i < samples; ++i) {
        const double wave = std::sin(2.0 * M_PI * 440.0 * i / kRate);
        // The value goes through int16_t first because converting a negative double straight to an
        // unsigned type is undefined. A sample of -8000 becomes 0xE0C0, its two's complement form.
        putLe(data, static_cast<uint16_t>(static_cast<int16_t>(wave * 8000.0)), 2);
    }
    std::string wav = "RIFF";
    // The RIFF size leaves out its own eight-byte header: 4 bytes for WAVE, 24 for the format
    // chunk and 8 for the data header make 36. With 88200 bytes of data the field holds 88236.
    putLe(wav, static_cast<uint32_t>(36 + data.size()), 4);
    wav += "WAVEfmt ";
    // Length of the format chunk's body, the six fields that follow.
    putLe(wav, 16, 4);
    putLe(wav, 1, 2);  // PCM
    putLe(wav, 1, 2);  // mono
    putLe(wav, kRate, 4);
    // Bytes per second, then bytes per sample frame and bits per sample. The three must agree: one
    // channel of 16 bits is 2 bytes a frame, so 44100 bytes a second.
    putLe(wav, kRate * 2, 4);
    putLe(wav, 2, 2);
    putLe(wav, 16, 2);
    wav += "data";
    putLe(wav, static_cast<uint32_t>(data.size()), 4);
    wav += data;
    // Binary mode keeps sample bytes that happen to equal a newline from being translated.
    std::ofstream(path, std::ios::binary) << wav;
}

class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied into a string because the setenv below may invalidate what getenv
        // returned. An empty optional means the variable was not set at all, so TearDown removes
        // it instead of setting it.
        if (const char* driver = std::getenv("SDL_AUDIODRIVER")) _savedDriver = driver;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        char pattern[] = "/tmp/sdl-audio-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _dir = pattern;
        fs::create_directories(_dir + "/sounds");
        writeToneWav(_dir + "/sounds/tone.wav", 2.0);
        writeToneWav(_dir + "/sounds/other.wav", 2.0);
        // The name has a sound's extension but the content is plain text, so the lookup succeeds
        // and the failure comes on loading.
        std::ofstream(_dir + "/sounds/broken.ogg") << "this is not a sound file at all";
        eng::FileUtils::getInstance()->setSearchPaths({_dir});
        gLogLines.clear();
        eng::setLogSink(captureLog);
    }

    void TearDown() override {
        AudioEngine::end();
        eng::FileUtils::destroyInstance();
        eng::setLogSink(nullptr);
        if (_savedDriver) {
            setenv("SDL_AUDIODRIVER", _savedDriver->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    // create() can also return a silent backend, and most checks would pass on that too. The cast
    // proves it is the mixer before the engine takes ownership.
    void installMixer() {
        std::unique_ptr<eng::AudioBackend> backend = eng::SdlMixerAudioBackend::create();
        ASSERT_NE(dynamic_cast<eng::SdlMixerAudioBackend*>(backend.get()), nullptr) << "dummy driver must open";
        AudioEngine::setBackend(std::move(backend));
    }

    std::string _dir;
    std::optional<std::string> _savedDriver;
};

TEST_F(SdlMixerAudioBackendTest, PlaysPausesResumesAndStopsUnderTheDummyDriver) {
    installMixer();
    AudioEngine::preload("sounds/tone.wav");
    const int music = AudioEngine::play2d("sounds/tone.wav", true, 0.3f);
    const int effect = AudioEngine::play2d("sounds/other.wav", false, 1.0f);
    ASSERT_GE(music, 0);
    ASSERT_GE(effect, 0);
    EXPECT_NE(music, effect);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Playing);
    // SDL_mixer's own volumes are whole numbers from 0 to 128, where 0.3 would come back as
    // 38/128, about 0.297. The exact 0.3 shows that the given value is kept beside the channel.
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(music), 0.3f);

    AudioEngine::setVolume(music, 0.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(music), 0.0f);
    AudioEngine::pause(music);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Paused);
    AudioEngine::resume(music);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Playing);

    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Paused);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Playing);

    AudioEngine::stop(music);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Stopped);
    AudioEngine::resume(music);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Stopped);
    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::Stopped);
    EXPECT_EQ(AudioEngine::getState(effect + 1), AudioState::Error);
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(gLogLines.empty()) << gLogLines.front();
}

TEST_F(SdlMixerAudioBackendTest, FilesThatCannotPlayGiveInvalidIdAndOneLine) {
    installMixer();
    EXPECT_EQ(AudioEngine::play2d("sounds/missing.wav"), AudioEngine::INVALID_ID);
    EXPECT_EQ(AudioEngine::play2d("sounds/broken.ogg"), AudioEngine::INVALID_ID);
    EXPECT_EQ(AudioEngine::play2d("sounds/broken.ogg"), AudioEngine::INVALID_ID);
    // Three failed plays leave two lines: one for the missing file and one for the broken file,
    // whose second attempt stays quiet.
    ASSERT_EQ(gLogLines.size(), 2u);
    EXPECT_NE(gLogLines[0].find("sounds/missing.wav"), std::string::npos);
    EXPECT_NE(gLogLines[1].find("broken.ogg"), std::string::npos);
    EXPECT_GE(AudioEngine::play2d("sounds/tone.wav"), 0) << "a bad file does not spoil the next";
}

TEST_F(SdlMixerAudioBackendTest, UncacheStopsOnlyTheSoundsOfThatFile) {
    installMixer();
    const int tone = AudioEngine::play2d("sounds/tone.wav", true);
    const int other = AudioEngine::play2d("sounds/other.wav", true);
    AudioEngine::uncache("sounds/tone.wav");
    EXPECT_EQ(AudioEngine::getState(tone), AudioState::Stopped);
    EXPECT_EQ(AudioEngine::getState(other), AudioState::Playing);
    // Uncaching frees the loaded data but does not bar the file; the next play simply loads it
    // again.
    EXPECT_GE(AudioEngine::play2d("sounds/tone.wav"), 0) << "an uncached file loads again";
    AudioEngine::uncacheAll();
    EXPECT_EQ(AudioEngine::getState(other), AudioState::Stopped);
}

TEST_F(SdlMixerAudioBackendTest, PlayBeyondTheChannelsIsRefusedWithOneLine) {
    installMixer();
    std::vector<int> ids;
    // The sounds loop, so no channel can fall free by itself before the refusals below are
    // checked.
    for (int i = 0; i < eng::SdlMixerAudioBackend::kChannels; ++i) ids.push_back(AudioEngine::play2d("sounds/tone.wav", true));
    for (int id : ids) ASSERT_EQ(AudioEngine::getState(id), AudioState::Playing) << id;
    EXPECT_EQ(AudioEngine::play2d("sounds/other.wav"), AudioEngine::INVALID_ID);
    EXPECT_EQ(AudioEngine::play2d("sounds/other.wav"), AudioEngine::INVALID_ID);
    EXPECT_EQ(gLogLines.size(), 1u);

    // Stopping one voice frees its channel for the next play. The stopped id must go on reading
    // Stopped although a new sound now uses that channel.
    AudioEngine::stop(ids[5]);
    const int reused = AudioEngine::play2d("sounds/other.wav", false, 0.5f);
    ASSERT_GE(reused, 0);
    EXPECT_EQ(AudioEngine::getState(reused), AudioState::Playing);
    EXPECT_EQ(AudioEngine::getState(ids[5]), AudioState::Stopped) << "the old id does not follow its channel";
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(reused), 0.5f);
}

TEST_F(SdlMixerAudioBackendTest, NoSoundDeviceFallsBackToSilenceWithOneLine) {
    // Overrides the fixture's dummy driver, so opening the device fails; TearDown restores the
    // variable as for the other tests.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::unique_ptr<eng::AudioBackend> backend = eng::SdlMixerAudioBackend::create();
    ASSERT_NE(dynamic_cast<eng::SilentAudioBackend*>(backend.get()), nullptr);
    ASSERT_EQ(gLogLines.size(), 1u);
    EXPECT_NE(gLogLines[0].find("no sound device"), std::string::npos) << gLogLines[0];
    AudioEngine::setBackend(std::move(backend));
    // The caller needs no special case without a device: the play still gets an id and a state.
    const int id = AudioEngine::play2d("sounds/tone.wav", true, 0.3f);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
}

}  // namespace
