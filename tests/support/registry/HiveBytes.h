// The stored form of a registry hive (platform/base's hive format), written
// field by field as the registry reads it: keys with their values and
// sub-keys, however many or malformed the caller makes them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/WinRegistry.h"

namespace registrytest {

class HiveBytes {
 public:
  HiveBytes() { bytes_ = {'G', 'R', 'H', '1'}; }

  // A key's name and last write; its values and sub-keys follow.
  HiveBytes& Key(const std::u16string& name) {
    Name(name);
    U32(0);
    return U32(0);  // the last write's two halves
  }
  HiveBytes& Count(std::uint32_t count) { return U32(count); }
  // A REG_DWORD value.
  HiveBytes& Value(const std::u16string& name, std::uint32_t data) {
    Name(name);
    U32(REG_DWORD);
    U32(sizeof(data));
    return U32(data);
  }
  // A sub-key with neither values nor sub-keys.
  HiveBytes& EmptySubkey(const std::u16string& name) { return Key(name).Count(0).Count(0); }

  const std::string& Bytes() const { return bytes_; }

 private:
  HiveBytes& U32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<char>(value >> shift));
    return *this;
  }
  void Name(const std::u16string& name) {
    U32(static_cast<std::uint32_t>(name.size()));
    for (const char16_t unit : name) {
      bytes_.push_back(static_cast<char>(unit & 0xFF));
      bytes_.push_back(static_cast<char>(unit >> 8));
    }
  }

  std::string bytes_;
};

// The prefix followed by the number's decimal digits.
inline std::u16string Numbered(const char16_t* prefix, std::uint32_t number) {
  std::u16string name = prefix;
  for (const char digit : std::to_string(number)) name.push_back(static_cast<char16_t>(digit));
  return name;
}

}  // namespace registrytest
