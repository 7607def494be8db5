// Gives a test its own, empty platform root (a fresh temporary folder, named
// by GLIMRA_PLATFORM_ROOT) and removes it afterwards.
#pragma once

#include <string>

#include "platform/Environment.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDirectory.h"

namespace testsupport {

class ScopedPlatformRoot {
 public:
  ScopedPlatformRoot() : environment_(platform::kRootVariable, Path().c_str()) {}

  // The root folder, without a trailing slash.
  std::string Path() const { return folder_.Folder().string(); }

 private:
  TempDirectory folder_;
  ScopedEnvironment environment_;
};

}  // namespace testsupport
