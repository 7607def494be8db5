// Helpers shared by the imaging tests.
#pragma once

#include <cstring>
#include <vector>

#include "NDefs.h"
#include "NMemory.h"

namespace imagingtest {

using Bytes = std::vector<NByte>;

// The bytes of a sequence of samples of type T, little-endian as stored.
template <typename T>
Bytes BytesOf(std::initializer_list<T> samples) {
  Bytes bytes(samples.size() * sizeof(T));
  std::size_t offset = 0;
  for (T sample : samples) {
    std::memcpy(bytes.data() + offset, &sample, sizeof(T));
    offset += sizeof(T);
  }
  return bytes;
}

inline Bytes BytesOfBlock(const void* block, std::size_t size) {
  const auto* bytes = static_cast<const NByte*>(block);
  return Bytes(bytes, bytes + size);
}

// A block from the core allocator, freed at the end of the scope.
struct FreedBlock {
  FreedBlock() = default;
  FreedBlock(const FreedBlock&) = delete;
  FreedBlock& operator=(const FreedBlock&) = delete;
  ~FreedBlock() { NFree(block); }
  void* block = nullptr;
};

}  // namespace imagingtest
