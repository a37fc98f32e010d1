/*
 * Drives the SoundManager singleton against a silent backend, so that its requests can be read
 * back as voices, ids and preloaded names. Calls pass from the manager through AudioEngine to the
 * backend, which SetUp installs before it fetches the manager. Effects start a new voice or, with
 * sound off, none at all. Music keeps one current id, whose volume and state follow the music
 * switch, so the tests compare ids to tell a resumed piece from a restarted one.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "cache/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/files/FileUtils.h"
#include "support/TestEnvironment.h"

using eng::AudioEngine;
using eng::AudioState;
using eng::SilentAudioBackend;

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<SilentAudioBackend>();
        // The raw pointer is taken before the move, which leaves the unique_ptr empty. AudioEngine
        // owns the backend from then on, and silent only observes it.
        silent = backend.get();
        AudioEngine::setBackend(std::move(backend));
        sound = SoundManager::getInstance();
    }

    // Looks up the voice with the newest id. When there is none, the expectation fails and a
    // static default voice is returned, so the caller gets a valid reference and the test runs on
    // instead of reading through null.
    const SilentAudioBackend::Voice& latest() const {
        const SilentAudioBackend::Voice* voice = silent->voice(silent->lastId());
        EXPECT_NE(voice, nullptr);
        static const SilentAudioBackend::Voice none;
        return voice ? *voice : none;
    }

    TestEnvironment env;
    SilentAudioBackend* silent = nullptr;
    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, TablesNameEveryShippedFile) {
    EXPECT_STREQ(SoundManager::getEffectFileName(0), "sounds/5bubbles_left.ogg");
    EXPECT_STREQ(SoundManager::getEffectFileName(SoundManager::Click), "sounds/click.ogg");
    EXPECT_STREQ(SoundManager::getEffectFileName(48), "sounds/diaoluo.ogg");
    EXPECT_STREQ(SoundManager::getEffectFileName(52), "sounds/star3.ogg");
    // Effect numbers run from 0 to 52. A number outside them gives an empty string, not null,
    // which EXPECT_STREQ would tell apart.
    EXPECT_STREQ(SoundManager::getEffectFileName(53), "");
    EXPECT_STREQ(SoundManager::getEffectFileName(-1), "");
    EXPECT_STREQ(SoundManager::getMusicFileName(SoundManager::Cover), "sounds/cover.ogg");
    EXPECT_STREQ(SoundManager::getMusicFileName(7), "sounds/bc_boss_super_fever_mode.ogg");
    EXPECT_STREQ(SoundManager::getMusicFileName(8), "");
    for (int i = 0; i < SoundManager::SOUND_EFFECT_COUNT; ++i)
        EXPECT_TRUE(eng::FileUtils::getInstance()->isFileExist(SoundManager::getEffectFileName(i))) << i;
    for (int i = 0; i < SoundManager::MUSIC_KIND_COUNT; ++i)
        EXPECT_TRUE(eng::FileUtils::getInstance()->isFileExist(SoundManager::getMusicFileName(i))) << i;
}

TEST_F(SoundManagerTest, ClickPlaysAtFullVolumeOrEffectsVolumeAndNotAtAllWithSoundOff) {
    sound->playSound(SoundManager::Click);
    EXPECT_EQ(latest().file, "sounds/click.ogg");
    EXPECT_FLOAT_EQ(latest().volume, 1.0f);
    EXPECT_FALSE(latest().loop);
    // Number 38 is the click again: playSound gave it volume 1.0, while playEffectSound uses the
    // effects volume of 0.3.
    sound->playEffectSound(38);
    EXPECT_EQ(latest().file, "sounds/click.ogg");
    EXPECT_FLOAT_EQ(latest().volume, 0.3f);

    sound->setSoundCanPlay(false);
    // Ids show whether a voice was started: if the last id is unchanged after the three calls,
    // none of them reached the backend.
    const int before = silent->lastId();
    sound->playSound(38);
    sound->playEffectSound(38);
    EXPECT_EQ(sound->playSound("sounds/bomb.ogg", true), AudioEngine::INVALID_ID);
    EXPECT_EQ(silent->lastId(), before);
}

TEST_F(SoundManagerTest, EffectsOutsideTheTableAndEmptyNamesAreIgnored) {
    // 53 is the first number past the end, 200 lies far beyond it and -1 before the start.
    for (int effect : {53, 200, -1}) {
        sound->playSound(effect);
        sound->playEffectSound(effect);
    }
    sound->playMusic(8, true);
    sound->playMusic(-1, true);
    EXPECT_EQ(sound->playSound("", false), AudioEngine::INVALID_ID);
    sound->playMusic(std::string(), true);
    sound->preloadSound("");
    sound->preloadMusic("");
    // The last id is -1 as long as no voice has been started, so this covers all the play calls
    // above at once.
    EXPECT_EQ(silent->lastId(), -1);
    EXPECT_TRUE(silent->preloads().empty());
}

TEST_F(SoundManagerTest, NamedFilesPlayAtTheSoundVolumeWhateverTheArgument) {
    sound->setSoundVolume(0.6f);
    // The 0.9 passed here has no effect: the voice gets the 0.6 set as sound volume.
    const int id = sound->playSound("sounds/bomb.ogg", 0.9f, true);
    EXPECT_EQ(id, silent->lastId());
    EXPECT_FLOAT_EQ(latest().volume, 0.6f);
    EXPECT_TRUE(latest().loop);
    sound->setSoundCanPlay(false);
    // A volume set while sound is off is dropped, not kept for later, so 0.6 is still in force
    // after switching on.
    sound->setSoundVolume(0.1f);
    sound->setSoundCanPlay(true);
    EXPECT_FLOAT_EQ(sound->getSoundVolume(), 0.6f);
}

TEST_F(SoundManagerTest, MusicOffRunsSilentlyAndSwitchingOnBringsItInWithoutRestart) {
    sound->setMusicCanPlay(false);
    // With music off the piece still starts and gets an id, but at volume 0. Switching on can then
    // raise that same voice to 0.3, and the unchanged last id shows that no second voice was
    // needed.
    sound->playMusic(SoundManager::BgmInGame, true);
    const int id = sound->getCurrentMusicId();
    ASSERT_EQ(id, silent->lastId());
    EXPECT_EQ(latest().file, "sounds/bgm_ingame.ogg");
    EXPECT_FLOAT_EQ(latest().volume, 0.0f);
    EXPECT_TRUE(latest().loop);

    sound->setMusicCanPlay(true);
    EXPECT_EQ(sound->getCurrentMusicId(), id);
    EXPECT_EQ(silent->lastId(), id);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.3f);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);

    // Switching off does two things to a running piece: it mutes it and pauses it.
    sound->setMusicCanPlay(false);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.0f);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Paused);
}

TEST_F(SoundManagerTest, NewMusicStopsThePreviousPiece) {
    sound->playMusic(SoundManager::Cover, true);
    // The id is saved because playMusic replaces the current one, and the old voice must still be
    // looked up afterwards.
    const int cover = sound->getCurrentMusicId();
    sound->playMusic("sounds/bgm_lobby.ogg", false);
    EXPECT_EQ(AudioEngine::getState(cover), AudioState::Stopped);
    EXPECT_EQ(latest().file, "sounds/bgm_lobby.ogg");
    EXPECT_FLOAT_EQ(latest().volume, 0.3f);
    EXPECT_EQ(AudioEngine::getState(sound->getCurrentMusicId()), AudioState::Playing);
}

TEST_F(SoundManagerTest, MusicVolumeAppliesOnlyWhileMusicCanPlay) {
    sound->playMusic(SoundManager::BgmFever, true);
    const int id = sound->getCurrentMusicId();
    sound->setMusicVolume(0.8f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.8f);
    sound->setMusicCanPlay(false);
    // The 0.5 is ignored because music is off. The getter keeps 0.8, and that is the volume the
    // piece returns to when music is switched on.
    sound->setMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(sound->getMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.0f);
    sound->setMusicCanPlay(true);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.8f);
}

TEST_F(SoundManagerTest, BackgroundPauseAndResumeRespectTheMusicSwitch) {
    sound->playMusic(SoundManager::Cover, true);
    const int id = sound->getCurrentMusicId();
    sound->setMusicPause();
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Paused);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.0f);
    // Resume has to undo both parts of the pause, the state and the zero volume.
    sound->setMusicResume();
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.3f);

    sound->setMusicCanPlay(false);
    sound->setMusicPause();
    // A resume must not bring back music the player has switched off: the piece stays paused at
    // volume 0 until the switch itself is turned on.
    sound->setMusicResume();
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Paused);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.0f);
    sound->setMusicCanPlay(true);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
}

TEST_F(SoundManagerTest, PauseBeforeAnyMusicLeavesTheFirstEffectAlone) {
    sound->playEffectSound(SoundManager::Popup);
    const int effect = silent->lastId();
    // No music has been started, so pause and stop have no piece to act on. They must not hit the
    // effect, which is the first voice of this backend and would be the victim if an unset music
    // id matched it.
    sound->setMusicPause();
    sound->setMusicStop();
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::Playing);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(effect), 0.3f);
}

TEST_F(SoundManagerTest, StopAllAndCacheControl) {
    sound->playMusic(SoundManager::Cover, true);
    sound->playEffectSound(SoundManager::Bomb);
    sound->setAllSoundStop();
    // The loop covers both voices, the music and the effect, and names the file of one that still
    // plays.
    for (const auto& [id, voice] : silent->voices()) EXPECT_EQ(voice.state, AudioState::Stopped) << voice.file;

    sound->preloadSounds();
    // The 61 names are 8 music files followed by 53 effects, so effect n sits at index 8 + n: the
    // first at 8, the last at 8 + 52 = 60.
    ASSERT_EQ(silent->preloads().size(), 61u);
    EXPECT_EQ(silent->preloads()[0], "sounds/cover.ogg");
    EXPECT_EQ(silent->preloads()[7], "sounds/bc_boss_super_fever_mode.ogg");
    EXPECT_EQ(silent->preloads()[8], "sounds/5bubbles_left.ogg");
    EXPECT_EQ(silent->preloads()[60], "sounds/star3.ogg");
    sound->unloadEffect("sounds/click.ogg");
    EXPECT_FALSE(silent->isCached("sounds/click.ogg"));
    EXPECT_TRUE(silent->isCached("sounds/star3.ogg"));
}

TEST_F(SoundManagerTest, TheEffectsArePreloadedOncePerBackendWithoutTheMusic) {
    // A level scene asks at every build, a simulator run makes a new SoundManager per level:
    // the 53 effects load the first time only, and again into a new backend.
    sound->preloadEffects();
    SoundManager::destroyInstance();
    sound = SoundManager::getInstance();
    sound->preloadEffects();
    // Loading again for the second manager would give 106. No music comes first here, so the index
    // equals the effect number, as with 13 for bubble_pang.
    ASSERT_EQ(silent->preloads().size(), 53u);
    EXPECT_EQ(silent->preloads()[0], "sounds/5bubbles_left.ogg");
    EXPECT_EQ(silent->preloads()[13], "sounds/bubble_pang.ogg");
    EXPECT_EQ(silent->preloads()[52], "sounds/star3.ogg");
    EXPECT_FALSE(silent->isCached("sounds/cover.ogg"));
    EXPECT_FALSE(silent->isCached("sounds/bgm_ingame.ogg"));
    // Preloading plays nothing.
    EXPECT_EQ(silent->lastId(), -1);
    // New search paths: the names are found again, the backend is not asked to load them twice.
    eng::FileUtils::getInstance()->addSearchPath(env.writablePath());
    sound->preloadEffects();
    EXPECT_EQ(silent->preloads().size(), 53u);

    auto next = std::make_unique<SilentAudioBackend>();
    SilentAudioBackend* fresh = next.get();
    AudioEngine::setBackend(std::move(next));
    sound->preloadEffects();
    // The same manager now loads all 53 again, because what counts is whether this backend has
    // them. The check reads fresh, the backend now installed.
    EXPECT_EQ(fresh->preloads().size(), 53u);
}

TEST(SingletonT, DestroyInstanceGivesAFreshObjectNextTime) {
    SoundManager* first = SoundManager::getInstance();
    // The switch serves as a mark on the first object. A new object starts with sound on, which
    // proves more than comparing pointers, since a new object may get the old address.
    first->setSoundCanPlay(false);
    EXPECT_EQ(SoundManager::getInstance(), first);
    SoundManager::destroyInstance();
    // This has to be asked before the next getInstance, which would create an object.
    EXPECT_FALSE(SoundManager::hasInstance());
    EXPECT_TRUE(SoundManager::getInstance()->isSoundCanPlay());
    // Leaves no instance behind for the tests that run later.
    SoundManager::destroyInstance();
}

}  // namespace
