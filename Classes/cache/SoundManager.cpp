/*
 * Plays effects and music by number or file name through AudioEngine, with a separate switch and
 * volume for each. Only the current piece of music is remembered, in _currentMusicId, and the
 * music volume, pause, resume and stop calls act on that id. Effects are started and then left
 * alone: switching them off blocks new ones but does not stop those already playing. Music
 * switched off is still started, silently, so that it can be made audible later.
 */
#include "cache/SoundManager.h"
#include <cstdint>
#include "engine/audio/AudioEngine.h"
#include "engine/files/FileUtils.h"

using eng::AudioEngine;

namespace {

// The position in the list is the effect number: 0 is 5bubbles_left.ogg, 1 is bomb.ogg. Inserting
// or moving an entry changes what the numbers after it play, and the list must stay as long as
// SOUND_EFFECT_COUNT, since an entry left out at the end would be a null pointer that the callers
// read through.
constexpr const char* kEffectFiles[SoundManager::SOUND_EFFECT_COUNT] = {
    "sounds/5bubbles_left.ogg",        "sounds/bomb.ogg",
    "sounds/bcm_bomb_snail.ogg",       "sounds/bonus_bubble_plus.ogg",
    "sounds/boss_target_flight.ogg",   "sounds/boss_target_hit.ogg",
    "sounds/boss_target_obtain.ogg",   "sounds/feather_target_obtain.ogg",
    "sounds/frog_die.ogg",             "sounds/frog_eat_bubble.ogg",
    "sounds/rescue_target_flight.ogg", "sounds/rescue_target_obtain.ogg",
    "sounds/rice_straw.ogg",           "sounds/bubble_pang.ogg",
    "sounds/bubble_pang_1.ogg",        "sounds/bubble_pang_2.ogg",
    "sounds/bubble_pang_3_1.ogg",      "sounds/bubble_pang_3_2.ogg",
    "sounds/bubble_pang_3_3.ogg",      "sounds/bounce_bubble_on_pot.ogg",
    "sounds/bubble_collide_wall.ogg",  "sounds/close_pot.ogg",
    "sounds/open_pot.ogg",             "sounds/pot_obtain_score.ogg",
    "sounds/cannon_shoot.ogg",         "sounds/cannon_swap.ogg",
    "sounds/hide_spider.ogg",          "sounds/fever_start.ogg",
    "sounds/super_fever_start.ogg",    "sounds/thunder_bubble.ogg",
    "sounds/havest_time.ogg",          "sounds/magic_candy_boom.ogg",
    "sounds/magic_candy_set.ogg",      "sounds/magic_candy_shoot.ogg",
    "sounds/rocket_boom.ogg",          "sounds/rocket_set.ogg",
    "sounds/rocket_shoot.ogg",         "sounds/item_paint.ogg",
    "sounds/click.ogg",                "sounds/popup.ogg",
    "sounds/failed_popup.ogg",         "sounds/success_popup.ogg",
    "sounds/popup_obtain_star_1.ogg",  "sounds/popup_obtain_star_2.ogg",
    "sounds/popup_obtain_star_3.ogg",  "sounds/slide_failed_popup.ogg",
    "sounds/slide_popup_start.ogg",    "sounds/slide_success_popup.ogg",
    "sounds/diaoluo.ogg",              "sounds/easter_egg_get.ogg",
    "sounds/star1.ogg",                "sounds/star2.ogg",
    "sounds/star3.ogg",
};

// Indexed by music kind in the same way, so kind 1 is bgm_ingame.ogg.
constexpr const char* kMusicFiles[SoundManager::MUSIC_KIND_COUNT] = {
    "sounds/cover.ogg",     "sounds/bgm_ingame.ogg",         "sounds/gamein3.ogg",
    "sounds/bgm_fever.ogg", "sounds/bgm_super_fever.ogg",    "sounds/bgm_lobby.ogg",
    "sounds/bc_boss_fever_mode.ogg", "sounds/bc_boss_super_fever_mode.ogg",
};

}  // namespace

// A number out of range, negative included, gives an empty string and not null, so callers can
// test the first character straight away.
const char* SoundManager::getEffectFileName(int effect) {
    return effect >= 0 && effect < SOUND_EFFECT_COUNT ? kEffectFiles[effect] : "";
}

const char* SoundManager::getMusicFileName(int kind) {
    return kind >= 0 && kind < MUSIC_KIND_COUNT ? kMusicFiles[kind] : "";
}

void SoundManager::playEffectSound(int effect) {
    const char* file = getEffectFileName(effect);
    if (*file) playSound(file, false);
}

// Plays at full volume 1.0 whatever setSoundVolume() has stored; playEffectSound() with the same
// number uses the stored volume.
void SoundManager::playSound(int effect) {
    const char* file = getEffectFileName(effect);
    if (*file && _soundCanPlay) AudioEngine::play2d(file, false, 1.0f);
}

