#pragma once
#include <string>
#include <string_view>
#include "cache/SingletonT.h"

// The game's audio front end over eng::AudioEngine: the numbered effects and music pieces, the
// two switches and the volumes. Music switched off keeps running at volume 0 (or paused), so
// switching it on brings it back without a restart. Game thread only.
class SoundManager : public SingletonT<SoundManager> {
public:
    // The number is the index of the file table; other Parts name effects by it.
    enum SoundEffect : int {
        FiveBubblesLeft, Bomb, BcmBombSnail, BonusBubblePlus, BossTargetFlight, BossTargetHit,
        BossTargetObtain, FeatherTargetObtain, FrogDie, FrogEatBubble, RescueTargetFlight,
        RescueTargetObtain, RiceStraw, BubblePang, BubblePang1, BubblePang2, BubblePang3_1,
        BubblePang3_2, BubblePang3_3, BounceBubbleOnPot, BubbleCollideWall, ClosePot, OpenPot,
        PotObtainScore, CannonShoot, CannonSwap, HideSpider, FeverStart, SuperFeverStart,
        ThunderBubble, HavestTime, MagicCandyBoom, MagicCandySet, MagicCandyShoot, RocketBoom,
        RocketSet, RocketShoot, ItemPaint, Click, Popup, FailedPopup, SuccessPopup,
        PopupObtainStar1, PopupObtainStar2, PopupObtainStar3, SlideFailedPopup, SlidePopupStart,
        SlideSuccessPopup, Diaoluo, EasterEggGet, Star1, Star2, Star3,
        SOUND_EFFECT_COUNT
    };
    enum MusicKind : int {
        Cover, BgmInGame, GameIn3, BgmFever, BgmSuperFever, BgmLobby, BossFeverMode, BossSuperFeverMode,
        MUSIC_KIND_COUNT
    };

    static constexpr float DEFAULT_VOLUME = 0.3f;

    ~SoundManager() = default;

    // Effects outside the table (above 52, or negative) are ignored by both play calls.
    // At the sound volume, through playSound(file, false).
    void playEffectSound(int effect);
    // At full volume (1.0), when sound can play.
    void playSound(int effect);
    // At the sound volume when sound can play and the name is not empty; the audio id or -1.
    int playSound(std::string_view file, bool loop);
    // The volume argument is not used: every named file plays at the sound volume.
    int playSound(std::string_view file, float volume, bool loop);

    // A kind outside the table is ignored.
    void playMusic(int kind, bool loop);
    // Stops the current music and starts `file` (ignored when empty), silent when music is off.
    void playMusic(const std::string& file, bool loop);

    void setMusicCanPlay(bool on);
    void setSoundCanPlay(bool on);
    bool isMusicCanPlay() const { return _musicCanPlay; }
    bool isSoundCanPlay() const { return _soundCanPlay; }
    // Kept only while sound can play.
    void setSoundVolume(float v);
    // Kept and applied only while music can play.
    void setMusicVolume(float v);
    float getSoundVolume() const { return _soundVolume; }
    float getMusicVolume() const { return _musicVolume; }
    // The engine's audio id of the music now playing; -1 before the first piece.
    int getCurrentMusicId() const { return _currentMusicId; }

    // Going to the background and back.
    void setMusicPause();
    void setMusicResume();
    void setMusicStop();
    void setAllSoundStop();

    void preloadSound(const std::string& file);
    void preloadMusic(const std::string& file);
    void unloadEffect(const std::string& file);
    // The 8 music files, then the 53 effect files.
    void preloadSounds();
    // The 53 effect files, once per audio backend: a level scene asks for them when it is built,
    // so that the first pop of a turn neither looks a sound up nor loads it. The music files
    // are looked up too, not loaded.
    void preloadEffects();
    // "" outside the tables.
    static const char* getEffectFileName(int effect);
    static const char* getMusicFileName(int kind);

private:
    friend class SingletonT<SoundManager>;
    SoundManager() = default;

    bool _soundCanPlay = true;
    bool _musicCanPlay = true;
    float _musicVolume = DEFAULT_VOLUME;
    float _soundVolume = DEFAULT_VOLUME;
    // -1, not 0: the backend's first id is 0, and a pause before any music must not touch
    // whatever sound got it.
    int _currentMusicId = -1;
};
