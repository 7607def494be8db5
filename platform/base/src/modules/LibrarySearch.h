// Where LoadLibrary looks for a library, and whether a file found there can
// be loaded into this process.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The file names a library name stands for, in the order they are tried:
// "X" and "X.dll" give X.dll and X.so; "X." gives X; "X.so" gives X.so. The
// comparison with ".dll" ignores case. Empty for a name that ends in a folder.
std::vector<std::string> LibraryFileNames(std::string_view fileName);

enum class LibraryFile { Missing, Loadable, WrongFormat };

// Missing unless `path` is a regular file; Loadable when it is an ELF file of
// this process's class, byte order and processor; WrongFormat otherwise.
LibraryFile ExamineLibraryFile(const std::string& path);

// The folder of the program's file (or of the path set in its place).
std::string ProgramFolder(const std::optional<std::string>& programPathOverride);

}  // namespace platform
