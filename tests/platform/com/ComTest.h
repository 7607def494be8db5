// What the COM layer's tests share: owners that release interfaces, and a
// fixture whose thread is in a single-threaded apartment.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/FaultSeams.h"
#include "platform/WinCom.h"

struct ReleaseInterface {
  void operator()(IUnknown* object) const { object->Release(); }
};
template <typename Interface>
using Owned = std::unique_ptr<Interface, ReleaseInterface>;

// The objects of the COM layer that are alive, from its seams' counts.
inline std::int64_t LiveComObjects() {
  return static_cast<std::int64_t>(platform::FaultSeamHits(platform::FaultSeam::kComObjectMade) -
                                   platform::FaultSeamHits(platform::FaultSeam::kComObjectDeleted));
}

class ComTest : public ::testing::Test {
 protected:
  ComTest() { EXPECT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  ~ComTest() override {
    CoUninitialize();
    EXPECT_EQ(LiveComObjects(), liveBefore_) << "an object was not released";
  }

 private:
  const std::int64_t liveBefore_ = LiveComObjects();
};
