/*
 * Checks paths by asking the file system and turns the first obstacle into an InputError with a
 * readable reason. The checks report on the moment they run and hold nothing open afterwards, so a
 * later open can still fail.
 */
#include "commandline/Paths.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "commandline/Failures.h"

namespace commandline {

namespace fs = std::filesystem;

std::string WhyUnreadable(const fs::path& file) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  // Tested before the error code, because a missing file may set that too.
  if (status.type() == fs::file_type::not_found) return "no such file";
  if (error) return error.message();
  if (fs::is_directory(status)) return "is a folder, not a file";
  // Cleared so that an older failure is not reported as this one's; if opening leaves it at zero,
  // EIO stands in.
  errno = 0;
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return "cannot be opened: " + std::string(std::strerror(errno != 0 ? errno : EIO));
  if (stream.peek() == std::ifstream::traits_type::eof()) return "is empty";
  return {};
}

void CheckInputFile(const fs::path& file) {
  const std::string why = WhyUnreadable(file);
  if (!why.empty()) throw InputError(file.string(), why);
}

void CheckInputFolder(const fs::path& folder) {
  std::error_code error;
  const fs::file_status status = fs::status(folder, error);
  if (status.type() == fs::file_type::not_found) throw InputError(folder.string(), "no such folder");
  if (error) throw InputError(folder.string(), error.message());
  if (!fs::is_directory(status)) throw InputError(folder.string(), "is a file, not a folder");
  // Opening the listing shows whether the folder may be read, which its status does not tell.
  fs::directory_iterator listing(folder, error);
  if (error) throw InputError(folder.string(), "cannot be listed: " + error.message());
}

void CheckInputPath(const fs::path& path) {
  std::error_code error;
  // The error is dropped on purpose: whatever is not a folder goes to CheckInputFile, which finds
  // the reason itself.
  if (fs::is_directory(path, error)) {
    CheckInputFolder(path);
  } else {
    CheckInputFile(path);
  }
}

void MakeOutputFolder(const fs::path& folder) {
  std::error_code error;
  const fs::file_status status = fs::status(folder, error);
  if (fs::exists(status) && !fs::is_directory(status)) {
    throw InputError(folder.string(), "is a file, not a folder");
  }
  fs::create_directories(folder, error);
  if (error) throw InputError(folder.string(), "cannot be made: " + error.message());
}

}  // namespace commandline
