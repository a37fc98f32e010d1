package com.plomptiko.game.test;

import com.plomptiko.game.AdsController;
import com.plomptiko.game.Analytics;
import com.plomptiko.game.AppActivity;
import com.plomptiko.game.GameProbe;
import com.plomptiko.game.GameView;
import com.plomptiko.game.HostCalls;
import java.io.File;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;

/**
 * The game loaded into a Java process with the recording host classes. One case a run:
 * {@code java ... HostTests <case>}; exits 0 when the case holds.
 */
public final class HostTests {
    private static final String JEWELS_10 = "com.vumo.bubbleshooter.jewels10";
    private static final int PRELOAD_FRAMES = 201;

    private HostTests() {}

    public static void main(String[] args) throws Exception {
        System.loadLibrary("plomptiko");
        String name = args.length > 0 ? args[0] : "";
        switch (name) {
            case "start" -> startsThroughTheEntryPoint();
            case "purchase" -> purchaseAnsweredFromAnotherThreadPaysOnTheNextFrame();
            case "closedDialogVideo" -> videoForAClosedDialogPaysNothing();
            case "badInput" -> badCallbacksChangeNothing();
            case "hostThrows" -> anExceptionInTheHostIsClearedAndTheGameGoesOn();
            case "hammer" -> callbacksFromManyThreadsWhileTheGameSteps();
            case "brokenHost" -> aMissingOrMistypedHostMethodIsSkipped();
            case "pause" -> aPausedGameStandsStillAndGoesOnWhenResumed();
            case "shop" -> levelOneWonThenAJewelPackBoughtInTheShop();
            case "outOfMovesVideo" -> outOfMovesVideoAnsweredFromAnotherThreadGivesFiveMoves();
            case "questVideo" -> questVideoAnsweredFromAnotherThreadRefreshesTheWaitingSlot();
            default -> fail("no case \"" + name + "\"");
        }
        GameView.nativeDestroy();
        System.out.println("ok " + name);
    }

    // --- cases --------------------------------------------------------------------------------

    static void startsThroughTheEntryPoint() throws Exception {
        check(!GameView.nativeCreate(tempDir(), searchPaths()), "the view starts nothing before the entry point");
        startGame();
        check(HostCalls.of("setCurrentScene").contains("Start"), "the title screen reports \"Start\": " + HostCalls.all());
        check(AdsController.getTopLevel() == 1, "a new player's top level is 1");
    }

    static void aPausedGameStandsStillAndGoesOnWhenResumed() throws Exception {
        AppActivity.nativeInit();
        check(GameView.nativeCreate(tempDir(), searchPaths()), "the game starts");
        GameView.nativePause();
        GameView.nativeStep(PRELOAD_FRAMES + 10);
        check(HostCalls.of("setCurrentScene").isEmpty(), "the preload stands still in the background: " + HostCalls.all());
        GameView.nativeResume();
        GameView.nativeStep(PRELOAD_FRAMES + 10);
        check(HostCalls.of("setCurrentScene").equals(List.of("Start")), "back in front it goes on: " + HostCalls.all());
    }

    static void purchaseAnsweredFromAnotherThreadPaysOnTheNextFrame() throws Exception {
        startGame();
        int before = GameProbe.nativeJewels();
        runOnOtherThread(() -> AppActivity.onNativePayFinish(JEWELS_10, true));
        check(GameProbe.nativeJewels() == before, "nothing is granted off the game thread");
        GameView.nativeStep(1);
        check(GameProbe.nativeJewels() == before + 10, "the pack of 10 jewels is granted on the next frame");
        check(HostCalls.of("sendUmengPayInfo").equals(List.of("0.99,10.0")), "the pay report: " + HostCalls.all());
    }

    static void videoForAClosedDialogPaysNothing() throws Exception {
        startGame();
        int before = GameProbe.nativeJewels();
        int calls = HostCalls.all().size();
        for (int placement : new int[] {2, 4, 8, 32, 64, 65, 66}) {
            runOnOtherThread(() -> AdsController.rewardedVideoOnRedward(placement));
        }
        GameView.nativeStep(2);
        check(GameProbe.nativeJewels() == before, "no dialog open, no jewels");
        check(HostCalls.all().size() == calls, "no host call follows: " + HostCalls.all());
        check(GameProbe.nativeTopDialog().isEmpty(), "no dialog opens");
    }

