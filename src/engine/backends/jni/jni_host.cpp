/*
 * Carries calls from the game to the Java activity and messages from Java back into a
 * HostMessageQueue. Create() attaches the host: the player class gets nativePost and the queue's
 * address as a long, which NativePost turns back into a pointer; the destructor attaches again
 * with null to withdraw it. Call() looks up class, activity and method afresh each time. Local
 * references sit in LocalRefs counted by liveLocalReferences_, and text crosses as UTF-16 through
 * the two converters at the end. Pending Java exceptions are cleared and returned as error text.
 */
#include "engine/backends/jni/jni_host.hpp"

#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace {

// A local reference, deleted when it goes out of scope; `live` counts the ones held.
template <class T>
class LocalRef {
  public:
    // A null reference is neither counted nor deleted, so the result of a failed JNI lookup can be
    // wrapped directly and tested afterwards.
    LocalRef(JNIEnv* env, T ref, std::atomic<int>& live) : env_(env), ref_(ref), live_(&live) {
        if (ref_ != nullptr) {
            ++*live_;
        }
    }
    // The source is left null, so the reference is deleted and counted down once; the count itself
    // does not change on a move. The vector of argument strings in Call() needs this constructor.
    LocalRef(LocalRef&& other) noexcept
        : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)), live_(other.live_) {}
    LocalRef& operator=(LocalRef&&) = delete;
    ~LocalRef() {
        if (ref_ != nullptr) {
            env_->DeleteLocalRef(ref_);
            --*live_;
        }
    }
    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

  private:
    JNIEnv* env_;
    T ref_;
    std::atomic<int>* live_;
};

// The pending exception as text ("java.lang.NoSuchMethodError: moregame"), cleared.
std::string TakeException(JNIEnv* env, std::atomic<int>& live) {
    // The throwable is fetched before the exception is cleared, and cleared before the lookups
    // below, because JNI permits very few calls while an exception is pending.
    LocalRef<jthrowable> thrown(env, env->ExceptionOccurred(), live);
    env->ExceptionClear();
    if (!thrown) {
        return "no exception";
    }
    LocalRef<jclass> type(env, env->GetObjectClass(thrown.get()), live);
    const jmethodID toString = env->GetMethodID(type.get(), "toString", "()Ljava/lang/String;");
    if (toString == nullptr) {
        env->ExceptionClear();
        return "an exception without text";
    }
    LocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(thrown.get(), toString)),
                           live);
    // toString() is Java code that may itself throw or return null; either way nothing stays
    // pending on return.
    if (env->ExceptionCheck() || !text) {
        env->ExceptionClear();
        return "an exception without text";
    }
    const jsize length = env->GetStringLength(text.get());
    std::u16string utf16(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text.get(), 0, length, reinterpret_cast<jchar*>(utf16.data()));
    return Utf16ToUtf8(utf16);
}

std::string JavaText(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        return {};
    }
    // The UTF-16 units are copied out and converted here because JNI's own UTF-8 calls use a
    // modified form, which writes NUL and characters above U+FFFF differently.
    const jsize length = env->GetStringLength(text);
    std::u16string utf16(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(utf16.data()));
    return Utf16ToUtf8(utf16);
}

// FingerpaintPlayer.nativePost: runs on whichever Java thread sent the message.
jboolean JNICALL NativePost(JNIEnv* env, jclass, jlong queue, jstring objectName,
                            jstring methodName, jstring message) {
    // Zero is the value Attach() hands to Java when the host detaches, so there is no queue to
    // post to.
    if (queue == 0) {
        return JNI_FALSE;
    }
    const bool posted = reinterpret_cast<HostMessageQueue*>(queue)->Post(
        {JavaText(env, objectName), JavaText(env, methodName), JavaText(env, message)});
    return posted ? JNI_TRUE : JNI_FALSE;
}

