package com.plomptiko.game;

/** The activity: the store, the pay report, and the native game's start and store answers. */
public final class AppActivity {
    private AppActivity() {}

    public static void buyProduct(String productId) {
        HostCalls.record("buyProduct", productId);
    }

    public static void sendUmengPayInfo(float price, float amount) {
        HostCalls.record("sendUmengPayInfo", price + "," + amount);
    }

    /** The native entry point: called once the library is loaded. */
    public static native void nativeInit();

    /** The store finished a purchase (any thread). */
    public static native void onNativePayFinish(String productId, boolean success);

    /** A newer version of the app exists (any thread). */
    public static native void onAppUpdateNotice();
}
