// The native methods the host classes declare (their names follow HostClasses), the native
// entry point, and the view's calls that start, step and touch the game. Callbacks may come
// from any Java thread: they pass JniGame's gate and only post to the main-thread queue.
#include <jni.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "engine/base/Log.h"
#include "platform/BridgeRegistry.h"
#include "platform/NativeEntry.h"
#include "platform/VumoBridge.h"
#include "platform/jni/JniCalls.h"
#include "platform/jni/JniGame.h"
#include "platform/jni/JniHost.h"

// C linkage keeps the function names unmangled: the VM binds a native method by looking up Java_,
// the package and class, and the method name. Renaming a Java class or method therefore means
// renaming its export here.
#define BUBBLE_JNI_EXPORT extern "C" JNIEXPORT

namespace {

// Keeps the order of the array but may return fewer entries, as null or unusable ones are skipped.
// A null array gives an empty list.
std::vector<std::string> toStrings(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> out;
    if (!array) return out;
    jsize count = env->GetArrayLength(array);
    for (jsize i = 0; i < count; ++i) {
        auto item = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        std::string text;
        if (JniCalls::toUtf8(env, item, text)) {
            out.push_back(text);
        } else {
            eng::log("GameView: search path %d is not a usable text, skipped", static_cast<int>(i));
        }
        // Each element fetched is a new local reference; freeing it inside the loop keeps a long
        // array from filling the VM's reference table.
        if (item) env->DeleteLocalRef(item);
    }
    return out;
}

}  // namespace

// The VM calls this while loading the library, before any of the native methods below can run, so
// getEnv has its VM from the start. The version returned is the one getEnv asks for.
BUBBLE_JNI_EXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JniCalls::setJavaVM(vm);
    return JNI_VERSION_1_6;
}

// --- the native entry point (activity) -------------------------------------------------------

BUBBLE_JNI_EXPORT void JNICALL Java_com_plomptiko_game_AppActivity_nativeInit(JNIEnv*, jclass) {
    AppDelegate::Launch launch;
    // Only the way to make the host is stored here. The JniHost itself is created when
    // nativeCreate finishes the delegate's launch, so this function has to run before
    // nativeCreate, which otherwise finds no delegate and returns false.
    launch.makeHost = [] { return std::unique_ptr<HostPlatform>(new JniHost()); };
    NativeEntry::start(launch);
}

// --- callbacks from the host (any thread) ----------------------------------------------------

BUBBLE_JNI_EXPORT void JNICALL Java_com_plomptiko_game_AppActivity_onNativePayFinish(JNIEnv* env, jclass,
                                                                                      jstring productId,
                                                                                      jboolean success) {
    std::string id;
    // The text is converted before the gate is taken, so a bad id is dropped without holding the
    // lock that destroy also needs.
    if (!JniCalls::toUtf8(env, productId, id)) {
        eng::log("host callback onNativePayFinish dropped: the product id is null or not a valid text");
        return;
    }
    // Capturing the id by reference works because throughGate runs the lambda before it returns;
    // VumoBridge then makes the copy that waits in the queue.
    JniGame::throughGate("onNativePayFinish",
                         [&id, success] { VumoBridge::onNativePayFinish(id, success == JNI_TRUE); });
}

BUBBLE_JNI_EXPORT void JNICALL Java_com_plomptiko_game_AppActivity_onAppUpdateNotice(JNIEnv*, jclass) {
    JniGame::throughGate("onAppUpdateNotice", [] { VumoBridge::onAppUpdateNotice(); });
}

BUBBLE_JNI_EXPORT void JNICALL Java_com_plomptiko_game_AdsController_rewardedVideoOnRedward(JNIEnv*, jclass,
                                                                                            jint placement) {
    // An unknown placement stops here on the host's thread and never reaches the queue or the
    // reward dispatch.
    if (!BridgeRegistry::isKnownPlacement(placement)) {
        eng::log("host callback rewardedVideoOnRedward dropped: unknown placement %d", static_cast<int>(placement));
        return;
    }
    JniGame::throughGate("rewardedVideoOnRedward", [placement] { VumoBridge::rewardedVideoOnRedward(placement); });
}

// Answered at once from the value the game thread last published (an atomic), so a host
// thread reads it without touching the game.
BUBBLE_JNI_EXPORT jint JNICALL Java_com_plomptiko_game_AdsController_getTopLevel(JNIEnv*, jclass) {
    // This only logs; the answer is given either way. Before anything is published it is the
    // starting value 1, and after the game ended it is the last level published.
    if (!JniGame::isRunning()) eng::log("host asked the top level before the game runs or after it ended");
    return static_cast<jint>(VumoBridge::getTopLevel());
}

// --- the view (game thread) ------------------------------------------------------------------