// A Java method name in ASCII: letters, digits, '_' and '$', not starting with a digit. This
// keeps out constructors ("<init>"), a NUL that would cut the name short, and signatures.
bool IsMethodName(std::string_view name) {
    if (name.empty() || (name.front() >= '0' && name.front() <= '9')) {
        return false;
    }
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_' && c != '$') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<JniHost> JniHost::Create(JavaVM& vm, HostMessageQueue& messages, std::string& error,
                                         JniHostClasses classes) {
    auto host = std::make_unique<JniHost>(vm, messages, std::move(classes));
    // From here a failure returns null with `error` set. The host is then destroyed with attached_
    // still false, so its destructor makes no call into Java.
    JNIEnv* env = host->Env();
    if (env == nullptr) {
        error = "The game thread cannot be attached to the Java VM";
        return nullptr;
    }
    if (!host->Attach(env, &messages, error)) {
        return nullptr;
    }
    return host;
}

JniHost::JniHost(JavaVM& vm, HostMessageQueue& messages, JniHostClasses classes)
    : vm_(vm), messages_(messages), classes_(std::move(classes)) {}

JniHost::~JniHost() {
    if (!attached_) {
        return;
    }
    // After this no Java thread is inside SendMessage, and none will post again.
    std::string ignored;
    // Java holds the raw queue address until this second attach, so the queue must outlive the
    // host. An error has nowhere to go from a destructor and is dropped.
    if (JNIEnv* env = Env()) {
        Attach(env, nullptr, ignored);
    }
}

