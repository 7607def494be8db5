/*
 * Turns a library name into the file names to try, and judges whether a file at a path fits this
 * process. The judgement compares the start of the file with the start of the running program,
 * read through /proc/self/exe, so no processor or class is spelled out here. The program's own
 * header is the one thing kept between calls.
 */
#include "modules/LibrarySearch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>

namespace platform {

namespace {

// The ELF identification bytes that must match: magic, class and byte order
// (bytes 0 to 5), and the processor (e_machine, bytes 18 and 19).
using ElfHeaderStart = std::array<unsigned char, 20>;

bool ReadHeaderStart(const char* path, ElfHeaderStart& header) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // A file shorter than 20 bytes fails here, so SameFormat sees only full headers.
  const bool complete = read(fd, header.data(), header.size()) == static_cast<ssize_t>(header.size());
  close(fd);
  return complete;
}

bool SameFormat(const ElfHeaderStart& file, const ElfHeaderStart& program) {
  // The literal is split because the E would otherwise be read as another hex digit of \x7F.
  return std::memcmp(file.data(), "\x7F" "ELF", 4) == 0 && std::memcmp(file.data(), program.data(), 6) == 0 &&
         file[18] == program[18] && file[19] == program[19];
}

bool EndsWithDll(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string_view suffix = name.substr(name.size() - 4);
  return suffix[0] == '.' && (suffix[1] | 0x20) == 'd' && (suffix[2] | 0x20) == 'l' && (suffix[3] | 0x20) == 'l';
}

}  // namespace

std::vector<std::string> LibraryFileNames(std::string_view fileName) {
  const std::size_t slash = fileName.find_last_of("\\/");
  // Only the part after the last slash decides about the extension: "a.b/foo" has no dot in "foo"
  // and so gives a.b/foo.dll and a.b/foo.so.
  const std::string_view file = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  if (file.empty()) return {};
  std::string name(fileName);
  if (file.back() == '.') {
    name.pop_back();
  } else if (file.find('.') == std::string_view::npos) {
    name += ".dll";
  }
  if (!EndsWithDll(name)) return {name};
  return {name, name.substr(0, name.size() - 4) + ".so"};
}

LibraryFile ExamineLibraryFile(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return LibraryFile::Missing;
  // Read on the first call that gets here and then kept, a failure included; after a failure each
  // regular file is WrongFormat.
  static const std::optional<ElfHeaderStart> program = [] {
    ElfHeaderStart header{};
    return ReadHeaderStart("/proc/self/exe", header) ? std::optional(header) : std::nullopt;
  }();
  ElfHeaderStart header{};
  if (!program || !ReadHeaderStart(path.c_str(), header) || !SameFormat(header, *program)) {
    return LibraryFile::WrongFormat;
  }
  return LibraryFile::Loadable;
}

std::string ProgramFolder(const std::optional<std::string>& programPathOverride) {
  // With an error code passed in, a link that cannot be read gives an empty path, and so an empty
  // folder, instead of an exception.
  std::error_code ignored;
  const std::filesystem::path program =
      programPathOverride ? std::filesystem::path(*programPathOverride)
                          : std::filesystem::read_symlink("/proc/self/exe", ignored);
  return program.parent_path().string();
}

}  // namespace platform
