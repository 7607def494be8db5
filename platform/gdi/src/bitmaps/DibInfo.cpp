/*
 * Turns a BITMAPINFO block into a checked description of its rows, and writes such blocks back.
 * ReadDibHeader copies out the 40 bytes that all accepted headers share and checks only the size
 * field; ReadDibInfo builds on it, checks the rest and adds the pixel format, the row shape and
 * the place of the colour table. WriteDibColors depends on that description for its offset and
 * count. No function is told how long the block is, so the caller must provide all that its header
 * implies.
 */
#include "bitmaps/DibInfo.h"

#include <algorithm>
#include <cstdint>

#include "bytes/ByteCursor.h"
#include "platform/WinError.h"

namespace platform::gdi {
namespace {

constexpr std::uint64_t kInfoHeaderSize = 40;
// The three masks, after a 40-byte header or inside a longer one.
constexpr std::uint64_t kMasksOffset = 40;
constexpr std::uint64_t kMasksSize = 12;
constexpr std::uint64_t kColorEntrySize = 4;

bool IsHeaderSize(DWORD size) {
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

bool IsDibDepth(WORD bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

template <typename T>
T Signed(std::uint32_t value) {
  // Fields are read unsigned and keep their bits here: 0xFFFFFFFF becomes -1.
  return static_cast<T>(value);
}

std::nullopt_t Refuse() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return std::nullopt;
}

std::optional<BitFields> ReadMasks(const void* info) {
  nbase::ByteReader reader(static_cast<const BYTE*>(info) + kMasksOffset, kMasksSize);
  DWORD red = 0;
  DWORD green = 0;
  DWORD blue = 0;
  reader.ReadU32(red);
  reader.ReadU32(green);
  reader.ReadU32(blue);
  return BitFields::Of(red, green, blue);
}

std::vector<Rgb> ReadColors(const void* info, std::size_t offset, DWORD count) {
  nbase::ByteReader reader(static_cast<const BYTE*>(info) + offset, kColorEntrySize * count);
  std::vector<Rgb> colors(count);
  for (Rgb& color : colors) {
    BYTE blue = 0;
    BYTE green = 0;
    BYTE red = 0;
    // Entries are stored blue, green, red, reserved; the fourth byte is read only to step over it.
    BYTE reserved = 0;
    reader.ReadU8(blue);
    reader.ReadU8(green);
    reader.ReadU8(red);
    reader.ReadU8(reserved);
    color = RgbOf(red, green, blue);
  }
  return colors;
}

}  // namespace

std::optional<DibHeader> ReadDibHeader(const void* info) {
  if (info == nullptr) return Refuse();
  nbase::ByteReader reader(info, kInfoHeaderSize);
  DibHeader header{};
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t xPelsPerMeter = 0;
  std::uint32_t yPelsPerMeter = 0;
  reader.ReadU32(header.size);
  // Checked before the other fields are read, so a block with a different layout, such as the
  // 12-byte core header, is refused on its first four bytes.
  if (!IsHeaderSize(header.size)) return Refuse();
  reader.ReadU32(width);
  reader.ReadU32(height);
  reader.ReadU16(header.planes);
  reader.ReadU16(header.bitCount);
  reader.ReadU32(header.compression);
  reader.ReadU32(header.sizeImage);
  reader.ReadU32(xPelsPerMeter);
  reader.ReadU32(yPelsPerMeter);
  reader.ReadU32(header.clrUsed);
  reader.ReadU32(header.clrImportant);
  header.width = Signed<LONG>(width);
  header.height = Signed<LONG>(height);
  header.xPelsPerMeter = Signed<LONG>(xPelsPerMeter);
  header.yPelsPerMeter = Signed<LONG>(yPelsPerMeter);
  return header;
}

std::optional<DibDescription> ReadDibInfo(const void* info, UINT usage, bool withColors) {
  const std::optional<DibHeader> header = ReadDibHeader(info);
  if (!header) return std::nullopt;
  const WORD bits = header->bitCount;
  // BI_BITFIELDS counts only at 16 and 32 bits; at another depth neither flag is set and the block
  // is refused below.
  const bool bitFields = header->compression == BI_BITFIELDS && (bits == 16 || bits == 32);
  const bool plain = header->compression == BI_RGB;
  // The height's magnitude must be a LONG too.
  const std::int64_t rows = header->height < 0 ? -std::int64_t{header->height} : header->height;
  if (usage != DIB_RGB_COLORS || header->width < 1 || rows == 0 || rows > 0x7FFFFFFF ||
      header->planes != 1 || !IsDibDepth(bits) || !(plain || bitFields)) {
    return Refuse();
  }
  const std::uint64_t stride = DibStride(static_cast<std::uint64_t>(header->width), bits);
  // The size itself is not used; an empty result refuses the block before the stride is narrowed
  // to size_t.
  if (!BlockSize(stride, static_cast<std::uint64_t>(rows))) return Refuse();
  // From here on the height is a positive count and its sign lives in the row order: -10 becomes
  // 10 rows, top-down.
  const Surface::Shape shape = {header->width, static_cast<LONG>(rows),
                                static_cast<std::size_t>(stride),
                                header->height > 0 ? RowOrder::kBottomUp : RowOrder::kTopDown};

  if (bits > 8) {
    std::optional<BitFields> fields;
    // Masks come from the block with BI_BITFIELDS and from the defaults of the depth with BI_RGB;
    // 24-bit pixels have none.
    if (bits != 24) fields = bitFields ? ReadMasks(info) : BitFields::DefaultsFor(bits);
    if (bits != 24 && !fields) return Refuse();
    // Masks push the table back only when they follow the header: a 40-byte header with
    // BI_BITFIELDS gives 52, while a 108-byte one holds them inside and stays at 108.
    const std::size_t tableOffset =
        header->size + (bitFields && header->size == kInfoHeaderSize ? kMasksSize : 0);
    // The count is 0 whatever clrUsed says, so WriteDibColors writes nothing for these depths.
    return DibDescription{*header,
                          bits == 24 ? PixelFormat::Rgb24() : PixelFormat::Masked(bits, *fields),
                          shape, tableOffset, 0};
  }
  const DWORD capacity = DWORD{1} << bits;
  // A clrUsed of 0 means a full table, and larger values are cut to one: at 4 bits, 0 and 300 both
  // give 16, while 10 stays 10.
  const DWORD count = header->clrUsed != 0 ? std::min(header->clrUsed, capacity) : capacity;
  std::vector<Rgb> colors =
      withColors ? ReadColors(info, header->size, count) : std::vector<Rgb>(count);
  return DibDescription{*header, PixelFormat::Indexed(bits, std::move(colors)), shape, header->size,
                        count};
}

// Touches the first 40 bytes only, so the remaining fields of a longer header keep what the caller
// put there.
void WriteDibHeader(void* info, const DibHeader& header) {
  nbase::ByteWriter writer(info, kInfoHeaderSize);
  writer.PutU32(header.size);
  writer.PutU32(static_cast<std::uint32_t>(header.width));
  writer.PutU32(static_cast<std::uint32_t>(header.height));
  writer.PutU16(header.planes);
  writer.PutU16(header.bitCount);
  writer.PutU32(header.compression);
  writer.PutU32(header.sizeImage);
  writer.PutU32(static_cast<std::uint32_t>(header.xPelsPerMeter));
  writer.PutU32(static_cast<std::uint32_t>(header.yPelsPerMeter));
  writer.PutU32(header.clrUsed);
  writer.PutU32(header.clrImportant);
}

// Writes at offset 40 without looking at the header, so it suits only blocks with room for masks;
// after a 40-byte BI_RGB header it would overwrite the first three colour entries.
void WriteDibMasks(void* info, const BitFields& fields) {
  nbase::ByteWriter writer(static_cast<BYTE*>(info) + kMasksOffset, kMasksSize);
  writer.PutU32(fields.red.mask);
  writer.PutU32(fields.green.mask);
  writer.PutU32(fields.blue.mask);
}

void WriteDibColors(void* info, const DibDescription& dib, const std::vector<Rgb>& colors) {
  nbase::ByteWriter writer(static_cast<BYTE*>(info) + dib.colorTableOffset,
                           kColorEntrySize * dib.colorCount);
  // Runs to colorCount, not to the size of colors, so a longer palette cannot spill past the
  // caller's table.
  for (DWORD i = 0; i < dib.colorCount; ++i) {
    const RGBQUAD quad = QuadOf(i < colors.size() ? colors[i] : 0);
    writer.PutU8(quad.rgbBlue);
    writer.PutU8(quad.rgbGreen);
    writer.PutU8(quad.rgbRed);
    writer.PutU8(quad.rgbReserved);
  }
}

}  // namespace platform::gdi