    static void badCallbacksChangeNothing() throws Exception {
        AppActivity.onNativePayFinish(JEWELS_10, true);
        AdsController.rewardedVideoOnRedward(8);
        AppActivity.onAppUpdateNotice();
        startGame();
        int before = GameProbe.nativeJewels();
        runOnOtherThread(() -> {
            AppActivity.onNativePayFinish(null, true);
            AppActivity.onNativePayFinish("\uD800" + JEWELS_10, true);
            AppActivity.onNativePayFinish(JEWELS_10 + "\uDC00", true);
            AppActivity.onNativePayFinish("com.vumo.bubbleshooter.nothing", true);
            AdsController.rewardedVideoOnRedward(999);
            AdsController.rewardedVideoOnRedward(-1);
        });
        GameView.nativeStep(2);
        check(GameProbe.nativeJewels() == before, "a purchase before the start or with a bad id pays nothing");
        check(HostCalls.of("sendUmengPayInfo").isEmpty(), "nothing is reported as paid");
        GameView.nativeDestroy();
        AppActivity.onNativePayFinish(JEWELS_10, true);
        AdsController.rewardedVideoOnRedward(8);
        check(GameProbe.nativeJewels() == -1, "after the end there is no game to pay into");
        check(!GameProbe.nativeTapButton("btn_play"), "after the end there is nothing to press");
    }

    static void anExceptionInTheHostIsClearedAndTheGameGoesOn() throws Exception {
        startGame();
        Analytics.throwNext = true;
        check(GameProbe.nativeTapButton("btn_play"), "the play button is on the title screen");
        GameView.nativeStep(30);
        check(!Analytics.throwNext, "the press reached analytics, which threw");
        check(!HostCalls.of("clickButton").contains("start_play"), "the thrown call recorded nothing");
        GameView.nativeStep(300);
        check(HostCalls.of("setCurrentScene").contains("GamePlay"),
              "after the exception the game goes on into level 1: " + HostCalls.all());
    }

    static void aMissingOrMistypedHostMethodIsSkipped() throws Exception {
        startGame();
        GameProbe.nativeSeed(1);
        press("btn_play", 260);
        check(HostCalls.of("clickButton").isEmpty(), "no clickButton(String) to call");
        check(HostCalls.of("setCurrentScene").equals(List.of("Start", "GamePlay")),
              "the calls after the missing one go through: " + HostCalls.all());
        check(GameProbe.nativeTopDialog().equals("TeachDlg"), "level 1 plays on: " + GameProbe.nativeTopDialog());
        press("btn_close", 60);
    }

    static void callbacksFromManyThreadsWhileTheGameSteps() throws Exception {
        startGame();
        int before = GameProbe.nativeJewels();
        final int threads = 4;
        final int rounds = 200;
        List<Thread> hosts = new ArrayList<>();
        for (int t = 0; t < threads; ++t) {
            Thread host = new Thread(() -> {
                for (int i = 0; i < rounds; ++i) {
                    AppActivity.onNativePayFinish(JEWELS_10, true);
                    AdsController.rewardedVideoOnRedward(8);
                    AppActivity.onAppUpdateNotice();
                    if (AdsController.getTopLevel() < 1) throw new IllegalStateException("top level below 1");
                }
            });
            hosts.add(host);
            host.start();
        }
        while (hosts.stream().anyMatch(Thread::isAlive)) GameView.nativeStep(1);
        for (Thread host : hosts) host.join();
        GameView.nativeStep(1);
        check(GameProbe.nativeJewels() == before + threads * rounds * 10, "every purchase paid once");
        check(HostCalls.of("sendUmengPayInfo").size() == threads * rounds, "every purchase reported once");
    }

