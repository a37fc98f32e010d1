package com.plomptiko.game;

/** The analytics class: level events (one JSON object text each) and screen names. */
public final class Analytics {
    /** When set, the next analytics call throws, as a broken analytics service would. */
    public static volatile boolean throwNext = false;

    private Analytics() {}

    private static void event(String method, String text) {
        if (throwNext) {
            throwNext = false;
            throw new IllegalStateException("analytics is down");
        }
        HostCalls.record(method, text);
    }

    public static void logLevelUp(String json) { event("logLevelUp", json); }
    public static void logLevelQuit(String json) { event("logLevelQuit", json); }
    public static void logLevelEnd(String json) { event("logLevelEnd", json); }
    public static void setCurrentScene(String name) { event("setCurrentScene", name); }
    public static void setCurrentDialog(String name) { event("setCurrentDialog", name); }
    public static void clickButton(String name) { event("clickButton", name); }
}
