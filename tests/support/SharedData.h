// Real data that the project cannot make itself, read at test time from the
// shared data folder (GLIMRA_SHARED_DATA overrides the folder the build
// names in GLIMRA_SHARED_DATA_DIR).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

inline std::filesystem::path SharedDataPath(const std::string& relative) {
  const char* root = std::getenv("GLIMRA_SHARED_DATA");
  return std::filesystem::path(root != nullptr ? root : GLIMRA_SHARED_DATA_DIR) / relative;
}

}  // namespace testsupport

// Skips the calling test when a file or folder of the shared data is missing.
#define SKIP_WITHOUT_SHARED_DATA(relative)                                                       \
  do {                                                                                           \
    if (!std::filesystem::exists(::testsupport::SharedDataPath(relative))) {                     \
      GTEST_SKIP() << "shared test data not found: " << ::testsupport::SharedDataPath(relative); \
    }                                                                                            \
  } while (0)
