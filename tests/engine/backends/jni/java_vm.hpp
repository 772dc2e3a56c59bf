#pragma once

#include <jni.h>

namespace fp::test {

// The one Java VM of the test process (a process can start only one), with the host jar on its
// class path; started before the first test.
JavaVM& TestVm();
JNIEnv& TestEnv();

}  // namespace fp::test
