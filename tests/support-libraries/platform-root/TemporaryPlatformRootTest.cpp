/*
 * Follows one temporary root through its life: while the object exists, its directory is there and
 * the environment variable names it; once the scope ends, both are gone.
 */
#include "platformroot/TemporaryPlatformRoot.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/Environment.h"

namespace {

TEST(TemporaryPlatformRootTest, ThePlatformSeesTheRootUntilItGoesWithItsFiles) {
  std::filesystem::path path;
  {
    const platformroot::TemporaryPlatformRoot root("platform-root-test");
    path = root.Path();
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(path.filename().string().rfind("platform-root-test-", 0), 0u);
    const char* named = ::getenv(platform::kRootVariable);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named, path.string());
    // A nested file makes the removal prove itself recursive, since a plain remove fails on a
    // directory that is not empty.
    std::filesystem::create_directories(path / "c/Windows");
    std::ofstream(path / "c/Windows/file.txt") << "written";
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(::getenv(platform::kRootVariable), nullptr);
}

}  // namespace
