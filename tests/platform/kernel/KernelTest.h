// The fixture of the kernel layer's tests: a platform root of its own, and so
// a namespace of its own, the real clock afterwards, and the handles a test
// opens closed at its end.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/WinHandle.h"
#include "support/ScopedPlatformRoot.h"

class KernelTest : public ::testing::Test {
 protected:
  ~KernelTest() override {
    for (HANDLE handle : handles_) CloseHandle(handle);
    platform::UseRealClock();
  }

  // Closed at the end of the test; returns the handle.
  HANDLE Keep(HANDLE handle) {
    if (handle != nullptr) handles_.push_back(handle);
    return handle;
  }

  // The helper program of the cross-process tests.
  static std::string ChildProgram() { return KERNEL_CHILD_PROGRAM; }

  testsupport::ScopedPlatformRoot root_;

 private:
  std::vector<HANDLE> handles_;
};
