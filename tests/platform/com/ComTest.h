// What the COM layer's tests share: owners that release interfaces, and a
// fixture whose thread is in a single-threaded apartment.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/WinCom.h"

struct ReleaseInterface {
  void operator()(IUnknown* object) const { object->Release(); }
};
template <typename Interface>
using Owned = std::unique_ptr<Interface, ReleaseInterface>;

class ComTest : public ::testing::Test {
 protected:
  ComTest() { EXPECT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  ~ComTest() override {
    CoUninitialize();
    EXPECT_EQ(NTestLiveComObjects(), liveBefore_) << "an object was not released";
  }

 private:
  const LONG liveBefore_ = NTestLiveComObjects();
};
