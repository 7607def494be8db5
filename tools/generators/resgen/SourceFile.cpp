/*
 * Finds the source files of a folder and reads each into lines without their line ends. A file is
 * taken whole or not at all: the first line that is not valid UTF-8 ends the reading, and the
 * lines before it are dropped.
 */
#include "resgen/SourceFile.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace resgen {

bool IsValidUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    std::uint32_t codePoint = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if ((lead & 0xE0) == 0xC0) {
      length = 2;
      codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      codePoint = lead & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text fails here, which keeps the loop below within
    // bounds.
    if (text.size() - i < static_cast<std::size_t>(length)) return false;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. The bytes C0 80
    // decode to 0, below 0x80, and are refused as overlong.
    constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

std::optional<SourceFile> ReadSourceFile(const std::filesystem::path& root,
                                         const std::string& name, Diagnostics& diagnostics) {
  std::ifstream in(root / name, std::ios::binary);
  if (!in) {
    diagnostics.Error({name, 0}, "cannot read the file");
    return std::nullopt;
  }
  SourceFile file{name, {}};
  std::string line;
  while (std::getline(in, line)) {
    // Binary mode leaves the '\r' of a CRLF line end in place; without this it would become part
    // of the line's last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!IsValidUtf8(line)) {
      // The line is not stored yet, so the size of `lines` is its index.
      diagnostics.Error(file.At(file.lines.size()), "the line is not valid UTF-8");
      return std::nullopt;
    }
    file.lines.push_back(std::move(line));
  }
  return file;
}

std::vector<std::string> ListSourceFiles(const std::filesystem::path& root,
                                         const std::string& folder, const std::string& extension) {
  std::vector<std::string> names;
  std::error_code error;
  // With an error code, a missing folder gives an empty range instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(root / folder, error)) {
    if (entry.is_regular_file() && entry.path().extension() == extension) {
      names.push_back(folder + "/" + entry.path().filename().string());
    }
  }
  // Directory order is unspecified; sorting keeps the order of reading and of messages stable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace resgen