    static void levelOneWonThenAJewelPackBoughtInTheShop() throws Exception {
        startGame();
        GameProbe.nativeSeed(1);
        press("btn_play", 260);
        check(GameProbe.nativeTopDialog().equals("TeachDlg"), "level 1 opens with its lesson: " + GameProbe.nativeTopDialog());
        press("btn_close", 60);
        float[][] shots = {{95, 960}, {540, 930}, {405, 880}, {300, 930}};
        for (float[] at : shots) {
            GameView.nativeDrag(360, 600, at[0], at[1], 10);
            GameView.nativeStep(150);
        }
        GameView.nativeStep(410);
        List<String> won = HostCalls.of("logLevelUp");
        check(won.size() == 1, "one level-up event: " + HostCalls.all());
        Json levelUp = Json.parse(won.get(0));
        check(levelUp.number("levelId") == 1, "levelId 1: " + won.get(0));
        for (String key : new String[] {"timeMillis", "score", "addMove", "remainMove", "useMove"}) {
            check(levelUp.hasNumber(key), "number " + key + ": " + won.get(0));
        }
        for (String key : new String[] {"startBooster", "levelBooster", "friendBomb"}) {
            check(levelUp.hasText(key), "text " + key + ": " + won.get(0));
        }
        check(levelUp.number("score") > 0, "a won level scores");
        check(levelUp.number("useMove") == 4, "four shots used: " + won.get(0));
        check(levelUp.keys().size() == 9, "nine keys: " + won.get(0));

        press("btn_get", 90);
        press("btn_continue", 400);
        check(HostCalls.of("setCurrentScene").contains("LevelMap"), "the map: " + HostCalls.all());
        check(HostCalls.of("setCurrentDialog").contains("spinner_dlg"), "the wheel greets the map: " + HostCalls.all());
        press("btn_close", 60);
        press("jewel_bar/btn_plus", 60);
        check(HostCalls.of("setCurrentDialog").contains("jewel_shop"), "the jewel shop opens: " + HostCalls.all());
        press("pack1/btn_buy", 30);
        check(HostCalls.of("buyProduct").equals(List.of(JEWELS_10)), "the first pack is bought: " + HostCalls.all());

        int before = GameProbe.nativeJewels();
        runOnOtherThread(() -> AppActivity.onNativePayFinish(JEWELS_10, true));
        check(GameProbe.nativeJewels() == before, "nothing is granted off the game thread");
        check(HostCalls.of("sendUmengPayInfo").isEmpty(), "nothing is reported off the game thread");
        GameView.nativeStep(1);
        check(HostCalls.of("sendUmengPayInfo").equals(List.of("0.99,10.0")), "paid on the next frame: " + HostCalls.all());
        // With the shop open the jewels fly to the counter and are added when they land.
        GameView.nativeStep(180);
        check(GameProbe.nativeJewels() == before + 10, "10 jewels once landed: " + GameProbe.nativeJewels());

        // The lives shop's video: asked for with placement 8, watched on another thread.
        press("btn_close", 60);
        press("energy_bar/btn_plus", 60);
        check(HostCalls.of("setCurrentDialog").contains("life_shop"), "the lives shop opens: " + HostCalls.all());
        int lives = GameProbe.nativeLives();
        press("btn_guang", 10);
        check(HostCalls.of("showRewardVideoAds").equals(List.of("8")), "a video for the lives: " + HostCalls.all());
        runOnOtherThread(() -> AdsController.rewardedVideoOnRedward(8));
        GameView.nativeStep(180);
        check(GameProbe.nativeLives() == lives + 1, "one life once the flights land: " + GameProbe.nativeLives());

        // Level 2's start dialog: its video item (placement 4) is given, and its button spent.
        press("btn_close", 60);
        press("seg1/level2/btn", 60);
        check(HostCalls.of("setCurrentDialog").contains("level_start"), "level 2's start dialog: " + HostCalls.all());
        press("item4", 10);
        check(HostCalls.of("showRewardVideoAds").equals(List.of("8", "4")), "a video for the item: " + HostCalls.all());
        runOnOtherThread(() -> AdsController.rewardedVideoOnRedward(4));
        GameView.nativeStep(2);
        check(!GameProbe.nativeTapButton("item4"), "the video item is given once: its button is spent");

        // The wheel again: the day's free spin, then a spin for a video (placement 32).
        press("btn_close", 60);
        press("btn_spinner", 60);
        press("btn_spin", 460);
        press("btn_get", 120);
        press("btn_spin", 10);
        check(HostCalls.of("showRewardVideoAds").equals(List.of("8", "4", "32")), "a video for a spin: " + HostCalls.all());
        runOnOtherThread(() -> AdsController.rewardedVideoOnRedward(32));
        GameView.nativeStep(460);
        // The wheel turned for the video: its prize is there to take.
        press("btn_get", 120);
    }

