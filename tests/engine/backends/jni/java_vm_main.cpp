#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "java_vm.hpp"

namespace fp::test {

namespace {

JavaVM* vm = nullptr;

class JavaVmEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        std::string classPath = std::string("-Djava.class.path=") + FP_HOST_JAR;
        JavaVMOption options[] = {
            {classPath.data(), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},  // leave the process's signals alone
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xmx64m"), nullptr},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
    }
    // The VM stays until the process ends: a VM once destroyed cannot be started again.
};

}  // namespace

JavaVM& TestVm() {
    return *vm;
}

JNIEnv& TestEnv() {
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) {
        vm->AttachCurrentThread(&env, nullptr);
    }
    return *static_cast<JNIEnv*>(env);
}

}  // namespace fp::test

// Under the sanitizers: the VM catches its own SIGSEGVs (safepoint polls, implicit null checks),
// so the sanitizer must leave that signal to it; and what the VM's own libraries allocate lives
// until the process ends, so their leaks are not ours.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\n"
           "leak:libjli.so\n"
           "leak:libjava.so\n"
           "leak:libzip.so\n"
           "leak:libjimage.so\n"
           "leak:libnio.so\n"
           "leak:libnet.so\n";
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new fp::test::JavaVmEnvironment);  // gtest owns it
    return RUN_ALL_TESTS();
}
