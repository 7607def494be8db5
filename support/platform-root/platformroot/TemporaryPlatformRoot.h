// A platform root of this process's own: a fresh temporary folder that the
// platform's variable names, and a 1024 x 768 screen, as a logon screen
// without a display has. Programs started while it lives inherit the root.
// The folder goes with everything in it when the object goes, so an owner
// whose constructor throws after making it leaves nothing behind.
#pragma once

#include <filesystem>
#include <string>

namespace platformroot {

class TemporaryPlatformRoot {
 public:
  // The folder's name begins with `prefix`. Throws std::runtime_error when
  // it cannot be made.
  explicit TemporaryPlatformRoot(const std::string& prefix);
  ~TemporaryPlatformRoot();
  TemporaryPlatformRoot(const TemporaryPlatformRoot&) = delete;
  TemporaryPlatformRoot& operator=(const TemporaryPlatformRoot&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace platformroot
