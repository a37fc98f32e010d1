package com.plomptiko.game;

/**
 * An analytics class an app got wrong, put before the right one on the class path of the
 * "brokenHost" case: clickButton takes an int where the game passes a String, which to the game
 * is a method that does not exist.
 */
public final class Analytics {
    public static volatile boolean throwNext = false;

    private Analytics() {}

    public static void logLevelUp(String json) { HostCalls.record("logLevelUp", json); }
    public static void logLevelQuit(String json) { HostCalls.record("logLevelQuit", json); }
    public static void logLevelEnd(String json) { HostCalls.record("logLevelEnd", json); }
    public static void setCurrentScene(String name) { HostCalls.record("setCurrentScene", name); }
    public static void setCurrentDialog(String name) { HostCalls.record("setCurrentDialog", name); }
    public static void clickButton(int name) { HostCalls.record("clickButton", Integer.toString(name)); }
}
