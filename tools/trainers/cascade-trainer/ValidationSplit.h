// The fixed split of every data set into training and validation files: a
// file belongs to validation when the hash of its name says so, whatever the
// seed, the order of the files or the trainer's settings.
#pragma once

#include <cstdint>
#include <string_view>

namespace cascadetrain {

// One file in ten.
inline bool IsValidationFile(std::string_view name) {
  std::uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  return hash % 10 == 0;
}

}  // namespace cascadetrain
