package com.plomptiko.game;

/** The cross-promotion controller: the rate page. */
public final class PromotionController {
    private PromotionController() {}

    public static void rateApp() {
        HostCalls.record("rateApp", "");
    }
}
