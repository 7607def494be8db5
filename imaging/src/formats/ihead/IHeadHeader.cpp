#include "formats/ihead/IHeadHeader.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "bytes/ByteCursor.h"
#include "nbase/NCheck.h"
#include "formats/FormatTexts.h"

namespace nraster::ihead {
namespace {

constexpr std::size_t kNumberSize = 8;
constexpr std::size_t kIdSize = 80;
constexpr std::size_t kCreatedSize = 26;
constexpr std::size_t kParentSize = 80;
constexpr NUInt kWrittenDepth = 8;
constexpr NUInt kWrittenAlign = 8;
constexpr NUInt kWrittenUnitSize = 8;
constexpr NUInt kWrittenWhitePixel = 255;

bool IsSpace(NByte c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// What "%d" takes of a text: leading white space, a sign and at least one
// digit; anything after the digits is left alone. False without digits. A
// field of 8 characters holds no value beyond 32 bits.
bool ParseDecimal(std::span<const NByte> text, NLong& value) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  const std::size_t firstDigit = i;
  NLong magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
  }
  value = negative ? -magnitude : magnitude;
  return i > firstDigit;
}

// Reads the fields one after the other.
class FieldReader {
 public:
  explicit FieldReader(std::span<const NByte, kIHeadPrefixSize> bytes)
      : reader_(bytes.data(), bytes.size()) {}

  // A number: its text ends at the first zero byte. An empty field gives
  // the default, or -13 for a field without one.
  NResult Number(std::optional<NUInt> defaultValue, NUInt& value) {
    const std::uint8_t* field = nullptr;
    reader_.ReadBytes(kNumberSize, field);
    std::span<const NByte> text(field, kNumberSize);
    text = text.first(static_cast<std::size_t>(std::find(text.begin(), text.end(), 0) - text.begin()));
    if (text.empty()) {
      if (!defaultValue) return nbase::Fail(N_E_FORMAT);
      value = *defaultValue;
      return N_OK;
    }
    NLong parsed = 0;
    if (!ParseDecimal(text, parsed) || parsed < 0) return nbase::Fail(N_E_FORMAT);
    value = static_cast<NUInt>(parsed);
    return N_OK;
  }

  NResult Flag(NUInt& value) {
    std::uint8_t c = 0;
    reader_.ReadU8(c);
    if (c == 0 || c == '0') {
      value = 0;
    } else if (c == '1') {
      value = 1;
    } else {
      return nbase::Fail(N_E_FORMAT);
    }
    return N_OK;
  }

  void Skip(std::size_t size) { reader_.Skip(size); }

 private:
  nbase::ByteReader reader_;
};

// Writes the fields one after the other into a block of zeros.
class FieldWriter {
 public:
  explicit FieldWriter(std::span<NByte, kIHeadPrefixSize> bytes)
      : writer_(bytes.data(), bytes.size()) {
    std::fill(bytes.begin(), bytes.end(), NByte{0});
  }

  // "%d", left-aligned in 8 zero bytes; -12 above 9999999.
  NResult Number(NUInt value) {
    if (value > kIHeadMaxNumber) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
    char text[kNumberSize + 1] = {};
    const int length = std::snprintf(text, sizeof text, "%u", value);
    writer_.PutBytes(text, static_cast<std::size_t>(length));
    writer_.Reserve(kNumberSize - static_cast<std::size_t>(length));
    return N_OK;
  }

  void Flag(char value) { writer_.PutU8(static_cast<std::uint8_t>(value)); }

  // An empty number field or a text block: zero bytes.
  void Zeros(std::size_t size) { writer_.Reserve(size); }

 private:
  nbase::ByteWriter writer_;
};

}  // namespace

NResult IHeadParseHeader(std::span<const NByte, kIHeadPrefixSize> bytes, IHeadHeader& header) {
  FieldReader fields(bytes);
  NUInt headerLength = 0;
  NUInt unused = 0;
  // The header's own length, first in every IHead file, is the format's
  // only signature.
  if (NFailed(fields.Number(std::nullopt, headerLength)) || headerLength != kIHeadHeaderLength) {
    return nbase::Fail(N_E_FORMAT, texts::kIHead.notThisFormat);
  }
  fields.Skip(kIdSize + kCreatedSize);
  N_CHECK(fields.Number(std::nullopt, header.width));
  N_CHECK(fields.Number(std::nullopt, header.height));
  N_CHECK(fields.Number(std::nullopt, header.depth));
  N_CHECK(fields.Number(0, header.density));
  N_CHECK(fields.Number(kIHeadUncompressed, header.compression));
  N_CHECK(fields.Number(0, header.compressedLength));
  N_CHECK(fields.Number(8, header.align));
  N_CHECK(fields.Number(8, header.unitSize));
  N_CHECK(fields.Flag(header.significantBit));
  N_CHECK(fields.Flag(unused));  // byte order
  N_CHECK(fields.Number(0, unused));  // pixel offset
  N_CHECK(fields.Number(0, unused));  // white pixel
  N_CHECK(fields.Flag(header.isSigned));
  N_CHECK(fields.Flag(header.columnMajor));
  N_CHECK(fields.Flag(header.bottomToTop));
  N_CHECK(fields.Flag(header.rightToLeft));
  fields.Skip(kParentSize);
  N_CHECK(fields.Number(0, unused));  // parent x
  N_CHECK(fields.Number(0, unused));  // parent y
  return N_OK;
}

NResult IHeadCheckHeader(const IHeadHeader& header) {
  const NUInt depth = header.depth;
  const bool compressed = header.compression == kIHeadCompressed;
  const bool supported =
      (depth == 1 || depth == 2 || depth == 4 || depth == 8) &&
      (header.compression == kIHeadUncompressed || compressed) &&
      // An align of 0 would give rows no size.
      header.align != 0 && header.align % 8 == 0 && header.unitSize == 8 &&
      // The coded data holds one byte per pixel.
      (!compressed || (header.align == 8 && depth == 8)) && header.significantBit == 0 &&
      header.columnMajor == 0 && header.bottomToTop == 0 && header.rightToLeft == 0;
  return supported ? N_OK : nbase::Fail(N_E_NOT_SUPPORTED);
}

NResult IHeadFormatHeader(NUInt width, NUInt height, NUInt density,
                          std::span<NByte, kIHeadPrefixSize> bytes) {
  FieldWriter fields(bytes);
  N_CHECK(fields.Number(static_cast<NUInt>(kIHeadHeaderLength)));
  fields.Zeros(kIdSize + kCreatedSize);
  N_CHECK(fields.Number(width));
  N_CHECK(fields.Number(height));
  N_CHECK(fields.Number(kWrittenDepth));
  N_CHECK(fields.Number(density));
  N_CHECK(fields.Number(kIHeadUncompressed));
  N_CHECK(fields.Number(0));  // compressed length
  N_CHECK(fields.Number(kWrittenAlign));
  N_CHECK(fields.Number(kWrittenUnitSize));
  fields.Flag('0');  // significant bit
  fields.Flag('0');  // byte order
  N_CHECK(fields.Number(0));  // pixel offset
  N_CHECK(fields.Number(kWrittenWhitePixel));
  fields.Flag('0');  // signed
  fields.Flag('0');  // row-major
  fields.Flag('0');  // top to bottom
  fields.Flag('0');  // left to right
  fields.Zeros(kParentSize + 2 * kNumberSize);
  return N_OK;
}

}  // namespace nraster::ihead
