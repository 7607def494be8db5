// Little-endian reading and writing of stored forms. The reader checks every
// read against the bytes that remain, so that a bad count or length in
// untrusted bytes is a failed read, never a read out of bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Remaining() const { return bytes_.size() - position_; }

  bool ReadU32(std::uint32_t& value) { return ReadLittleEndian(value); }
  bool ReadU64(std::uint64_t& value) { return ReadLittleEndian(value); }

  // A view of the next `count` bytes.
  bool ReadBytes(std::uint64_t count, std::span<const std::uint8_t>& out) {
    if (count > Remaining()) return false;
    out = bytes_.subspan(position_, static_cast<std::size_t>(count));
    position_ += static_cast<std::size_t>(count);
    return true;
  }

 private:
  template <typename T>
  bool ReadLittleEndian(T& value) {
    if (sizeof(T) > Remaining()) return false;
    value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      value |= static_cast<T>(bytes_[position_ + i]) << (8 * i);
    }
    position_ += sizeof(T);
    return true;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void WriteU32(std::uint32_t value) { WriteLittleEndian(value); }
  void WriteU64(std::uint64_t value) { WriteLittleEndian(value); }
  void WriteBytes(std::span<const std::uint8_t> bytes) {
    out_.insert(out_.end(), bytes.begin(), bytes.end());
  }

 private:
  template <typename T>
  void WriteLittleEndian(T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
  }

  std::vector<std::uint8_t>& out_;
};

}  // namespace platform