int SoundManager::playSound(std::string_view file, bool loop) {
    if (!_soundCanPlay || file.empty()) return AudioEngine::INVALID_ID;
    return AudioEngine::play2d(file, loop, _soundVolume);
}

// The unnamed float is ignored; the stored effect volume applies.
int SoundManager::playSound(std::string_view file, float, bool loop) { return playSound(file, loop); }

void SoundManager::playMusic(int kind, bool loop) {
    const char* file = getMusicFileName(kind);
    if (*file) playMusic(std::string(file), loop);
}

void SoundManager::playMusic(const std::string& file, bool loop) {
    // An empty name leaves the current piece playing.
    if (file.empty()) return;
    // Stopped before the id is overwritten; afterwards nothing here could reach the old piece.
    AudioEngine::stop(_currentMusicId);
    // With music off the piece starts at volume 0 and is not skipped, so setMusicCanPlay(true) has
    // an id to turn up.
    _currentMusicId = AudioEngine::play2d(file, loop, _musicCanPlay ? _musicVolume : 0.0f);
}

void SoundManager::setMusicCanPlay(bool on) {
    // Setting the same value again does nothing, so it does not restart music held by
    // setMusicPause().
    if (on == _musicCanPlay) return;
    _musicCanPlay = on;
    if (on) {
        AudioEngine::setVolume(_currentMusicId, _musicVolume);
        AudioEngine::resume(_currentMusicId);
    } else {
        AudioEngine::setVolume(_currentMusicId, 0.0f);
        AudioEngine::pause(_currentMusicId);
    }
}

void SoundManager::setSoundCanPlay(bool on) { _soundCanPlay = on; }

void SoundManager::setSoundVolume(float v) {
    // Ignored while effects are off: with 0.5 stored, a call with 0.2 in that time is lost and
    // effects come back at 0.5.
    if (_soundCanPlay) _soundVolume = v;
}

void SoundManager::setMusicVolume(float v) {
    // Besides keeping the stored volume, this return prevents a piece that is switched off from
    // being turned up.
    if (!_musicCanPlay) return;
    _musicVolume = v;
    AudioEngine::setVolume(_currentMusicId, v);
}

// Leaves _musicVolume untouched, so setMusicResume() can restore the level from it.
void SoundManager::setMusicPause() {
    AudioEngine::setVolume(_currentMusicId, 0.0f);
    AudioEngine::pause(_currentMusicId);
}

// With music switched off the piece stays paused and silent: coming back from the background
// must not make it heard; switching music on resumes it.
void SoundManager::setMusicResume() {
    if (!_musicCanPlay) return;
    AudioEngine::setVolume(_currentMusicId, _musicVolume);
    AudioEngine::resume(_currentMusicId);
}

// The id is kept, so later music calls still address the stopped piece until playMusic() replaces
// it.
void SoundManager::setMusicStop() { AudioEngine::stop(_currentMusicId); }

// Stops music along with the effects, and also leaves _currentMusicId as it was.
void SoundManager::setAllSoundStop() { AudioEngine::stopAll(); }

void SoundManager::preloadSound(const std::string& file) {
    if (!file.empty()) AudioEngine::preload(file);
}

void SoundManager::preloadMusic(const std::string& file) {
    if (!file.empty()) AudioEngine::preload(file);
}

void SoundManager::unloadEffect(const std::string& file) {
    if (!file.empty()) AudioEngine::uncache(file);
}

// Loads both lists on every call, without the generation checks of preloadEffects().
void SoundManager::preloadSounds() {
    for (const char* file : kMusicFiles) preloadMusic(file);
    for (const char* file : kEffectFiles) preloadSound(file);
}

void SoundManager::preloadEffects() {
    // Once per backend, not per SoundManager: a simulator run makes a new SoundManager for every
    // level over the same backend, which would otherwise be asked for the effects each time.
    // New search paths (a new lookup generation) only need the names found again.
    static std::uint64_t preloadedInto = 0;
    static std::uint64_t foundIn = 0;
    // The result is not used; the call comes before the generation is read, so that a change it
    // makes to the generation is seen.
    AudioEngine::getBackend();
    const std::uint64_t backend = AudioEngine::backendGeneration();
    const std::uint64_t lookups = eng::FileUtils::getInstance()->lookupGeneration();
    // Say 1 and 4 are stored for backend and lookups. A call that finds 1 and 4 returns here, 1
    // and 5 only looks the names up again, and 2 with any lookup value loads the effects.
    if (backend == preloadedInto && lookups == foundIn) return;
    // Must be worked out before preloadedInto is overwritten, or it would be false every time.
    const bool load = backend != preloadedInto;
    preloadedInto = backend;
    foundIn = lookups;
    for (const char* file : kEffectFiles) {
        if (load) {
            preloadSound(file);
        } else {
            AudioEngine::lookUp(file);
        }
    }
    // The music of a level (fever and boss modes) starts mid-turn: found now, loaded when played.
    for (const char* file : kMusicFiles) AudioEngine::lookUp(file);
}
