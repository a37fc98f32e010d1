#pragma once
#include <jni.h>
#include <string>

// Calls into the host's static Java methods, one routine per method signature. Each looks the
// class and method up and calls it when found; a missing class or method, or a Java exception
// the call raises, is cleared and logged in one line and answered with false, 0 or nothing.
// A Java exception left pending by anyone before the call is cleared and logged first, so no
// call ever runs with one pending.
class JniCalls {
public:
    // Kept from JNI_OnLoad; without it every call does nothing.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment (attached when it is not), or null without a VM.
    static JNIEnv* getEnv();

    // "()Z"
    static bool callStaticBooleanMethod(const char* className, const char* method);
    // "()V"
    static void callStaticVoidMethod(const char* className, const char* method);
    // "(I)V"
    static void callStaticVoidMethodWithInt(const char* className, const char* method, int value);
    // "(FI)V"
    static void callStaticVoidMethodWithFloatAndInt(const char* className, const char* method, float a, int b);
    // "(FF)V"
    static void callStaticVoidMethodWithFloatAndFloat(const char* className, const char* method, float a, float b);
    // "(Ljava/lang/String;)V"
    static void callStaticVoidMethodWithString(const char* className, const char* method, const std::string& text);

    // A Java string as UTF-8: false (with `out` untouched) for null, an unpaired surrogate or
    // a NUL character, none of which an identifier or name of ours may hold.
    static bool toUtf8(JNIEnv* env, jstring text, std::string& out);
    // Clears a pending Java exception, logging `what`; returns whether there was one.
    static bool clearException(JNIEnv* env, const char* what);
};
