#pragma once
#include <string>

namespace eng {
class Node;
class ParticleSystem;
class SkeletonAnimation;
}

// The sounds, music, skeletal animations and particle systems the level scene plays, by the
// numbers and names the sound tables and the asset pack give them. Stateless apart from the
// one music track that plays at a time. Main thread only.
class GameplayMedia {
public:
    // Effects volume of SoundManager's effect sounds.
    static constexpr float EFFECT_VOLUME = 0.3f;

    // Sound effect `effect` ("sounds/..."), at full volume. Unknown numbers log and play nothing.
    static void playSound(int effect);
    // The same at the effects volume.
    static void playEffectSound(int effect);
    // The file of a sound effect; "" for a number this scene never plays.
    static const char* getSoundFile(int effect);

    // Looping music of kind `kind` (2..7); replaces the track that plays.
    static void playMusic(int kind);
    static void pauseMusic();
    static void resumeMusic();
    static void stopMusic();
    // The kind playing now, 0 when none.
    static int getMusicKind();

    // A new node of the skeleton "EFFECT/<name>.json" playing `animation` (none when empty);
    // null, with one log line, when the skeleton cannot be loaded.
    static eng::SkeletonAnimation* createSpine(const std::string& name, const std::string& animation, bool loop);
    // A particle system that removes itself when done; null when the file is missing.
    static eng::ParticleSystem* createParticle(const std::string& file);

    GameplayMedia() = delete;

private:
    static int _musicId;
    static int _musicKind;
};
