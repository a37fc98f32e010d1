// The silent backend keeps its voices in a flat table whose slots (and their names' storage)
// are handed to later plays once a voice is forgotten. A slot taken over by a new play must
// answer for the new id only: the old id reads as stopped, and calls on it change nothing.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "engine/audio/SilentAudioBackend.h"

namespace {

using eng::AudioFile;
using eng::AudioState;
using eng::SilentAudioBackend;

const AudioFile kClick{"sounds/click.ogg", "/data/sounds/click.ogg"};
const AudioFile kMusic{"sounds/cover.ogg", "/data/sounds/cover.ogg"};
// Longer than a slot's room for a name, so the reused slot's string has grown once.
const AudioFile kLong{"sounds/a_name_longer_than_any_sound_the_game_ships_with.ogg", "/data/long.ogg"};

constexpr int kMax = static_cast<int>(SilentAudioBackend::kMaxVoices);

TEST(SilentAudioBackendTest, TwoSoundsAtOnceKeepTheirOwnNameVolumeAndState) {
    SilentAudioBackend audio;
    const int music = audio.play(kMusic, true, 0.3f);
    const int click = audio.play(kClick, false, 0.8f);
    audio.pause(music);
    audio.setVolume(click, 0.5f);
    audio.stop(click);
    ASSERT_NE(audio.voice(music), nullptr);
    ASSERT_NE(audio.voice(click), nullptr);
    EXPECT_EQ(audio.voice(music)->file, "sounds/cover.ogg");
    EXPECT_TRUE(audio.voice(music)->loop);
    EXPECT_FLOAT_EQ(audio.getVolume(music), 0.3f);
    EXPECT_EQ(audio.getState(music), AudioState::Paused);
    EXPECT_EQ(audio.voice(click)->file, "sounds/click.ogg");
    EXPECT_FALSE(audio.voice(click)->loop);
    EXPECT_FLOAT_EQ(audio.getVolume(click), 0.5f);
    EXPECT_EQ(audio.getState(click), AudioState::Stopped);
    audio.resumeAll();
    EXPECT_EQ(audio.getState(music), AudioState::Playing);
    EXPECT_EQ(audio.getState(click), AudioState::Stopped);
}

TEST(SilentAudioBackendTest, AnIdWhoseSlotWasTakenOverReadsStoppedAndItsCallsTouchNothing) {
    // The first one-shot (a long name) is the oldest: one play past the table's size forgets
    // it, and its slot takes the next play. Everything later asked of the old id is a no-op.
    SilentAudioBackend audio;
    const int music = audio.play(kMusic, true, 0.3f);
    const int old = audio.play(kLong, false, 0.9f);
    for (int i = 2; i < kMax; ++i) audio.play(kClick, false, 0.2f);
    ASSERT_NE(audio.voice(old), nullptr);
    const int newer = audio.play(kClick, true, 0.6f);
    EXPECT_EQ(audio.voice(old), nullptr);
    EXPECT_EQ(audio.getState(old), AudioState::Stopped);
    EXPECT_FLOAT_EQ(audio.getVolume(old), 0.0f);
    audio.stop(old);
    audio.pause(old);
    audio.setVolume(old, 0.1f);
    const SilentAudioBackend::Voice* voice = audio.voice(newer);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->file, "sounds/click.ogg");
    EXPECT_TRUE(voice->loop);
    EXPECT_FLOAT_EQ(voice->volume, 0.6f);
    EXPECT_EQ(voice->state, AudioState::Playing);
    // The music, older still, is a live loop and stays.
    EXPECT_EQ(audio.getState(music), AudioState::Playing);
    EXPECT_EQ(audio.voice(music)->file, "sounds/cover.ogg");
    // Ids are never handed out twice.
    EXPECT_GT(newer, old);
    EXPECT_EQ(audio.lastId(), newer);
}

TEST(SilentAudioBackendTest, ALongRunKeepsTheTableBoundedInIdOrderWithEveryVoiceItsOwn) {
    // Three tables' worth of plays, every fifth a long name, with the music and a paused loop
    // held throughout: the voices read back in rising id order, each with the name and volume
    // it was played with.
    SilentAudioBackend audio;
    const int music = audio.play(kMusic, true, 0.3f);
    const int pausedLoop = audio.play(kClick, true, 0.4f);
    audio.pause(pausedLoop);
    for (int i = 0; i < 3 * kMax; ++i) {
        const bool isLong = i % 5 == 0;
        const int id = audio.play(isLong ? kLong : kClick, false, isLong ? 0.7f : 0.1f);
        if (i % 3 == 0) audio.stop(id);
    }
    const auto voices = audio.voices();
    EXPECT_LE(voices.size(), SilentAudioBackend::kMaxVoices);
    EXPECT_GE(voices.size(), SilentAudioBackend::kMaxVoices - 1);
    int previous = -1;
    std::set<int> ids;
    for (const auto& [id, voice] : voices) {
        EXPECT_GT(id, previous);
        previous = id;
        ids.insert(id);
        if (id == music || id == pausedLoop) continue;
        const bool isLong = (id - 2) % 5 == 0;
        EXPECT_EQ(voice.file, isLong ? kLong.name : kClick.name) << id;
        EXPECT_FLOAT_EQ(voice.volume, isLong ? 0.7f : 0.1f) << id;
        EXPECT_EQ(voice.state, (id - 2) % 3 == 0 ? AudioState::Stopped : AudioState::Playing) << id;
    }
    EXPECT_TRUE(ids.count(music));
    EXPECT_TRUE(ids.count(pausedLoop));
    EXPECT_EQ(audio.getState(music), AudioState::Playing);
    EXPECT_EQ(audio.getState(pausedLoop), AudioState::Paused);
}

}  // namespace
