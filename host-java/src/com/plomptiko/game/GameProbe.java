package com.plomptiko.game;

/** What a test host reads from and presses in the running game (game thread). */
public final class GameProbe {
    private GameProbe() {}

    public static native boolean nativeTapButton(String name);

    public static native String nativeTopDialog();

    public static native int nativeJewels();

    public static native int nativeLives();

    /** Seeds the game's random draws, so the frames that follow play the same every run. */
    public static native void nativeSeed(int seed);
}
