// The files and folders a tool is given, checked before its work starts so
// that a wrong path ends it with the path and the reason ("no such file",
// "is a folder, not a file", "is empty") instead of a failure deep inside a
// reader. Each check throws InputError.
#pragma once

#include <filesystem>
#include <string>

namespace commandline {

// A file that exists, is no folder, holds bytes and can be opened.
void CheckInputFile(const std::filesystem::path& file);
// A folder that exists and can be listed.
void CheckInputFolder(const std::filesystem::path& folder);
// A file or a folder, each as above.
void CheckInputPath(const std::filesystem::path& path);
// The folder made where it does not exist yet, with its parents.
void MakeOutputFolder(const std::filesystem::path& folder);

// Why a file cannot be read, as a user reads it; empty when it can.
std::string WhyUnreadable(const std::filesystem::path& file);

}  // namespace commandline
