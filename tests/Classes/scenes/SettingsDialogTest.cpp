/*
 * Taps through the settings dialog and checks that four views of a switch stay in step: the mute
 * mark on the button, the stored value, the sound manager's flag and the volumes of the clicks
 * played. A test first calls startWith, so that store and manager begin equal, then opens the
 * dialog, taps nodes by path and reads everything back. The closing tests step further frames, as
 * the dialog leaves its scene by an animation.
 */
#include "Classes/gameplay/LevelDialogFixture.h"
#include "cache/SoundManager.h"
#include "scenes/SettingsDialog.h"

namespace {

class SettingsDialogTest : public LevelDialogFixture {
protected:
    void TearDown() override {
        // The manager is a singleton holding the switches set here, so it is dropped before the
        // next test can see them.
        SoundManager::destroyInstance();
        LevelDialogFixture::TearDown();
    }
    // The stored switch and the sound manager agree, as at the start of the game.
    void startWith(bool music, bool sound) {
        data()->setMusic(music);
        data()->setSound(sound);
        SoundManager::getInstance()->setMusicCanPlay(music);
        SoundManager::getInstance()->setSoundCanPlay(sound);
    }
};

TEST_F(SettingsDialogTest, TurningSoundOffClicksOnceAtTheEffectsVolume) {
    startWith(true, true);
    SettingsDialog* dialog = open(SettingsDialog::create());
    EXPECT_FALSE(shown(dialog, "btn_sound/img_mute"));
    tap(dialog, "btn_sound");
    // The press clicks at 0.3 while sound is still on. The 1.0 confirmation heard in the music
    // test is missing, because sound is already off by then.
    EXPECT_EQ(clickVolumes(), std::vector<float>{0.3f});
    EXPECT_TRUE(shown(dialog, "btn_sound/img_mute"));
    EXPECT_FALSE(data()->getSound());
    EXPECT_FALSE(SoundManager::getInstance()->isSoundCanPlay());
    EXPECT_EQ(host->callsOf("setCurrentDialog").back().argument, "settings");
}

TEST_F(SettingsDialogTest, TurningSoundOnIsSilentThenClicksOnceAtFullVolume) {
    startWith(true, false);
    SettingsDialog* dialog = open(SettingsDialog::create());
    EXPECT_TRUE(shown(dialog, "btn_sound/img_mute"));
    tap(dialog, "btn_sound");
    // The press itself is silent with sound off, so the 1.0 click after the switch is the one
    // entry.
    EXPECT_EQ(clickVolumes(), std::vector<float>{1.0f});
    EXPECT_FALSE(shown(dialog, "btn_sound/img_mute"));
    EXPECT_TRUE(data()->getSound());
    EXPECT_TRUE(SoundManager::getInstance()->isSoundCanPlay());
}

TEST_F(SettingsDialogTest, MusicSwitchFollowsTheMuteMarkAndConfirmsWithAClick) {
    startWith(false, true);
    SettingsDialog* dialog = open(SettingsDialog::create());
    EXPECT_TRUE(shown(dialog, "btn_music/img_mute"));
    tap(dialog, "btn_music");
    EXPECT_FALSE(shown(dialog, "btn_music/img_mute"));
    EXPECT_TRUE(data()->getMusic());
    EXPECT_TRUE(SoundManager::getInstance()->isMusicCanPlay());
    EXPECT_EQ(clickVolumes(), (std::vector<float>{0.3f, 1.0f}));
    tap(dialog, "btn_music");
    EXPECT_FALSE(data()->getMusic());
    EXPECT_FALSE(SoundManager::getInstance()->isMusicCanPlay());
}

TEST_F(SettingsDialogTest, QuitAndRestartCloseSilentlyThenRunTheirListenerOnce) {
    startWith(true, true);
    for (const char* button : {"btn_quit", "btn_restart"}) {
        int quits = 0;
        int restarts = 0;
        SettingsDialog* dialog = SettingsDialog::create();
        // Both listeners are set before the dialog opens and capture this pass's counters by
        // reference, so the dialog has to be finished with them before the pass ends.
        dialog->setOnQuitListener([&quits] { ++quits; });
        dialog->setOnRestartListner([&restarts] { ++restarts; });
        open(dialog);
        // Click volumes pile up over both passes, so the count is taken after opening and compared
        // with itself later.
        const std::size_t clicks = clickVolumes().size();
        tap(dialog, button);
        // The second tap comes while the dialog is closing and must not run the listener again.
        tap(dialog, button);
        app->step(CLOSE_FRAMES);
        EXPECT_FALSE(isOpen(dialog)) << button;
        EXPECT_EQ(quits, std::string(button) == "btn_quit" ? 1 : 0) << button;
        EXPECT_EQ(restarts, std::string(button) == "btn_restart" ? 1 : 0) << button;
        EXPECT_EQ(clickVolumes().size(), clicks) << button;
    }
}

TEST_F(SettingsDialogTest, BackButtonClosesWithAClick) {
    startWith(true, true);
    SettingsDialog* dialog = open(SettingsDialog::create());
    tap(dialog, "btn_back");
    app->step(CLOSE_FRAMES);
    EXPECT_FALSE(isOpen(dialog));
    EXPECT_EQ(clickVolumes(), std::vector<float>{0.3f});
}

}  // namespace
