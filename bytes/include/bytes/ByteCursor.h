// Bounds-checked reading and writing of stored forms, wire formats and file
// formats over a block of bytes, in little- or big-endian order whatever the
// host's order. Every stored form of the toolkit is read through ByteReader
// and written through ByteWriter (a fixed block) or ByteAppender (a growing
// vector), field by field; a read or write that would pass the end of the
// block is refused and leaves the cursor where it was, so a bad count or
// length in untrusted bytes is a failed read, never an access out of bounds.
//
// Header-only and free of other toolkit headers, so that every layer, the
// platform substitute below the core included, can use the one copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace nbase {

enum class ByteOrder { kLittleEndian, kBigEndian };

namespace bytecursor {

// The shift of byte i of a value of `size` bytes in the given order.
constexpr unsigned ByteShift(std::uint64_t i, std::uint64_t size, ByteOrder order) {
  return static_cast<unsigned>(8 * (order == ByteOrder::kBigEndian ? size - 1 - i : i));
}

template <typename T>
T Decode(const std::uint8_t* bytes, ByteOrder order) {
  static_assert(std::is_unsigned_v<T>);
  T result = 0;
  for (std::uint64_t i = 0; i < sizeof(T); ++i) {
    result = static_cast<T>(result | static_cast<T>(static_cast<T>(bytes[i])
                                                    << ByteShift(i, sizeof(T), order)));
  }
  return result;
}

template <typename T>
void Encode(T value, std::uint8_t* bytes, ByteOrder order) {
  static_assert(std::is_unsigned_v<T>);
  for (std::uint64_t i = 0; i < sizeof(T); ++i) {
    bytes[i] = static_cast<std::uint8_t>(value >> ByteShift(i, sizeof(T), order));
  }
}

}  // namespace bytecursor

class ByteReader {
 public:
  ByteReader(const void* data, std::uint64_t size, ByteOrder order = ByteOrder::kLittleEndian)
      : data_(static_cast<const std::uint8_t*>(data)), size_(size), order_(order) {}
  explicit ByteReader(std::span<const std::uint8_t> bytes,
                      ByteOrder order = ByteOrder::kLittleEndian)
      : ByteReader(bytes.data(), bytes.size(), order) {}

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
  bool ReadU64(std::uint64_t& value) { return Read(value); }

  // Any unsigned integer in the reader's byte order.
  template <typename T>
  bool Read(T& value) {
    if (sizeof(T) > Remaining()) return false;
    value = bytecursor::Decode<T>(data_ + position_, order_);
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
  bool ReadBytes(std::uint64_t count, std::span<const std::uint8_t>& bytes) {
    const std::uint8_t* start = nullptr;
    if (!ReadBytes(count, start)) return false;
    bytes = {start, static_cast<std::size_t>(count)};
    return true;
  }

  // True when the bytes at the cursor are the signature's letters.
  bool HasSignature(const char* signature, std::uint64_t length) const {
    return length <= Remaining() && std::memcmp(data_ + position_, signature, length) == 0;
  }

 private:
  const std::uint8_t* data_;
  std::uint64_t size_;
  ByteOrder order_;
  std::uint64_t position_ = 0;
};

// Writes into a block of fixed size.
class ByteWriter {
 public:
  ByteWriter(void* data, std::uint64_t size, ByteOrder order = ByteOrder::kLittleEndian)
      : data_(static_cast<std::uint8_t*>(data)), size_(size), order_(order) {}

  std::uint64_t Position() const { return position_; }
  std::uint64_t Remaining() const { return size_ - position_; }

  bool PutU8(std::uint8_t value) { return Put(value); }
  bool PutU16(std::uint16_t value) { return Put(value); }
  bool PutU32(std::uint32_t value) { return Put(value); }
  bool PutU64(std::uint64_t value) { return Put(value); }

  // Any unsigned integer in the writer's byte order.
  template <typename T>
  bool Put(T value) {
    if (sizeof(T) > Remaining()) return false;
    bytecursor::Encode(value, data_ + position_, order_);
    position_ += sizeof(T);
    return true;
  }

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
  std::uint8_t* data_;
  std::uint64_t size_;
  ByteOrder order_;
  std::uint64_t position_ = 0;
};

// Appends to a growing vector; the vector's own allocation failure is the
// only way a write can fail.
class ByteAppender {
 public:
  explicit ByteAppender(std::vector<std::uint8_t>& out, ByteOrder order = ByteOrder::kLittleEndian)
      : out_(out), order_(order) {}

  void PutU8(std::uint8_t value) { Put(value); }
  void PutU16(std::uint16_t value) { Put(value); }
  void PutU32(std::uint32_t value) { Put(value); }
  void PutU64(std::uint64_t value) { Put(value); }

  template <typename T>
  void Put(T value) {
    std::uint8_t bytes[sizeof(T)];
    bytecursor::Encode(value, bytes, order_);
    out_.insert(out_.end(), bytes, bytes + sizeof(T));
  }

  void PutBytes(std::span<const std::uint8_t> bytes) {
    out_.insert(out_.end(), bytes.begin(), bytes.end());
  }

 private:
  std::vector<std::uint8_t>& out_;
  ByteOrder order_;
};

}  // namespace nbase
