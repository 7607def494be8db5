/*
 * Makes one version query fail through a fault seam and checks that its error becomes the last
 * error.
 */
#include <gtest/gtest.h>

#include "platform/FaultSeams.h"
#include "platform/WinError.h"
#include "platform/WinVersion.h"

namespace {

TEST(VersionSeamTest, GetVersionExCanBeMadeToFailOnce) {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  platform::ArmFaultSeam(platform::FaultSeam::kGetVersionEx,
                         {.hit = 1, .error = ERROR_NOT_ENOUGH_MEMORY});
  EXPECT_FALSE(GetVersionExW(&info));
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  // The plan covers only the first hit, so the same query now succeeds.
  EXPECT_TRUE(GetVersionExW(&info));
  EXPECT_NE(info.dwMajorVersion, 0u);
}

}  // namespace
