package com.plomptiko.game;

/** What a phone's game view does to the native game: start it, step its frames, touch it. */
public final class GameView {
    private GameView() {}

    /** Makes the game's Director and launches the game the entry point set up. */
    public static native boolean nativeCreate(String writablePath, String[] searchPaths);

    /** Steps frames of 1/60 s on the calling thread, the game thread. */
    public static native void nativeStep(int frames);

    /** The activity went to the background (onPause). */
    public static native void nativePause();

    /** The activity came back (onResume). */
    public static native void nativeResume();

    /** Press and release at a point of the 720 x 1280 design area (origin bottom left). */
    public static native void nativeTap(float x, float y);

    /** Press at one point, move to another over some frames, release there. */
    public static native void nativeDrag(float fromX, float fromY, float toX, float toY, int frames);

    public static native void nativeDestroy();
}
