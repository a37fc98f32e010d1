/*
 * Turns effect and music numbers into files and plays them, and builds skeleton and particle nodes
 * by name. Both effect calls go through one helper that looks the file up and logs unknown
 * numbers. Music keeps a track id and a kind as shared state: starting a track stops the old one
 * first, and pause, resume and stop act only while the id is valid.
 */
#include "gameplay/GameplayMedia.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"

// With no music the id is INVALID_ID and the kind is 0. stopMusic resets the two together.
int GameplayMedia::_musicId = eng::AudioEngine::INVALID_ID;
int GameplayMedia::_musicKind = 0;

namespace {
struct SoundEntry {
    int effect;
    const char* file;
};

// The effect numbers of the sound table that the level scene plays.
constexpr SoundEntry SOUNDS[] = {
    {0, "sounds/5bubbles_left.ogg"},       {19, "sounds/bounce_bubble_on_pot.ogg"},
    {21, "sounds/close_pot.ogg"},          {22, "sounds/open_pot.ogg"},
    {23, "sounds/pot_obtain_score.ogg"},   {24, "sounds/cannon_shoot.ogg"},
    {25, "sounds/cannon_swap.ogg"},        {27, "sounds/fever_start.ogg"},
    {28, "sounds/super_fever_start.ogg"},  {32, "sounds/magic_candy_set.ogg"},
    {33, "sounds/magic_candy_shoot.ogg"},  {35, "sounds/rocket_set.ogg"},
    {36, "sounds/rocket_shoot.ogg"},       {38, "sounds/click.ogg"},
    {39, "sounds/popup.ogg"},              {40, "sounds/failed_popup.ogg"},
    {42, "sounds/popup_obtain_star_1.ogg"}, {43, "sounds/popup_obtain_star_2.ogg"},
    {44, "sounds/popup_obtain_star_3.ogg"}, {48, "sounds/diaoluo.ogg"},
};

// Music kinds 2..7: normal, fever and super fever play, then the same for weasel levels.
constexpr const char* MUSIC[] = {
    "sounds/gamein3.ogg",  "sounds/bgm_fever.ogg",           "sounds/bgm_super_fever.ogg",
    "sounds/bgm_lobby.ogg", "sounds/bc_boss_fever_mode.ogg", "sounds/bc_boss_super_fever_mode.ogg",
};
// Kind 2 maps to MUSIC[0] and kind 7 to MUSIC[5]. The count has to match the array's length, since
// playMusic checks its range against it.
constexpr int FIRST_MUSIC_KIND = 2;
constexpr int MUSIC_KIND_COUNT = 6;

void play(int effect, float volume) {
    const char* file = GameplayMedia::getSoundFile(effect);
    // An unknown number comes back as an empty string and not as null, so reading the first
    // character is enough to detect it.
    if (!*file) {
        eng::log("GameplayMedia: no sound effect %d", effect);
        return;
    }
    eng::AudioEngine::play2d(file, false, volume);
}
}  // namespace

const char* GameplayMedia::getSoundFile(int effect) {
    // A linear search, so the entries need no order and the numbers may have gaps. If a number
    // were listed twice, the first entry would win.
    for (const SoundEntry& entry : SOUNDS) {
        if (entry.effect == effect) return entry.file;
    }
    return "";
}

void GameplayMedia::playSound(int effect) { play(effect, 1.0f); }

void GameplayMedia::playEffectSound(int effect) { play(effect, EFFECT_VOLUME); }

void GameplayMedia::playMusic(int kind) {
    // Checked before stopMusic, so a bad kind leaves the current track playing.
    if (kind < FIRST_MUSIC_KIND || kind >= FIRST_MUSIC_KIND + MUSIC_KIND_COUNT) {
        eng::log("GameplayMedia: no music kind %d", kind);
        return;
    }
    // Only one id is kept, so the old track has to stop before its id is overwritten, or nothing
    // could stop it later. Asking for the kind that already plays restarts it.
    stopMusic();
    _musicId = eng::AudioEngine::play2d(MUSIC[kind - FIRST_MUSIC_KIND], true, 1.0f);
    _musicKind = kind;
}

void GameplayMedia::pauseMusic() {
    if (_musicId != eng::AudioEngine::INVALID_ID) eng::AudioEngine::pause(_musicId);
}

void GameplayMedia::resumeMusic() {
    if (_musicId != eng::AudioEngine::INVALID_ID) eng::AudioEngine::resume(_musicId);
}

void GameplayMedia::stopMusic() {
    if (_musicId != eng::AudioEngine::INVALID_ID) eng::AudioEngine::stop(_musicId);
    // Once the id is cleared, a later pause, resume or second stop does nothing.
    _musicId = eng::AudioEngine::INVALID_ID;
    _musicKind = 0;
}

int GameplayMedia::getMusicKind() { return _musicKind; }

eng::SkeletonAnimation* GameplayMedia::createSpine(const std::string& name, const std::string& animation,
                                                   bool loop) {
    eng::SkeletonData* data = eng::SkeletonData::load("EFFECT/" + name + ".json", "EFFECT/" + name + ".atlas");
    eng::SkeletonAnimation* spine = eng::SkeletonAnimation::createWithData(data);
    if (!spine) {
        eng::log("GameplayMedia: no skeleton \"%s\"", name.c_str());
        return nullptr;
    }
    if (!animation.empty()) spine->setAnimation(0, animation, loop);
    return spine;
}

eng::ParticleSystem* GameplayMedia::createParticle(const std::string& file) {
    eng::ParticleSystem* particles = eng::ParticleSystem::create(file);
    if (particles) particles->setAutoRemoveOnFinish(true);
    return particles;
}
