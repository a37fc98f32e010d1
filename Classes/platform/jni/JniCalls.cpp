/*
 * Finds a static Java method by class, name and signature, calls it, and turns each Java failure
 * into a log line and a plain C++ result. Every call routine follows the same path: a StaticMethod
 * on the stack does the lookup, found() decides whether to call, returned() clears what the call
 * threw, and the destructor frees the class reference. The VM pointer is the state shared between
 * threads; an environment belongs to one thread, so getEnv asks for it afresh at each lookup.
 */
#include "platform/jni/JniCalls.h"
#include <atomic>
#include <string>
#include "engine/base/Log.h"

namespace {

std::atomic<JavaVM*> gVm{nullptr};

// A looked-up static method with its class's local reference, released when done.
class StaticMethod {
public:
    // Keeps the three pointers without copying the text, since returned() logs them after the
    // call; the strings must outlive this object. On any failed step _id stays null, which is what
    // found() tests.
    StaticMethod(const char* className, const char* method, const char* signature)
        : _className(className), _method(method), _signature(signature) {
        _env = JniCalls::getEnv();
        if (!_env) return;
        // JNI forbids most functions, FindClass among them, while an exception is pending, so an
        // older one has to go before the lookup starts.
        JniCalls::clearException(_env, "left pending before a host call");
        _class = _env->FindClass(className);
        // The lookup's own exception (NoClassDefFoundError) is cleared here, never left behind.
        const bool classThrew = JniCalls::clearException(_env, "");
        if (!_class || classThrew) {
            eng::log("host bridge: no class %s, %s%s not called", className, method, signature);
            _class = nullptr;
            return;
        }
        _id = _env->GetStaticMethodID(_class, method, signature);
        // A missing method or one of another signature raises NoSuchMethodError: cleared here.
        const bool methodThrew = JniCalls::clearException(_env, "");
        if (!_id || methodThrew) {
            eng::log("host bridge: no static method %s.%s%s, not called", className, method, signature);
            _id = nullptr;
        }
    }
    ~StaticMethod() {
        // Local references are otherwise freed only when control returns to Java, so a
        // long-running native thread would pile them up. DeleteLocalRef is allowed even with an
        // exception pending.
        if (_env && _class) _env->DeleteLocalRef(_class);
    }
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;

