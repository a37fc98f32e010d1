package com.plomptiko.game;

/** The ads controller: reward videos and interstitials, and the native video answer. */
public final class AdsController {
    /** What hasRewardVideoAds answers. */
    public static volatile boolean videoAvailable = true;

    private AdsController() {}

    public static boolean hasRewardVideoAds() {
        HostCalls.record("hasRewardVideoAds", "");
        return videoAvailable;
    }

    public static void showRewardVideoAds(int placement) {
        HostCalls.record("showRewardVideoAds", Integer.toString(placement));
    }

    public static void delayShowInterstitial(float delay, int placement) {
        HostCalls.record("delayShowInterstitial", delay + "," + placement);
    }

    /** A reward video of this placement was watched to the end (any thread). */
    public static native void rewardedVideoOnRedward(int placement);

    /** The highest level the player reached (any thread). */
    public static native int getTopLevel();
}