BUBBLE_JNI_EXPORT jboolean JNICALL Java_com_plomptiko_game_GameView_nativeCreate(JNIEnv* env, jclass,
                                                                                 jstring writablePath,
                                                                                 jobjectArray searchPaths) {
    std::string writable;
    if (!JniCalls::toUtf8(env, writablePath, writable)) {
        eng::log("GameView: the writable path is null or not a valid text, the game is not started");
        return JNI_FALSE;
    }
    // Ends the path in a slash so that a file name can be appended directly: "/data/save" becomes
    // "/data/save/". An empty path stays empty, because adding a slash would turn it into the root
    // directory.
    if (!writable.empty() && writable.back() != '/') writable += '/';
    return JniGame::create(writable, toStrings(env, searchPaths)) ? JNI_TRUE : JNI_FALSE;
}

// Steps also drive the callbacks: what a host thread has queued waits until the game thread steps
// again.
BUBBLE_JNI_EXPORT void JNICALL Java_com_plomptiko_game_GameView_nativeStep(JNIEnv*, jclass, jint frames) {
    JniGame::step(frames);
}

BUBBLE_JNI_EXPORT void JNICALL Java_com_plomptiko_game_GameView_nativePause(JNIEnv*, jclass) { JniGame::pause(); }

BUBBLE_JNI_EXPORT void JNICALL Java_com_plomptiko_game_GameView_nativeResume(JNIEnv*, jclass) { JniGame::resume(); }

// The point is in design units (720 x 1280), not in screen pixels, so the view has to convert its
// touches first.
BUBBLE_JNI_EXPORT void JNICALL Java_com_plomptiko_game_GameView_nativeTap(JNIEnv*, jclass, jfloat x, jfloat y) {
    JniGame::tap(x, y);
}

BUBBLE_JNI_EXPORT void JNICALL Java_com_plomptiko_game_GameView_nativeDrag(JNIEnv*, jclass, jfloat fromX,
                                                                          jfloat fromY, jfloat toX, jfloat toY,
                                                                          jint frames) {
    JniGame::drag(fromX, fromY, toX, toY, frames);
}

// Must come from the thread that steps the game. The gate closes first, and a callback already
// inside it finishes posting before the teardown goes on.
BUBBLE_JNI_EXPORT void JNICALL Java_com_plomptiko_game_GameView_nativeDestroy(JNIEnv*, jclass) { JniGame::destroy(); }

// --- what a test host reads (game thread) ----------------------------------------------------

BUBBLE_JNI_EXPORT jboolean JNICALL Java_com_plomptiko_game_GameProbe_nativeTapButton(JNIEnv* env, jclass,
                                                                                     jstring name) {
    std::string text;
    if (!JniCalls::toUtf8(env, name, text)) {
        eng::log("GameProbe: the button name is null or not a valid text");
        return JNI_FALSE;
    }
    return JniGame::tapButton(text) ? JNI_TRUE : JNI_FALSE;
}

BUBBLE_JNI_EXPORT jstring JNICALL Java_com_plomptiko_game_GameProbe_nativeTopDialog(JNIEnv* env, jclass) {
    // An empty string, not null, comes back when no dialog is open or the game is not running. The
    // temporary std::string lives until the end of the statement, long enough for NewStringUTF to
    // read it.
    return env->NewStringUTF(JniGame::topDialog().c_str());
}

// A test's repeatable game: the draws that follow come from `seed`, not from the clock.
BUBBLE_JNI_EXPORT void JNICALL Java_com_plomptiko_game_GameProbe_nativeSeed(JNIEnv*, jclass, jint seed) {
    // A negative seed wraps to a large unsigned one and still repeats. Seed just before the draws
    // to be repeated, since every std::rand call in between moves the sequence on.
    std::srand(static_cast<unsigned>(seed));
}

BUBBLE_JNI_EXPORT jint JNICALL Java_com_plomptiko_game_GameProbe_nativeJewels(JNIEnv*, jclass) {
    // A result of -1 means there is no running game, which a test can tell apart from a player
    // with 0 jewels.
    return JniGame::jewels();
}

BUBBLE_JNI_EXPORT jint JNICALL Java_com_plomptiko_game_GameProbe_nativeLives(JNIEnv*, jclass) {
    return JniGame::lives();
}

// A key code as eng::KeyCode numbers it (the level's tester key, Digit1, is 77).
BUBBLE_JNI_EXPORT void JNICALL Java_com_plomptiko_game_GameProbe_nativePressKey(JNIEnv*, jclass, jint code) {
    // The code is cast to the enum without a range check, so the caller must pass a number that
    // eng::KeyCode defines.
    JniGame::pressKey(code);
}

BUBBLE_JNI_EXPORT jint JNICALL Java_com_plomptiko_game_GameProbe_nativeMovesLeft(JNIEnv*, jclass) {
    return JniGame::movesLeft();
}
