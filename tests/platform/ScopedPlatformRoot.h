// Gives a test its own, empty platform root (a fresh temporary folder, named
// by GLIMRA_PLATFORM_ROOT) and removes it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "ScopedEnvironment.h"
#include "platform/Environment.h"

namespace platform::test {

class ScopedPlatformRoot {
 public:
  ScopedPlatformRoot() : path_(MakeFolder()), environment_(kRootVariable, path_.c_str()) {}
  ~ScopedPlatformRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScopedPlatformRoot(const ScopedPlatformRoot&) = delete;
  ScopedPlatformRoot& operator=(const ScopedPlatformRoot&) = delete;

  const std::string& Path() const { return path_; }

 private:
  static std::string MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glimra-root-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    return pattern;
  }

  std::string path_;
  ScopedEnvironment environment_;
};

}  // namespace platform::test
