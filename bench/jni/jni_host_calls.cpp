// Host calls through the Java bridge into a real VM: how many a second the game can make.
#include <benchmark/benchmark.h>
#include <jni.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/backends/jni/jni_host.hpp"

namespace {

// Starts a Java VM inside this process and measures how fast host methods can be called by name,
// once with "ping" and once with "missing". main must create the VM and install the activity
// object before the benchmarks run, because they reach the VM through this one pointer. Each run
// makes its own host and queue, then repeats the same call with the same argument.
JavaVM* vm = nullptr;

JNIEnv* Env() {
    void* env = nullptr;
    // GetEnv looks up the calling thread, which must be attached; the thread that created the VM
    // is.
    vm->GetEnv(&env, JNI_VERSION_1_6);
    return static_cast<JNIEnv*>(env);
}

// Puts a SampleHostActivity into FingerpaintPlayer.currentActivity.
bool InstallActivity() {
    JNIEnv* env = Env();
    jclass type = env->FindClass("org/fingerpaint/host/SampleHostActivity");
    jclass player = env->FindClass("org/fingerpaint/FingerpaintPlayer");
    if (type == nullptr || player == nullptr) {
        return false;
    }
    jobject activity = env->NewObject(type, env->GetMethodID(type, "<init>", "()V"));
    env->SetStaticObjectField(
        player, env->GetStaticFieldID(player, "currentActivity", "Ljava/lang/Object;"), activity);
    // This native code does not return into Java, so local references stay until deleted by hand.
    // The static field keeps the activity alive.
    env->DeleteLocalRef(activity);
    env->DeleteLocalRef(player);
    env->DeleteLocalRef(type);
    return !env->ExceptionCheck();
}

void CallWithOneText(benchmark::State& state, const char* method) {
    engine::HostMessageQueue queue;
    std::string error;
    auto host = engine::JniHost::Create(*vm, queue, error);
    if (!host) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<std::string> args{"1"};
    for (auto _ : state) {
        const auto result = host->Call(method, args);
        benchmark::DoNotOptimize(result.ok);
    }
    state.counters["calls/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["live refs"] = host->LiveLocalReferences();
}

void BM_HostCall(benchmark::State& state) {
    CallWithOneText(state, "ping");
}
void BM_MissingHostMethod(benchmark::State& state) {
    CallWithOneText(state, "missing");
}
BENCHMARK(BM_HostCall);
BENCHMARK(BM_MissingHostMethod);

}  // namespace

int main(int argc, char** argv) {
    std::string classPath = std::string("-Djava.class.path=") + FP_HOST_JAR;
    // The options point into classPath, so the string must outlive JNI_CreateJavaVM.
    JavaVMOption options[] = {{classPath.data(), nullptr}, {const_cast<char*>("-Xrs"), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    JNIEnv* env = nullptr;
    // The order matters: InstallActivity uses vm, and || runs it only after the VM was created.
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK ||
        !InstallActivity()) {
        std::fprintf(stderr, "bench_jni_host_calls: the Java VM did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