    bool found() const { return _id != nullptr; }
    JNIEnv* env() const { return _env; }
    jclass cls() const { return _class; }
    jmethodID id() const { return _id; }
    // After the call: false (and one log line) when it threw.
    bool returned() const {
        // Must follow each Java call at once: an exception left pending would spoil the next JNI
        // call, and the result of a call that threw means nothing.
        if (!_env->ExceptionCheck()) return true;
        _env->ExceptionClear();
        eng::log("host bridge: %s.%s%s threw; the exception was cleared", _className, _method, _signature);
        return false;
    }

private:
    const char* _className;
    const char* _method;
    const char* _signature;
    JNIEnv* _env = nullptr;
    jclass _class = nullptr;
    jmethodID _id = nullptr;
};

// Appends code point `c` (never a surrogate) as UTF-8.
void appendUtf8(std::string& out, unsigned c) {
    // The lead byte tells the length, and each later byte carries six bits. For example 0xE9 gives
    // C3 A9: 0xE9 >> 6 is 3, and the low six bits are 0x29. In the same way 0x20AC takes the
    // three-byte branch and gives E2 82 AC.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isHigh(unsigned u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(unsigned u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The UTF-16 of a Java string as UTF-8; false on an unpaired surrogate or a NUL.
bool utf16ToUtf8(const jchar* units, jsize count, std::string& out) {
    // Built aside and moved into `out` only at the end, so a failure halfway leaves the caller's
    // string as it was.
    std::string text;
    for (jsize i = 0; i < count; ++i) {
        unsigned u = units[i];
        // A low surrogate met here has no high one before it, because a proper pair is consumed
        // whole below.
        if (u == 0 || isLow(u)) return false;
        if (isHigh(u)) {
            // The bounds test comes first, so a high surrogate in last place is refused without
            // reading past the array.
            if (i + 1 >= count || !isLow(units[i + 1])) return false;
            // Each half carries ten bits above 0x10000. The pair D83D DE00 gives 0x10000 + (0x3D
            // << 10) + 0x200 = 0x1F600.
            u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        appendUtf8(text, u);
    }
    out = std::move(text);
    return true;
}

}  // namespace

void JniCalls::setJavaVM(JavaVM* vm) { gVm.store(vm); }

JavaVM* JniCalls::getJavaVM() { return gVm.load(); }

JNIEnv* JniCalls::getEnv() {
    JavaVM* vm = gVm.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_EDETACHED) {
        // A game thread the host did not start: attached for the rest of its life.
        if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
            eng::log("host bridge: the thread cannot be attached to the Java VM");
            return nullptr;
        }
    } else if (status != JNI_OK) {
        eng::log("host bridge: no Java environment (%d)", static_cast<int>(status));
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

// An empty or null `what` clears silently, for callers that log a fuller line of their own.
bool JniCalls::clearException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    if (what && *what) eng::log("host bridge: a Java exception %s was cleared", what);
    return true;
}

bool JniCalls::callStaticBooleanMethod(const char* className, const char* method) {
    StaticMethod call(className, method, "()Z");
    if (!call.found()) return false;
    jboolean result = call.env()->CallStaticBooleanMethod(call.cls(), call.id());
    // returned() stands first so that the exception is cleared before the result is looked at.
    return call.returned() && result == JNI_TRUE;
}

void JniCalls::callStaticVoidMethod(const char* className, const char* method) {
    StaticMethod call(className, method, "()V");
    if (!call.found()) return;
    call.env()->CallStaticVoidMethod(call.cls(), call.id());
    call.returned();
}

void JniCalls::callStaticVoidMethodWithInt(const char* className, const char* method, int value) {
    StaticMethod call(className, method, "(I)V");
    if (!call.found()) return;
    call.env()->CallStaticVoidMethod(call.cls(), call.id(), static_cast<jint>(value));
    call.returned();
}

void JniCalls::callStaticVoidMethodWithFloatAndInt(const char* className, const char* method, float a, int b) {
    StaticMethod call(className, method, "(FI)V");
    if (!call.found()) return;
    // The arguments are variadic and unchecked by the compiler, so their types and order must
    // match the signature string above. A jfloat is promoted to double on the way, which is how
    // JNI reads an F.
    call.env()->CallStaticVoidMethod(call.cls(), call.id(), static_cast<jfloat>(a), static_cast<jint>(b));
    call.returned();
}

void JniCalls::callStaticVoidMethodWithFloatAndFloat(const char* className, const char* method, float a, float b) {
    StaticMethod call(className, method, "(FF)V");
    if (!call.found()) return;
    call.env()->CallStaticVoidMethod(call.cls(), call.id(), static_cast<jfloat>(a), static_cast<jfloat>(b));
    call.returned();
}

void JniCalls::callStaticVoidMethodWithString(const char* className, const char* method, const std::string& text) {
    StaticMethod call(className, method, "(Ljava/lang/String;)V");
    if (!call.found()) return;
    // NewStringUTF reads modified UTF-8; our texts (ids, names, JSON of numbers and ASCII
    // lists) are plain ASCII, so the two agree.
    jstring arg = call.env()->NewStringUTF(text.c_str());
    if (!arg || clearException(call.env(), "making a string argument")) {
        eng::log("host bridge: %s.%s not called, its text cannot be made", className, method);
        return;
    }
    call.env()->CallStaticVoidMethod(call.cls(), call.id(), arg);
    // Clears a thrown exception before the argument's reference is released.
    call.returned();
    call.env()->DeleteLocalRef(arg);
}

bool JniCalls::toUtf8(JNIEnv* env, jstring text, std::string& out) {
    if (!text) return false;
    // The units from GetStringChars need not end in a zero, so the length has to be asked for
    // separately.
    jsize count = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units) {
        clearException(env, "reading a string");
        return false;
    }
    // The result is held so that the characters are released for a refused text as well.
    bool ok = utf16ToUtf8(units, count, out);
    env->ReleaseStringChars(text, units);
    return ok;
}
