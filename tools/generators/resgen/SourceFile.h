// Reading one source file of a resource tree into lines, with the checks
// every source file shares: it exists, and it is valid UTF-8.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "resgen/Diagnostics.h"

namespace resgen {

struct SourceFile {
  std::string name;  // relative to the source folder, '/' separated: the name errors show
  std::vector<std::string> lines;

  SourcePlace At(std::size_t lineIndex) const { return {name, static_cast<int>(lineIndex) + 1}; }
};

// Reads `root`/`name`; reports a file that cannot be read, or a line that is
// not valid UTF-8, and then returns nothing.
std::optional<SourceFile> ReadSourceFile(const std::filesystem::path& root,
                                         const std::string& name, Diagnostics& diagnostics);

// The files directly in `root`/`folder` whose names end in `extension`,
// sorted, as names relative to `root`; none when the folder does not exist.
std::vector<std::string> ListSourceFiles(const std::filesystem::path& root,
                                         const std::string& folder, const std::string& extension);

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(const std::string& text);

}  // namespace resgen
