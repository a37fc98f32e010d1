package com.plomptiko.game;

/** What a test host reads from and presses in the running game (game thread). */
public final class GameProbe {
    private GameProbe() {}

    public static native boolean nativeTapButton(String name);

    public static native String nativeTopDialog();

    public static native int nativeJewels();

    public static native int nativeLives();

    /** Presses and releases a key by its engine key code, then one frame. */
    public static native void nativePressKey(int code);

    /** The moves left in the level being played, -1 when no level is played. */
    public static native int nativeMovesLeft();

    /** Seeds the game's random draws, so the frames that follow play the same every run. */
    public static native void nativeSeed(int seed);
}
