// The service double's own reading and writing of the protocol's values,
// written apart from the client's so that a fault on one side cannot hide
// the same fault on the other. Little-endian; counts are u64; wide text is
// UTF-16LE.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "bytes/ByteCursor.h"

namespace servicedouble {

// Thrown for a request that does not decode.
struct MalformedRequest : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Values come off in the order they were written, each call moving past what it read, so a caller
// must ask for them in the message's own order. A failed read ends in MalformedRequest, never in a
// default value.
class Decoder {
 public:
  explicit Decoder(std::span<const std::uint8_t> bytes) : reader_(bytes) {}

  std::uint8_t Byte() { return Take<std::uint8_t>(); }
  // Read unsigned and converted, so the bit pattern is kept: 0xFFFFFFFF becomes -1.
  std::int32_t Int32() { return static_cast<std::int32_t>(Take<std::uint32_t>()); }
  std::uint64_t U64() { return Take<std::uint64_t>(); }
  std::vector<std::uint8_t> Bytes() {
    const std::uint64_t count = U64();
    const std::uint8_t* start = nullptr;
    // The pointer is used only after this check, since a count taken from the message may exceed
    // what is left.
    if (!reader_.ReadBytes(count, start)) throw MalformedRequest("byte count past the end");
    return {start, start + count};
  }
  std::string Narrow() {
    const std::vector<std::uint8_t> bytes = Bytes();
    return {bytes.begin(), bytes.end()};
  }
  std::wstring Wide() {
    const std::uint64_t units = U64();
    // Dividing what remains, instead of doubling the count, keeps a huge count from wrapping: 2^63
    // units doubled would come to 0 and pass.
    if (units > reader_.Remaining() / 2) throw MalformedRequest("text count past the end");
    std::wstring text;
    for (std::uint64_t i = 0; i < units; ++i) {
      const std::uint16_t unit = Take<std::uint16_t>();
      // A low surrogate joins the high one just before it: 0xD83D then 0xDE00 gives 0x10000 +
      // 0xF400 + 0x200 = 0x1F600, which needs a wchar_t wider than 16 bits. A surrogate without
      // its partner is kept as it stands.
      if (unit >= 0xDC00 && unit < 0xE000 && !text.empty() && text.back() >= 0xD800 &&
          text.back() < 0xDC00) {
        text.back() = static_cast<wchar_t>(0x10000 + ((text.back() - 0xD800) << 10) + (unit - 0xDC00));
      } else {
        text.push_back(static_cast<wchar_t>(unit));
      }
    }
    return text;
  }
  std::vector<std::int32_t> Int32s() {
    const std::uint64_t count = U64();
    if (count > reader_.Remaining() / 4) throw MalformedRequest("int32 count past the end");
    std::vector<std::int32_t> values;
    for (std::uint64_t i = 0; i < count; ++i) values.push_back(Int32());
    return values;
  }
  std::uint64_t Position() const { return reader_.Position(); }

 private:
  template <typename T>
  T Take() {
    T value{};
    if (!reader_.Read(value)) throw MalformedRequest("value past the end");
    return value;
  }

  nbase::ByteReader reader_;
};

// Fills a buffer of fixed size that the caller provides; a value that does not fit throws
// std::length_error, apart from the MalformedRequest of a bad request.
class Encoder {
 public:
  explicit Encoder(std::span<std::uint8_t> bytes) : writer_(bytes.data(), bytes.size()) {}

  void Byte(std::uint8_t value) { Put(value); }
  void Int32(std::int32_t value) { Put(static_cast<std::uint32_t>(value)); }
  void U64(std::uint64_t value) { Put(value); }
  // No count goes ahead of these bytes, unlike Bytes.
  void Raw(std::span<const std::uint8_t> bytes) {
    if (!writer_.PutBytes(bytes.data(), bytes.size())) throw std::length_error("answer too long");
  }
  void Bytes(std::span<const std::uint8_t> bytes) {
    U64(bytes.size());
    Raw(bytes);
  }
  void Narrow(const std::string& text) {
    Bytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  }
  void Wide(const std::wstring& text) {
    // The units are gathered first because the count precedes the text and counts UTF-16 units,
    // not characters: the single character 0x1F600 goes out as count 2, then 0xD83D and 0xDE00.
    std::vector<std::uint16_t> units;
    for (const wchar_t c : text) {
      const auto code = static_cast<std::uint32_t>(c);
      if (code >= 0x10000) {
        units.push_back(static_cast<std::uint16_t>(0xD800 + ((code - 0x10000) >> 10)));
        units.push_back(static_cast<std::uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
      } else {
        units.push_back(static_cast<std::uint16_t>(code));
      }
    }
    U64(units.size());
    for (const std::uint16_t unit : units) Put(unit);
  }
  void Int32s(const std::vector<std::int32_t>& values) {
    U64(values.size());
    for (const std::int32_t value : values) Int32(value);
  }
  std::uint64_t Position() const { return writer_.Position(); }

 private:
  template <typename T>
  void Put(T value) {
    if (!writer_.Put(value)) throw std::length_error("answer too long");
  }

  nbase::ByteWriter writer_;
};

}  // namespace servicedouble
