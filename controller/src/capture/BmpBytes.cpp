/*
 * Splits the bytes of a BMP file into its bitmap information and its pixels, both taken as
 * subspans of the input. The header is read and its fields are checked first; only then are sizes
 * derived from them and held against the input's length. Each failed check ends in the same
 * exception, so a caller gets two ranges within the input or none.
 */
#include <cstdint>

#include "bytes/ByteCursor.h"
#include "controller/ServicePictures.h"
#include "unmanaged/exceptions/ThrowSite.h"

namespace zandrel {

namespace {

constexpr std::uint64_t kFileHeaderBytes = 14;
constexpr std::uint64_t kPixelOffsetField = 10;
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint64_t kBitFieldMasksBytes = 12;
constexpr std::uint64_t kColourEntryBytes = 4;
constexpr char kFunction[] = "zandrel::SplitBmpBytes";
constexpr char kRefusal[] = "BMP bytes that do not describe their own pixels";

[[noreturn]] void Refuse() { ZANDREL_THROW(kFunction, IPCUnexpectedDataException(kRefusal)); }

// The 12-byte core header is refused as well: its fields are narrower than those ReadInfoHeader
// reads.
bool IsInfoHeaderSize(std::uint32_t size) {
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

bool IsBitCount(std::uint16_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

struct InfoHeader {
  std::uint32_t size = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t planes = 0;
  std::uint16_t bitCount = 0;
  std::uint32_t compression = 0;
  std::uint32_t coloursUsed = 0;
};

// Checks only that the bytes suffice; judging the values is left to SplitBmpBytes. The ignored
// reads are needed to move the reader on to the colour count.
InfoHeader ReadInfoHeader(nbase::ByteReader& reader) {
  InfoHeader header;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t ignored = 0;
  const bool read = reader.Seek(kFileHeaderBytes) && reader.Read(header.size) &&
                    reader.Read(width) && reader.Read(height) &&
                    reader.Read(header.planes) && reader.Read(header.bitCount) &&
                    reader.Read(header.compression) && reader.Read(ignored) &&  // image size
                    reader.Read(ignored) && reader.Read(ignored) &&  // resolutions
                    reader.Read(header.coloursUsed);
  if (!read) Refuse();
  header.width = static_cast<std::int32_t>(width);
  header.height = static_cast<std::int32_t>(height);
  return header;
}

// The bytes of the colour table, or of the channel masks, behind the header.
std::uint64_t TableBytes(const InfoHeader& header) {
  if (header.compression == kBitFields) {
    if (header.bitCount != 16 && header.bitCount != 32) Refuse();
    // Headers above 40 bytes hold the masks themselves, so nothing follows them.
    return header.size == 40 ? kBitFieldMasksBytes : 0;
  }
  if (header.compression != kRgb) Refuse();
  // An absurd count cannot overflow in 64 bits and fails later against the pixel offset.
  if (header.bitCount > 8) return std::uint64_t{header.coloursUsed} * kColourEntryBytes;
  const std::uint64_t most = std::uint64_t{1} << header.bitCount;
  if (header.coloursUsed > most) Refuse();
  // Zero stands for a full table: 4 bits give 16 entries, 64 bytes.
  return (header.coloursUsed == 0 ? most : header.coloursUsed) * kColourEntryBytes;
}

}  // namespace

BmpParts SplitBmpBytes(std::span<const std::uint8_t> bytes) {
  nbase::ByteReader reader(bytes);
  std::uint32_t pixelOffset = 0;
  if (!reader.Seek(kPixelOffsetField) || !reader.Read(pixelOffset)) Refuse();
  const InfoHeader header = ReadInfoHeader(reader);
  if (!IsInfoHeaderSize(header.size) || header.planes != 1 || !IsBitCount(header.bitCount) ||
      header.width <= 0 || header.height == 0 || header.height == INT32_MIN) {
    Refuse();
  }
  const std::uint64_t infoEnd = kFileHeaderBytes + header.size + TableBytes(header);
  // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, which gives 12 bytes.
  const std::uint64_t stride =
      (std::uint64_t{static_cast<std::uint32_t>(header.width)} * header.bitCount + 31) / 32 * 4;
  const std::uint64_t rows = static_cast<std::uint64_t>(header.height < 0 ? -std::int64_t{header.height}
                                                                          : header.height);
  // Cannot overflow: the stride stays below 2^33 and the rows below 2^31.
  const std::uint64_t bitsBytes = stride * rows;
  // The offset is compared with the size first, so the subtraction cannot wrap. A gap between
  // table and pixels is accepted.
  if (infoEnd > pixelOffset || pixelOffset > bytes.size() ||
      bitsBytes > bytes.size() - pixelOffset) {
    Refuse();
  }
  return {bytes.subspan(kFileHeaderBytes, infoEnd - kFileHeaderBytes),
          bytes.subspan(pixelOffset, bitsBytes)};
}

}  // namespace zandrel
