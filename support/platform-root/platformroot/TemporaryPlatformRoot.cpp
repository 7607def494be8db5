/*
 * Gives the process a fresh platform root for the object's lifetime: the folder is made first, so
 * a failure there leaves the environment untouched.
 */
#include "platformroot/TemporaryPlatformRoot.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

#include "platform/Environment.h"
#include "platform/WinUser.h"

namespace platformroot {

namespace {

std::filesystem::path MakeFolder(const std::string& prefix) {
  // mkdtemp replaces the six X in place, so the string becomes the folder's real name.
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a platform root in " + pattern);
  }
  return pattern;
}

}  // namespace

TemporaryPlatformRoot::TemporaryPlatformRoot(const std::string& prefix)
    : path_(MakeFolder(prefix)) {
  ::setenv(platform::kRootVariable, path_.c_str(), 1);
  platform::SetScreenSize(1024, 768);
}

TemporaryPlatformRoot::~TemporaryPlatformRoot() {
  ::unsetenv(platform::kRootVariable);
  // Taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace platformroot