    static void outOfMovesVideoAnsweredFromAnotherThreadGivesFiveMoves() throws Exception {
        startGame();
        GameProbe.nativeSeed(1);
        press("btn_play", 260);
        press("btn_close", 60);
        check(GameProbe.nativeMovesLeft() > 0, "level 1 starts with moves: " + GameProbe.nativeMovesLeft());
        // The level's tester key (Digit1, key code 77) spends every move; the bubble already in
        // the cannon is the last shot, and the level ends out of moves after it.
        GameProbe.nativePressKey(77);
        GameView.nativeDrag(360, 600, 95, 960, 10);
        GameView.nativeStep(150);
        check(GameProbe.nativeMovesLeft() == 0, "no moves left: " + GameProbe.nativeMovesLeft());
        check(GameProbe.nativeTopDialog().equals("OutofMovesDialog"), "the out-of-moves offer: " + GameProbe.nativeTopDialog());
        int jewels = GameProbe.nativeJewels();
        // The offer's video (placement 2), reported as watched on another thread.
        runOnOtherThread(() -> AdsController.rewardedVideoOnRedward(2));
        check(GameProbe.nativeMovesLeft() == 0, "nothing is given off the game thread");
        GameView.nativeStep(60);
        check(GameProbe.nativeMovesLeft() == 5, "five moves for the video: " + GameProbe.nativeMovesLeft());
        check(GameProbe.nativeJewels() == jewels, "the video's moves cost no jewels: " + GameProbe.nativeJewels());
        check(GameProbe.nativeTopDialog().isEmpty(), "the offer closed: " + GameProbe.nativeTopDialog());
        runOnOtherThread(() -> AdsController.rewardedVideoOnRedward(2));
        GameView.nativeStep(60);
        check(GameProbe.nativeMovesLeft() == 5, "a late second report gives nothing: " + GameProbe.nativeMovesLeft());
    }

    static void questVideoAnsweredFromAnotherThreadRefreshesTheWaitingSlot() throws Exception {
        startGame();
        GameProbe.nativeSeed(1);
        press("btn_play", 260);
        press("btn_close", 60);
        for (float[] at : new float[][] {{95, 960}, {540, 930}, {405, 880}, {300, 930}}) {
            GameView.nativeDrag(360, 600, at[0], at[1], 10);
            GameView.nativeStep(150);
        }
        GameView.nativeStep(410);
        press("btn_get", 90);
        press("btn_continue", 400);
        check(HostCalls.of("setCurrentScene").contains("LevelMap"), "level 1 won, the map: " + HostCalls.all());
        press("btn_close", 60);
        press("btn_quest", 60);
        check(GameProbe.nativeTopDialog().equals("QuestsDialog"), "the quests open: " + GameProbe.nativeTopDialog());
        // A refreshed quest leaves its slot waiting, with a video to skip the wait.
        press("quest1/btn_refresh", 30);
        check(!GameProbe.nativeTapButton("quest1/btn_refresh"), "the waiting slot offers no refresh");
        int jewels = GameProbe.nativeJewels();
        press("quest1/btn_movie", 10);
        check(HostCalls.of("showRewardVideoAds").equals(List.of("64")), "the first slot's video: " + HostCalls.all());
        runOnOtherThread(() -> AdsController.rewardedVideoOnRedward(64));
        check(!GameProbe.nativeTapButton("quest1/btn_refresh"), "nothing changes off the game thread");
        GameView.nativeStep(2);
        check(!GameProbe.nativeTapButton("quest1/btn_movie"), "the slot waits no more: no video to watch");
        check(GameProbe.nativeJewels() == jewels, "the video's refresh costs no jewels: " + GameProbe.nativeJewels());
        check(GameProbe.nativeTopDialog().equals("QuestsDialog"), "the quests stay open: " + GameProbe.nativeTopDialog());
        // The slot holds a new ongoing quest: it can be refreshed again, and waits again.
        press("quest1/btn_refresh", 30);
        check(GameProbe.nativeTapButton("quest1/btn_movie"), "the refreshed slot waits again");
        GameView.nativeStep(2);
    }

    // --- helpers ------------------------------------------------------------------------------

    static void startGame() throws Exception {
        AppActivity.nativeInit();
        check(GameView.nativeCreate(tempDir(), searchPaths()), "the game starts");
        GameView.nativeStep(PRELOAD_FRAMES + 10);
    }

    static void press(String button, int frames) {
        check(GameProbe.nativeTapButton(button), "the button " + button + " is on screen: " + GameProbe.nativeTopDialog());
        GameView.nativeStep(frames);
    }

    static String tempDir() throws Exception {
        File dir = Files.createTempDirectory("bubble-java-").toFile();
        dir.deleteOnExit();
        return dir.getAbsolutePath() + "/";
    }

    static String[] searchPaths() {
        String paths = System.getProperty("bubble.assets", "");
        return paths.isEmpty() ? new String[0] : paths.split(File.pathSeparator);
    }

    static void runOnOtherThread(Runnable body) throws Exception {
        Thread thread = new Thread(body);
        thread.start();
        thread.join();
    }

    static void check(boolean condition, String what) {
        if (!condition) fail(what);
    }

    static void fail(String what) {
        System.err.println("FAILED: " + what);
        GameView.nativeDestroy();
        System.exit(1);
    }
}
