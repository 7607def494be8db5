/*
 * Walks the boxes of a JP2 file to collect what the codec needs, and adds a resolution box to a
 * finished file. ReadJp2FileFacts locates the header and codestream boxes, reads the codestream's
 * size segment, then goes through the header's inner boxes, checking channel definitions against
 * the component count just read. ReadBox does the stepping at both levels, and a Box merely points
 * into the caller's bytes, which must outlive it. AddCaptureResolution appends to the header box
 * in place and then raises its stored length.
 */
#include "formats/jpeg2000/Jp2Boxes.h"

#include "bytes/ByteCursor.h"
#include "formats/jpeg2000/Jp2Resolution.h"

namespace nraster {

namespace {

using nbase::ByteOrder;
using nbase::ByteReader;

// Packs the four characters big-endian, to match a type read with ReadU32: "jp2h" becomes
// 0x6A703268. The array of five counts the terminating null, so a name of another length does not
// compile.
constexpr std::uint32_t BoxType(const char (&name)[5]) {
  return std::uint32_t{static_cast<std::uint8_t>(name[0])} << 24 |
         std::uint32_t{static_cast<std::uint8_t>(name[1])} << 16 |
         std::uint32_t{static_cast<std::uint8_t>(name[2])} << 8 |
         std::uint32_t{static_cast<std::uint8_t>(name[3])};
}

constexpr std::uint32_t kHeaderBox = BoxType("jp2h");
constexpr std::uint32_t kCodestreamBox = BoxType("jp2c");
constexpr std::uint32_t kColourBox = BoxType("colr");
constexpr std::uint32_t kPaletteBox = BoxType("pclr");
constexpr std::uint32_t kChannelDefinitionBox = BoxType("cdef");
// The trailing space is part of the four-character type.
constexpr std::uint32_t kResolutionBox = BoxType("res ");
constexpr std::uint32_t kCaptureResolutionBox = BoxType("resc");

// The method byte of a colour box that names an enumerated colour space, and the
// colour spaces the reader tells apart.
constexpr std::uint8_t kEnumeratedColourSpace = 1;
constexpr std::uint32_t kSrgb = 16;
constexpr std::uint32_t kGreyscale = 17;
constexpr std::uint32_t kSycc = 18;

// A channel definition's type for a colour channel.
constexpr std::uint16_t kColourChannel = 0;

constexpr std::uint32_t kBoxHeaderLength = 8;
constexpr std::uint32_t kCaptureResolutionLength = 10;

struct Box {
  std::uint32_t type = 0;
  // Where the box starts in the bytes it was read from.
  std::uint64_t offset = 0;
  std::span<const std::uint8_t> contents;
};

// The box at the reader's position, which moves past it. A length of 0
// runs to the end of the enclosing bytes; a length of 1 is followed by the
// 64-bit length.
bool ReadBox(ByteReader& reader, Box& box) {
  box.offset = reader.Position();
  std::uint32_t length = 0;
  if (!reader.ReadU32(length) || !reader.ReadU32(box.type)) return false;
  std::uint64_t contentLength = 0;
  if (length == 0) {
    contentLength = reader.Remaining();
  } else if (length == 1) {
    std::uint64_t longLength = 0;
    // A long length counts the whole 16-byte header, so 20 leaves 4 bytes of contents; anything
    // under 16 would wrap the subtraction.
    if (!reader.ReadU64(longLength) || longLength < 2 * kBoxHeaderLength) return false;
    contentLength = longLength - 2 * kBoxHeaderLength;
  } else {
    // The length includes the 8 header bytes: 26 leaves 18, while 2 to 7 would wrap.
    if (length < kBoxHeaderLength) return false;
    contentLength = length - kBoxHeaderLength;
  }
  return reader.ReadBytes(contentLength, box.contents);
}

// Usable definitions give each component one colour of its own, numbered
// from 1 up to the component count; the image channel of that colour takes
// the component.
bool ReadChannelDefinitions(std::span<const std::uint8_t> contents, NUInt componentCount,
                            Jp2HeaderFacts& facts) {
  ByteReader reader(contents, ByteOrder::kBigEndian);
  std::uint16_t count = 0;
  if (!reader.ReadU16(count)) return false;
  facts.hasChannelDefinitions = true;
  // Becomes true only after the loop. Unusable definitions are no format error, so they return
  // true with this flag left false, whereas a truncated list returns false.
  facts.channelDefinitionsUsable = false;
  // The second test also keeps the indexes below within the fixed arrays.
  if (count != componentCount || componentCount > kJp2MaxChannelCount) return true;
  std::array<bool, kJp2MaxChannelCount> componentDefined{};
  std::array<bool, kJp2MaxChannelCount> colourTaken{};
  for (NUInt i = 0; i < count; ++i) {
    std::uint16_t component = 0;
    std::uint16_t type = 0;
    std::uint16_t colour = 0;
    if (!reader.ReadU16(component) || !reader.ReadU16(type) || !reader.ReadU16(colour)) {
      return false;
    }
    // The range tests come first because the lookups after them index by component and by colour -
    // 1.
    if (component >= count || type != kColourChannel || colour == 0 || colour > count ||
        componentDefined[component] || colourTaken[colour - 1]) {
      return true;
    }
    componentDefined[component] = true;
    colourTaken[colour - 1] = true;
    // Definitions pairing components 0, 1, 2 with colours 3, 2, 1 end up as channelComponents 2,
    // 1, 0.
    facts.channelComponents[colour - 1] = component;
  }
  facts.channelDefinitionsUsable = true;
  return true;
}

bool ReadColourSpace(std::span<const std::uint8_t> contents, Jp2HeaderFacts& facts) {
  ByteReader reader(contents, ByteOrder::kBigEndian);
  std::uint8_t method = 0;
  std::uint8_t precedence = 0;
  std::uint8_t approximation = 0;
  if (!reader.ReadU8(method) || !reader.ReadU8(precedence) || !reader.ReadU8(approximation)) {
    return false;
  }
  std::uint32_t colourSpace = 0;
  // A colour space given by another method is no error and leaves the facts as they were.
  if (method != kEnumeratedColourSpace) return true;
  if (!reader.ReadU32(colourSpace)) return false;
  switch (colourSpace) {
    case kSrgb: facts.colourSpace = Jp2ColourSpace::kSrgb; break;
    case kGreyscale: facts.colourSpace = Jp2ColourSpace::kGreyscale; break;
    case kSycc: facts.colourSpace = Jp2ColourSpace::kSycc; break;
    default: break;
  }
  return true;
}

// Takes the first capture resolution inside a resolution box; without one the facts keep their
// values and the read still succeeds.
bool ReadCaptureResolution(std::span<const std::uint8_t> contents, Jp2HeaderFacts& facts) {
  ByteReader reader(contents, ByteOrder::kBigEndian);
  Box box;
  while (reader.Remaining() != 0) {
    if (!ReadBox(reader, box)) return false;
    if (box.type != kCaptureResolutionBox) continue;
    ByteReader fields(box.contents, ByteOrder::kBigEndian);
    Jp2Resolution vertical;
    Jp2Resolution horizontal;
    std::uint8_t vertExponent = 0;
    std::uint8_t horzExponent = 0;
    if (!fields.ReadU16(vertical.numerator) || !fields.ReadU16(vertical.denominator) ||
        !fields.ReadU16(horizontal.numerator) || !fields.ReadU16(horizontal.denominator) ||
        !fields.ReadU8(vertExponent) || !fields.ReadU8(horzExponent)) {
      return false;
    }
    // The exponent is a signed byte: 0xFE means -2.
    vertical.exponent = static_cast<std::int8_t>(vertExponent);
    horizontal.exponent = static_cast<std::int8_t>(horzExponent);
    // A stored 11811 / 1 with exponent 0 is 11811 points per metre, times 0.0254 about 300 pixels
    // per inch.
    facts.horzResolution = PixelsPerInchFromJp2Resolution(horizontal);
    facts.vertResolution = PixelsPerInchFromJp2Resolution(vertical);
    return true;
  }
  return true;
}

bool ReadHeaderFacts(std::span<const std::uint8_t> header, NUInt componentCount,
                     Jp2HeaderFacts& facts) {
  ByteReader reader(header, ByteOrder::kBigEndian);
  Box box;
  bool colourSpecified = false;
  while (reader.Remaining() != 0) {
    if (!ReadBox(reader, box)) return false;
    switch (box.type) {
      case kColourBox:
        // Readers take the first and may ignore the others.
        if (!colourSpecified && !ReadColourSpace(box.contents, facts)) return false;
        // Set even when the box named no known colour space, so a later colour box cannot replace
        // kUnspecified.
        colourSpecified = true;
        break;
      case kPaletteBox: facts.hasPalette = true; break;
      case kChannelDefinitionBox:
        if (!ReadChannelDefinitions(box.contents, componentCount, facts)) return false;
        break;
      case kResolutionBox:
        if (!ReadCaptureResolution(box.contents, facts)) return false;
        break;
      default: break;
    }
  }
  return true;
}

// The first top-level box of the type, read up to it.
bool FindTopLevelBox(std::span<const std::uint8_t> file, std::uint32_t type, Box& box) {
  ByteReader reader(file, ByteOrder::kBigEndian);
  while (reader.Remaining() != 0) {
    if (!ReadBox(reader, box)) return false;
    if (box.type == type) return true;
  }
  return false;
}

}  // namespace

bool ReadJp2FileFacts(std::span<const std::uint8_t> file, Jp2FileFacts& facts) {
  facts = {};
  Box header;
  Box codestream;
  // Both searches start at the beginning of the file, so neither depends on where the other
  // stopped. The size has to be read before the header facts, which need its component count. On
  // failure the facts may be partly filled.
  return FindTopLevelBox(file, kHeaderBox, header) &&
         FindTopLevelBox(file, kCodestreamBox, codestream) &&
         ReadJ2kCodestreamSize(codestream.contents, facts.size) &&
         ReadHeaderFacts(header.contents, facts.size.componentCount, facts.header);
}

bool AddCaptureResolution(std::vector<std::uint8_t>& file, float horzResolution,
                          float vertResolution) noexcept {
  Box header;
  if (!FindTopLevelBox(file, kHeaderBox, header)) return false;
  std::uint32_t headerLength = 0;
  ByteReader lengthField(file.data() + header.offset, kBoxHeaderLength, ByteOrder::kBigEndian);
  constexpr std::uint32_t kResolutionBoxLength = 2 * kBoxHeaderLength + kCaptureResolutionLength;
  // The lower bound turns away the special lengths 0 and 1, which cannot simply be increased; the
  // upper bound keeps the grown length within 32 bits.
  if (!lengthField.ReadU32(headerLength) || headerLength < kBoxHeaderLength ||
      headerLength > UINT32_MAX - kResolutionBoxLength) {
    return false;
  }
  // The conversion expects finite values above 0, so the caller must pass no others.
  const Jp2Resolution vertical = Jp2ResolutionFromPixelsPerInch(vertResolution);
  const Jp2Resolution horizontal = Jp2ResolutionFromPixelsPerInch(horzResolution);
  std::array<std::uint8_t, kResolutionBoxLength> box{};
  nbase::ByteWriter writer(box.data(), box.size(), ByteOrder::kBigEndian);
  // The outer box is 26 bytes long: its own 8-byte header, then an 18-byte capture resolution box
  // made of another header and 10 bytes of fields.
  writer.PutU32(kResolutionBoxLength);
  writer.PutU32(kResolutionBox);
  writer.PutU32(kBoxHeaderLength + kCaptureResolutionLength);
  writer.PutU32(kCaptureResolutionBox);
  writer.PutU16(vertical.numerator);
  writer.PutU16(vertical.denominator);
  writer.PutU16(horizontal.numerator);
  writer.PutU16(horizontal.denominator);
  writer.PutU8(static_cast<std::uint8_t>(vertical.exponent));
  writer.PutU8(static_cast<std::uint8_t>(horizontal.exponent));
  // The new box becomes the last one inside the header box. A header at offset 32 with length 45
  // gets it at 77 and then has length 71.
  const std::uint64_t headerEnd = header.offset + headerLength;
  try {
    file.insert(file.begin() + static_cast<std::ptrdiff_t>(headerEnd), box.begin(), box.end());
  } catch (...) {
    return false;
  }
  // The length is raised only once the insertion has succeeded, so a failed one does not leave a
  // header claiming bytes it lacks. The pointer is taken afresh because the insertion may have
  // moved the vector's storage.
  nbase::ByteWriter(file.data() + header.offset, kBoxHeaderLength, ByteOrder::kBigEndian)
      .PutU32(headerLength + kResolutionBoxLength);
  return true;
}

}  // namespace nraster
