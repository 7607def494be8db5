// Bounds-checked reading and writing of file formats over a memory block, in
// little- or big-endian order, whatever the host's order. Every stored form
// of the image library is read through ByteReader and written through
// ByteWriter, field by field; a read or write that would pass the end of the
// block is refused and leaves the cursor where it was.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "NDefs.h"

namespace nraster {

enum class ByteOrder { kLittleEndian, kBigEndian };

namespace bytecursor {

// The shift of byte i of a value of size bytes in the given order.
constexpr unsigned ByteShift(std::uint64_t i, std::uint64_t size, ByteOrder order) {
  return static_cast<unsigned>(8 * (order == ByteOrder::kBigEndian ? size - 1 - i : i));
}

}  // namespace bytecursor

class ByteReader {
 public:
  ByteReader(const NByte* data, NULong size, ByteOrder order)
      : data_(data), size_(size), order_(order) {}

  NULong Size() const { return size_; }
  NULong Position() const { return position_; }
  NULong Remaining() const { return size_ - position_; }

  bool Seek(NULong position) {
    if (position > size_) return false;
    position_ = position;
    return true;
  }
  bool Skip(NULong count) {
    if (count > Remaining()) return false;
    position_ += count;
    return true;
  }

  bool ReadU8(std::uint8_t& value) { return Read(value); }
  bool ReadU16(std::uint16_t& value) { return Read(value); }
  bool ReadU32(std::uint32_t& value) { return Read(value); }

  // Hands out the next count bytes in place and moves past them.
  bool ReadBytes(NULong count, const NByte*& bytes) {
    if (count > Remaining()) return false;
    bytes = data_ + position_;
    position_ += count;
    return true;
  }

 private:
  template <typename T>
  bool Read(T& value) {
    static_assert(std::is_unsigned_v<T>);
    if (sizeof(T) > Remaining()) return false;
    T result = 0;
    for (std::uint64_t i = 0; i < sizeof(T); ++i) {
      result = static_cast<T>(result | static_cast<T>(data_[position_ + i])
                                           << bytecursor::ByteShift(i, sizeof(T), order_));
    }
    value = result;
    position_ += sizeof(T);
    return true;
  }

  const NByte* data_;
  NULong size_;
  ByteOrder order_;
  NULong position_ = 0;
};

class ByteWriter {
 public:
  ByteWriter(NByte* data, NULong size, ByteOrder order) : data_(data), size_(size), order_(order) {}

  NULong Position() const { return position_; }
  NULong Remaining() const { return size_ - position_; }

  bool PutU8(std::uint8_t value) { return Put(value); }
  bool PutU16(std::uint16_t value) { return Put(value); }
  bool PutU32(std::uint32_t value) { return Put(value); }

  bool PutBytes(const void* bytes, NULong count) {
    if (count > Remaining()) return false;
    if (count != 0) std::memcpy(data_ + position_, bytes, count);
    position_ += count;
    return true;
  }

 private:
  template <typename T>
  bool Put(T value) {
    static_assert(std::is_unsigned_v<T>);
    if (sizeof(T) > Remaining()) return false;
    for (std::uint64_t i = 0; i < sizeof(T); ++i) {
      data_[position_ + i] =
          static_cast<NByte>(value >> bytecursor::ByteShift(i, sizeof(T), order_));
    }
    position_ += sizeof(T);
    return true;
  }

  NByte* data_;
  NULong size_;
  ByteOrder order_;
  NULong position_ = 0;
};

}  // namespace nraster
