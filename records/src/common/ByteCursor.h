// Bounds-checked little-endian access to stored forms. Every stored form of
// the library is read through ByteReader and written through ByteWriter,
// field by field, whatever the host's byte order; a read or write that would
// pass the end of the bytes is refused and leaves the cursor where it was.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace nrec {

class ByteReader {
 public:
  ByteReader(const void* data, std::uint64_t size)
      : data_(static_cast<const std::uint8_t*>(data)), size_(size) {}

  std::uint64_t Size() const { return size_; }
  std::uint64_t Position() const { return position_; }
  std::uint64_t Remaining() const { return size_ - position_; }
  const std::uint8_t* Current() const { return data_ + position_; }

  bool Seek(std::uint64_t position) {
    if (position > size_) return false;
    position_ = position;
    return true;
  }
  bool Skip(std::uint64_t count) {
    if (count > Remaining()) return false;
    position_ += count;
    return true;
  }

  bool ReadU8(std::uint8_t& value) { return Read(value); }
  bool ReadU16(std::uint16_t& value) { return Read(value); }
  bool ReadU32(std::uint32_t& value) { return Read(value); }

  // Any unsigned integer, least significant byte first.
  template <typename T>
  bool Read(T& value) {
    static_assert(std::is_unsigned_v<T>);
    if (sizeof(T) > Remaining()) return false;
    T result = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      result = static_cast<T>(result | (static_cast<T>(data_[position_ + i]) << (8 * i)));
    }
    value = result;
    position_ += sizeof(T);
    return true;
  }

  // Hands out the next count bytes in place and moves past them.
  bool ReadBytes(std::uint64_t count, const std::uint8_t*& bytes) {
    if (count > Remaining()) return false;
    bytes = data_ + position_;
    position_ += count;
    return true;
  }

  // True when the bytes at the cursor are the signature's letters.
  bool HasSignature(const char* signature, std::uint64_t length) const {
    return length <= Remaining() && std::memcmp(data_ + position_, signature, length) == 0;
  }

 private:
  const std::uint8_t* data_;
  std::uint64_t size_;
  std::uint64_t position_ = 0;
};

class ByteWriter {
 public:
  ByteWriter(void* data, std::uint64_t size)
      : data_(static_cast<std::uint8_t*>(data)), size_(size) {}

  std::uint64_t Position() const { return position_; }
  std::uint64_t Remaining() const { return size_ - position_; }

  bool PutU8(std::uint8_t value) { return PutLittleEndian(value); }
  bool PutU16(std::uint16_t value) { return PutLittleEndian(value); }
  bool PutU32(std::uint32_t value) { return PutLittleEndian(value); }

  // The source may overlap the destination; bytes that already lie at the
  // cursor are not copied.
  bool PutBytes(const void* bytes, std::uint64_t count) {
    if (count > Remaining()) return false;
    if (count != 0 && bytes != data_ + position_) std::memmove(data_ + position_, bytes, count);
    position_ += count;
    return true;
  }

  // Hands out the next count bytes for the caller to fill in place and moves
  // past them; NULL when they do not fit.
  std::uint8_t* Reserve(std::uint64_t count) {
    if (count > Remaining()) return nullptr;
    std::uint8_t* bytes = data_ + position_;
    position_ += count;
    return bytes;
  }

 private:
  template <typename T>
  bool PutLittleEndian(T value) {
    if (sizeof(T) > Remaining()) return false;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      data_[position_ + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    position_ += sizeof(T);
    return true;
  }

  std::uint8_t* data_;
  std::uint64_t size_;
  std::uint64_t position_ = 0;
};

}  // namespace nrec
