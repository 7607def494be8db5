// Reading and writing the stored forms of match details through the core's
// bounds-checked byte cursor.
//
// A stored form is a sequence of runs of fixed-size fields (integers of
// either sign, doubles) and of pair lists, in little-endian order. Reading
// takes each run's bytes from the caller's stream whole, so a stream that
// ends inside a run fails with the reader's end-of-stream error (-15) and
// nothing is decoded past the bytes that arrived. Writing measures the form
// first, then writes it into a block of exactly that size.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "bytes/ByteCursor.h"
#include "NBinaryReaderWriter.h"
#include "nbase/NCheck.h"

namespace nmatch {

namespace cursor_detail {

template <std::size_t size>
struct Unsigned;
template <>
struct Unsigned<1> {
  using Type = std::uint8_t;
};
template <>
struct Unsigned<2> {
  using Type = std::uint16_t;
};
template <>
struct Unsigned<4> {
  using Type = std::uint32_t;
};
template <>
struct Unsigned<8> {
  using Type = std::uint64_t;
};

// The unsigned integer that carries a field's bits.
template <typename Field>
using RawOf = typename Unsigned<sizeof(Field)>::Type;

}  // namespace cursor_detail

class FormSource {
 public:
  explicit FormSource(HNBinaryReader hReader) : reader_(hReader) {}

  template <typename... Fields>
  NResult Read(Fields&... fields) {
    constexpr std::size_t kSize = (sizeof(Fields) + ...);
    std::uint8_t bytes[kSize];
    N_CHECK(ReadBytes(bytes, kSize));
    nbase::ByteReader cursor(bytes, kSize);
    if (!(Decode(cursor, fields) && ...)) return nbase::Fail(N_E_END_OF_STREAM);
    return N_OK;
  }

  // The next count bytes of the stream, whole.
  NResult ReadBytes(std::uint8_t* bytes, std::size_t count) {
    N_CHECK(NBinaryReaderReadBytes(reader_, bytes, count));
    return N_OK;
  }

 private:
  template <typename Field>
  static bool Decode(nbase::ByteReader& cursor, Field& field) {
    cursor_detail::RawOf<Field> raw{};
    if (!cursor.Read(raw)) return false;
    field = std::bit_cast<Field>(raw);
    return true;
  }

  HNBinaryReader reader_;
};

// Measures a stored form, and writes it when given a writer.
class FormSink {
 public:
  FormSink() = default;
  explicit FormSink(nbase::ByteWriter& writer) : writer_(&writer) {}

  template <typename... Fields>
  NResult Write(Fields... fields) {
    if ((Put(fields) && ...)) return N_OK;
    // The block was measured for this form, so it cannot run short.
    return nbase::Fail(N_E_FAILED);
  }

  std::uint64_t Size() const { return size_; }

 private:
  template <typename Field>
  bool Put(Field field) {
    size_ += sizeof(Field);
    return writer_ == nullptr || writer_->Put(std::bit_cast<cursor_detail::RawOf<Field>>(field));
  }

  nbase::ByteWriter* writer_{};
  std::uint64_t size_{};
};

}  // namespace nmatch
