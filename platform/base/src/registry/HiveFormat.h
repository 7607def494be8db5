// The stored form of a registry hive.
//
// All numbers little-endian:
//   "GRH1"                      4 bytes
//   key                         the root key (empty name), recursively:
//     name                      u32 n, then n UTF-16 code units
//     last write                u64 FILETIME
//     value count               u32, then each value:
//       name                    u32 n, then n UTF-16 code units
//       type                    u32
//       data                    u32 n, then n bytes
//     sub-key count             u32, then each sub-key as a key
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "registry/RegistryTree.h"

namespace platform::registry {

std::vector<std::uint8_t> SerializeHive(const Key& root);

// nullptr when the bytes are no well-formed hive (bad magic, counts or
// lengths that run past the end, duplicate names, names holding a NUL,
// nesting deeper than 512 keys, trailing bytes). Names that an earlier
// writer made alike through U+FFFD are left out, with what they hold
// (LeaveOutNamesMadeAlike in FoldedNames.h).
std::unique_ptr<Key> ParseHive(std::span<const std::uint8_t> bytes);

}  // namespace platform::registry