// A JNIEnv belongs to one thread, so it is asked for on each use and not stored. A thread the VM
// does not know yet is attached first.
JNIEnv* JniHost::Env() {
    void* env = nullptr;
    if (vm_.GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    if (vm_.AttachCurrentThread(&env, nullptr) != JNI_OK) {
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

bool JniHost::Attach(JNIEnv* env, HostMessageQueue* queue, std::string& error) {
    LocalRef<jclass> player(env, env->FindClass(classes_.playerClass.c_str()),
                            liveLocalReferences_);
    if (!player) {
        error = "No player class " + classes_.playerClass + ": " +
                TakeException(env, liveLocalReferences_);
        return false;
    }
    // Registration comes before attach(), so that nativePost is already bound when Java first
    // learns the queue's address. Detaching with a null queue skips it.
    if (queue != nullptr) {
        // The signature must match NativePost: a long and three Strings in, a boolean out. The
        // JNIEnv and class parameters are not part of it.
        static const JNINativeMethod natives[] = {
            {const_cast<char*>("nativePost"),
             const_cast<char*>("(JLjava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z"),
             reinterpret_cast<void*>(&NativePost)}};
        if (env->RegisterNatives(player.get(), natives, 1) != JNI_OK) {
            error = "The player class cannot take the game's messages: " +
                    TakeException(env, liveLocalReferences_);
            return false;
        }
    }
    const jmethodID attach = env->GetStaticMethodID(player.get(), "attach", "(J)V");
    if (attach == nullptr) {
        error = "The player class has no attach(long): " + TakeException(env, liveLocalReferences_);
        return false;
    }
    env->CallStaticVoidMethod(player.get(), attach,
                              static_cast<jlong>(reinterpret_cast<std::intptr_t>(queue)));
    if (env->ExceptionCheck()) {
        error = TakeException(env, liveLocalReferences_);
        return false;
    }
    // Set only once attach() has returned without an exception; it decides whether the destructor
    // has anything to withdraw.
    attached_ = queue != nullptr;
    return true;
}

HostCallResult JniHost::Call(std::string_view method, std::span<const std::string> arguments) {
    JNIEnv* env = Env();
    if (env == nullptr) {
        return {false, "The game thread cannot be attached to the Java VM"};
    }
    // For failures of JNI calls: it adds the pending exception's text and clears it. The cases
    // with no exception behind them return their result directly.
    auto fail = [&](std::string what) {
        return HostCallResult{false,
                              std::move(what) + ": " + TakeException(env, liveLocalReferences_)};
    };
    if (!IsMethodName(method)) {
        return {false, "Not a host method name: \"" + std::string(method) + "\""};
    }
    const std::string name(method);
    // 1. The player class, 2. the current activity from its static field.
    LocalRef<jclass> player(env, env->FindClass(classes_.playerClass.c_str()),
                            liveLocalReferences_);
    if (!player) {
        return fail("No player class " + classes_.playerClass + " to call " + name + " through");
    }
    const jfieldID field = env->GetStaticFieldID(player.get(), classes_.activityField.c_str(),
                                                 classes_.activityFieldSignature.c_str());
    if (field == nullptr) {
        return fail("No field " + classes_.activityField + " on the player class");
    }
    LocalRef<jobject> activity(env, env->GetStaticObjectField(player.get(), field),
                               liveLocalReferences_);
    if (!activity) {
        return {false, "No host activity to call " + name + " on"};
    }
    // 3. The method by name, with a String parameter per argument.
    std::string signature = "(";
    // Two arguments give "(Ljava/lang/String;Ljava/lang/String;)V" and none gives "()V", so the
    // argument count picks the overload, and a method that returns a value is not found.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        signature += "Ljava/lang/String;";
    }
    signature += ")V";
    // The lookup uses the class of the activity object itself, so methods of the concrete activity
    // are found as well as inherited ones.
    LocalRef<jclass> activityClass(env, env->GetObjectClass(activity.get()), liveLocalReferences_);
    const jmethodID target = env->GetMethodID(activityClass.get(), name.c_str(), signature.c_str());
    if (target == nullptr) {
        return fail("The host activity has no method " + name + signature);
    }
    // `values` only borrows the references that `texts` owns, so `texts` has to live until the
    // call has been made.
    std::vector<LocalRef<jstring>> texts;
    texts.reserve(arguments.size());
    std::vector<jvalue> values(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // NewString takes an explicit length, so a NUL inside an argument does not cut it short.
        const std::u16string utf16 = Utf8ToUtf16(arguments[i]);
        texts.emplace_back(env,
                           env->NewString(reinterpret_cast<const jchar*>(utf16.data()),
                                          static_cast<jsize>(utf16.size())),
                           liveLocalReferences_);
        if (!texts.back()) {
            return fail("The argument " + std::to_string(i + 1) + " of " + name +
                        " cannot be made a Java string");
        }
        values[i].l = texts.back().get();
    }
    env->CallVoidMethodA(activity.get(), target, values.data());
    // An exception thrown by the Java method is turned into a failed result here; left pending, it
    // would upset the next JNI call on this thread.
    if (env->ExceptionCheck()) {
        return fail("The host's " + name + " failed");
    }
    // 4. Every reference is released as the LocalRefs go, the texts first, the class last.
    return {};
}

// Malformed input never fails: a bad byte becomes U+FFFD and decoding resumes at the very next
// byte. The cut-off sequence E2 82 therefore gives two U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        int extra = 0;
        char32_t code = 0;
        // The smallest code that needs this many bytes. It refuses overlong forms: C0 80 decodes
        // to 0, which is below 0x80.
        char32_t minimum = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, code = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, code = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, code = lead & 0x07, minimum = 0x10000;
        } else {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; valid && k <= extra; ++k) {
            if (i + static_cast<std::size_t>(k) >= size || (bytes[i + k] & 0xC0) != 0x80) {
                valid = false;
            } else {
                // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
                code = (code << 6) | (bytes[i + k] & 0x3F);
            }
        }
        if (!valid || code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(extra) + 1;
        // Codes above U+FFFF become a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D
        // give D83D and lower ten bits 0x200 give DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // A high surrogate counts as a pair only when a low one follows: D83D DE00 joins to
        // 0x10000 + 0xF400 + 0x200 = U+1F600. The extra ++i steps over the second half.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;  // a lone surrogate
        }
        // The size of the code picks one to four bytes; U+1F600 takes four, F0 9F 98 80.
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

}  // namespace engine
