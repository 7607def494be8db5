// The file header and the info headers of every kind the reader accepts.
#include "formats/bmp/BmpHeader.h"

#include "nbase/NCheck.h"
#include "formats/FormatTexts.h"
#include "formats/PixelsPerMetre.h"
#include "image/SizeArithmetic.h"

namespace nraster::bmp {
namespace {

// The 2-byte signature, two 4-byte fields and two 2-byte ones; the info header starts right after
// them.
constexpr NULong kFileHeaderSize = 14;
constexpr NUInt kOs2V1HeaderSize = 12;
constexpr NUInt kInfoHeaderSize = 40;
constexpr NUInt kInfoHeaderWithAlphaSize = 56;
constexpr NUInt kV4HeaderSize = 108;
constexpr NUInt kV5HeaderSize = 124;
// Three masks that follow a 40-byte header with bit fields.
constexpr NULong kTrailingMasksSize = 12;

constexpr NUInt kColorSpaceWindows = 0x57696E20;          // "Win "
constexpr NUInt kColorSpaceSrgb = 0x73524742;             // "sRGB"
constexpr NUInt kColorSpaceLinkedProfile = 0x4C494E4B;    // "LINK"
constexpr NUInt kColorSpaceEmbeddedProfile = 0x4D424544;  // "MBED"

// Masks that 16- and 32-bit pixels have without bit fields.
constexpr NUInt kDefault16Masks[] = {0x7C00, 0x03E0, 0x001F};
constexpr NUInt kDefault32Masks[] = {0xFF0000, 0x00FF00, 0x0000FF};

// The listed sizes are places where the header may stop between two fields. 40 and 56 are absent
// because KindOf takes them as Windows headers first. Above 64, any size below 124 except 108
// counts, so 100 is accepted while 38 is not.
bool IsOs2V2HeaderSize(NUInt size) {
  switch (size) {
    case 16:
    case 20:
    case 24:
    case 28:
    case 32:
    case 36:
    case 42:
    case 44:
    case 46:
    case 48:
    case 52:
    case 60:
    case 64:
      return true;
    default:
      return size > 64 && size < kV5HeaderSize && size != kV4HeaderSize;
  }
}

// A header longer than 124 bytes is still read as version 5. Its real size stays in headerSize,
// which later places the palette.
NResult KindOf(NUInt headerSize, HeaderKind& kind) {
  if (headerSize == kOs2V1HeaderSize)
    kind = HeaderKind::kOs2V1;
  else if (headerSize == kInfoHeaderSize || headerSize == kInfoHeaderWithAlphaSize)
    kind = HeaderKind::kWindowsInfo;
  else if (headerSize == kV4HeaderSize)
    kind = HeaderKind::kWindowsV4;
  else if (headerSize >= kV5HeaderSize)
    kind = HeaderKind::kWindowsV5;
  else if (IsOs2V2HeaderSize(headerSize))
    kind = HeaderKind::kOs2V2;
  else
    return nbase::Fail(N_E_FORMAT);
  return N_OK;
}

bool IsWindowsKind(HeaderKind kind) {
  return kind == HeaderKind::kWindowsInfo || kind == HeaderKind::kWindowsV4 ||
         kind == HeaderKind::kWindowsV5;
}

bool IsEmbeddedDepth(NUInt bits) {
  return bits == 0 || bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Compression 3 and 4 change meaning with the header kind: 3 is Huffman data of 1 bit in an OS/2 2
// header, but bit fields of 16 or 32 bits in a Windows one. The method is written before the depth
// is judged, so it counts only when the result is N_OK. An OS/2 1 header is too short to hold a
// compression, so BmpReadHeader passes 0 for it.
NResult MethodOf(HeaderKind kind, NUInt compression, NUInt bits, DecodeMethod& method) {
  const bool windows = IsWindowsKind(kind);
  const bool os2V2 = kind == HeaderKind::kOs2V2;
  bool accepted = false;
  switch (compression) {
    case 0:
      method = DecodeMethod::kRows;
      accepted = bits == 1 || bits == 4 || bits == 8 || (bits == 24 && !os2V2) ||
                 ((bits == 16 || bits == 32) && windows);
      break;
    case 1:
      method = DecodeMethod::kRle8;
      accepted = bits == 8;
      break;
    case 2:
      method = DecodeMethod::kRle4;
      accepted = bits == 4;
      break;
    case 3:
      method = os2V2 ? DecodeMethod::kHuffman1D : DecodeMethod::kBitFields;
      accepted = os2V2 ? bits == 1 : windows && (bits == 16 || bits == 32);
      break;
    case 4:
      method = os2V2 ? DecodeMethod::kRle24 : DecodeMethod::kEmbeddedJpeg;
      accepted = os2V2 ? bits == 24 : windows && IsEmbeddedDepth(bits);
      break;
    case 5:
      method = DecodeMethod::kEmbeddedPng;
      accepted = windows && IsEmbeddedDepth(bits);
      break;
    default:
      break;
  }
  return accepted ? N_OK : nbase::Fail(N_E_FORMAT);
}

// Plain and bit-field rows have a size that follows from width, height and depth; the other
// methods depend on a stored size.
bool IsCompressed(DecodeMethod method) {
  return method != DecodeMethod::kRows && method != DecodeMethod::kBitFields;
}

// Takes the stored bits as signed: 0xFFFFFFFF is -1 and becomes 0.
NULong NonNegative(NUInt storedSigned) {
  const auto value = static_cast<NInt>(storedSigned);
  return value > 0 ? static_cast<NULong>(value) : 0;
}

// Reads the optional fields of an info header in order, each only when the
// header is long enough to hold it; an absent field keeps its default.
class OptionalFields {
 public:
  OptionalFields(HNBinaryReader hReader, NUInt headerSize)
      : reader_(hReader), headerSize_(headerSize) {}

  // endOffset is where the field ends, counted from the start of the info header with its size
  // field included. Nothing seeks here, so calls must follow the stored order without gaps. With a
  // 24-byte header the fields ending at 20 and 24 are read, while later ones are skipped and keep
  // their values.
  NResult Read(NUInt endOffset, NUInt& value) {
    if (headerSize_ >= endOffset) N_CHECK(NBinaryReaderReadUInt32(reader_, &value));
    return N_OK;
  }
  NResult Read(NUInt endOffset, NUShort& value) {
    if (headerSize_ >= endOffset) N_CHECK(NBinaryReaderReadUInt16(reader_, &value));
    return N_OK;
  }

 private:
  HNBinaryReader reader_;
  NUInt headerSize_;
};

struct Os2V2Fields {
  NUShort units = 0;
  NUShort reserved = 0;
  NUShort recording = 0;
  NUShort rendering = 0;
  NUInt size1 = 0;
  NUInt size2 = 0;
  NUInt colorEncoding = 0;
  NUInt identifier = 0;
};

// Continues at offset 40, after the fields shared with the Windows headers, so each end offset is
// the previous one plus the field's width. The reserved field is read only to keep the reader in
// step.
NResult ReadOs2V2Fields(OptionalFields& fields, Os2V2Fields& os2) {
  N_CHECK(fields.Read(42, os2.units));
  N_CHECK(fields.Read(44, os2.reserved));
  N_CHECK(fields.Read(46, os2.recording));
  N_CHECK(fields.Read(48, os2.rendering));
  N_CHECK(fields.Read(52, os2.size1));
  N_CHECK(fields.Read(56, os2.size2));
  N_CHECK(fields.Read(60, os2.colorEncoding));
  N_CHECK(fields.Read(64, os2.identifier));
  return N_OK;
}

NResult CheckOs2V2Fields(const Os2V2Fields& os2, NUShort hotSpotX, NUShort hotSpotY, NUInt width,
                         NUInt height) {
  // Fields that a short header leaves out are 0 and pass these tests.
  if (os2.units != 0 || os2.recording != 0 || os2.rendering > 3 || os2.colorEncoding != 0) {
    return nbase::Fail(N_E_FORMAT);
  }
  // With rendering 1 only size1 is checked, against 100; otherwise both sizes must fit within the
  // image.
  const bool sizesFit =
      os2.rendering == 1 ? os2.size1 <= 100 : os2.size1 <= width && os2.size2 <= height;
  if (!sizesFit) return nbase::Fail(N_E_FORMAT);
  // Rows are stored bottom-up, so a hot spot counts its row from the bottom.
  const NLong y = hotSpotX != 0 || hotSpotY != 0 ? NLong{height} - 1 - hotSpotY : 0;
  // For height 32 and hotSpotY 5 the row is 26. A hotSpotY of 32 gives -1, which the signed NLong
  // keeps from wrapping to a large number. An image of width or height 0 is refused here too, even
  // without a hot spot.
  if (hotSpotX >= width || y < 0 || y >= NLong{height}) return nbase::Fail(N_E_FORMAT);
  return N_OK;
}

NResult CheckColorCounts(NUInt bits, NUInt& colorsUsed, NUInt colorsImportant) {
  if (bits < 16) {
    // At 4 bits the capacity is 16: 0 colours used becomes 16, and 17 is refused. This happens
    // before colorsImportant is compared, so 0 used with 10 important passes at 4 bits but fails
    // at 24, where 0 stays 0.
    const NUInt capacity = 1u << bits;
    if (colorsUsed == 0)
      colorsUsed = capacity;
    else if (colorsUsed > capacity)
      return nbase::Fail(N_E_FORMAT);
  } else if (colorsUsed > 256) {
    return nbase::Fail(N_E_FORMAT);
  }
  return colorsImportant > colorsUsed ? nbase::Fail(N_E_FORMAT) : N_OK;
}

// The colour-space type and, for version 5, the rendering intent; end points,
// gamma and profile location are not used.
NResult CheckColorSpace(HNBinaryReader hReader, NLong headerStart, HeaderKind kind) {
  // The reader must stand at offset 56 of the info header, where ReadMasks leaves it after the
  // four masks of a version 4 or 5 header.
  NUInt type = 0;
  N_CHECK(NBinaryReaderReadUInt32(hReader, &type));
  const bool v5 = kind == HeaderKind::kWindowsV5;
  const bool known =
      type == 0 || type == kColorSpaceWindows || type == kColorSpaceSrgb ||
      (v5 && (type == kColorSpaceLinkedProfile || type == kColorSpaceEmbeddedProfile));
  if (!known) return nbase::Fail(N_E_FORMAT);
  if (!v5) return N_OK;
  // The intent is the first field beyond the version 4 part, so the jump passes over end points
  // and gamma.
  N_CHECK(NBinaryReaderSetPosition(hReader, headerStart + kV4HeaderSize));
  NUInt intent = 0;
  N_CHECK(NBinaryReaderReadUInt32(hReader, &intent));
  // Exactly one of the four flags has to be set; 0 is refused.
  if (intent != 1 && intent != 2 && intent != 4 && intent != 8) return nbase::Fail(N_E_FORMAT);
  return N_OK;
}

// Expects the reader at offset 40 of the info header. A 40-byte header ends there, so its
// bit-field masks are the 12 bytes that follow it, and its alpha mask keeps the 0 it was cleared
// to.
NResult ReadMasks(HNBinaryReader hReader, BmpHeader& header) {
  const NUInt bits = header.layout.bitsPerPixel;
  const bool bitFields = header.layout.method == DecodeMethod::kBitFields;
  if (header.kind == HeaderKind::kWindowsV4 || header.kind == HeaderKind::kWindowsV5 || bitFields) {
    N_CHECK(NBinaryReaderReadUInt32(hReader, &header.redMask));
    N_CHECK(NBinaryReaderReadUInt32(hReader, &header.greenMask));
    N_CHECK(NBinaryReaderReadUInt32(hReader, &header.blueMask));
    if (header.headerSize >= kInfoHeaderWithAlphaSize) {
      N_CHECK(NBinaryReaderReadUInt32(hReader, &header.alphaMask));
    }
  }
  // Without bit fields the stored masks do not count. Versions 4 and 5 still have them read above,
  // so that the reader arrives at the colour space, and the fixed masks replace them here.
  if ((bits == 16 || bits == 32) && !bitFields) {
    const NUInt* defaults = bits == 16 ? kDefault16Masks : kDefault32Masks;
    header.redMask = defaults[0];
    header.greenMask = defaults[1];
    header.blueMask = defaults[2];
    header.alphaMask = 0;
  }
  return N_OK;
}

// Width, height and orientation by header kind.
NResult ReadSize(HNBinaryReader hReader, HeaderKind kind, BmpHeader& header) {
  // Stays true for OS/2 2 headers, whose sizes are unsigned and cannot mark top-down rows.
  header.layout.bottomUp = true;
  if (kind == HeaderKind::kOs2V2) {
    N_CHECK(NBinaryReaderReadUInt32(hReader, &header.width));
    N_CHECK(NBinaryReaderReadUInt32(hReader, &header.height));
    return N_OK;
  }
  NLong width = 0;
  NLong height = 0;
  if (kind == HeaderKind::kOs2V1) {
    NShort storedWidth = 0;
    NShort storedHeight = 0;
    N_CHECK(NBinaryReaderReadInt16(hReader, &storedWidth));
    N_CHECK(NBinaryReaderReadInt16(hReader, &storedHeight));
    width = storedWidth;
    height = storedHeight;
  } else {
    NInt storedWidth = 0;
    NInt storedHeight = 0;
    N_CHECK(NBinaryReaderReadInt32(hReader, &storedWidth));
    N_CHECK(NBinaryReaderReadInt32(hReader, &storedHeight));
    width = storedWidth;
    height = storedHeight;
  }
  if (width < 0) return nbase::Fail(N_E_FORMAT);
  // A negative height marks top-down rows: -480 gives bottomUp false and height 480. Negating in
  // NLong also works for the lowest NInt, whose positive counterpart an NInt cannot hold.
  header.layout.bottomUp = height >= 0;
  header.width = static_cast<NUInt>(width);
  header.height = static_cast<NUInt>(height < 0 ? -height : height);
  return N_OK;
}

// The size of the pixel data: rows for uncompressed data, else the stored
// size or, when larger, what the file size leaves after the pixel offset.
NResult ResolveDataSize(NUInt fileSize, NUInt imageSize, BmpHeader& header) {
  PixelLayout& layout = header.layout;
  // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8 units, 32
  // bytes. The product is taken in NULong so that a very wide row does not wrap.
  layout.bytesPerRow = (NULong{layout.bitsPerPixel} * header.width + 31) / 32 * 4;
  if (!IsCompressed(layout.method)) {
    layout.dataSize = CheckedProduct(layout.bytesPerRow, header.height);
    return N_OK;
  }
  if (imageSize == 0) return nbase::Fail(N_E_FORMAT);
  layout.dataSize = imageSize;
  // The first test keeps the unsigned subtraction from wrapping. With file size 5000, pixel offset
  // 1078 and stored size 3000 the data size becomes 3922; a remainder of 3000 or less changes
  // nothing.
  if (fileSize > header.pixelDataOffset && fileSize - header.pixelDataOffset > imageSize) {
    layout.dataSize = fileSize - header.pixelDataOffset;
  }
  return N_OK;
}

}  // namespace

// Reads front to back, and each helper relies on the reader standing where the one before left it.
// On success the reader is not at the palette or the pixels; callers have to use the offsets.
// After a failure the header may be partly filled.
NResult BmpReadHeader(HNBinaryReader hReader, BmpHeader& header) {
  header = {};
  NLong start = 0;
  // The file may begin anywhere in the stream, so the later seek is made relative to this
  // position.
  N_CHECK(NBinaryReaderGetPosition(hReader, &start));
  NAChar signature[2] = {};
  N_CHECK(NBinaryReaderReadCharsA(hReader, signature, 2));
  // Two zero bytes mark a Windows 1.x bitmap, which holds neither a palette
  // nor a place for its pixels: refused like any unknown signature.
  if (signature[0] != 'B' || signature[1] != 'M') {
    return nbase::Fail(N_E_FORMAT, texts::kBmp.notThisFormat);
  }

  NUInt fileSize = 0;
  NUShort hotSpotX = 0;
  NUShort hotSpotY = 0;
  NUInt pixelDataOffset = 0;
  N_CHECK(NBinaryReaderReadUInt32(hReader, &fileSize));
  N_CHECK(NBinaryReaderReadUInt16(hReader, &hotSpotX));
  N_CHECK(NBinaryReaderReadUInt16(hReader, &hotSpotY));
  N_CHECK(NBinaryReaderReadUInt32(hReader, &pixelDataOffset));
  // This is the info header's own first field, so the size includes these 4 bytes.
  N_CHECK(NBinaryReaderReadUInt32(hReader, &header.headerSize));
  header.pixelDataOffset = pixelDataOffset;
  N_CHECK(KindOf(header.headerSize, header.kind));
  const HeaderKind kind = header.kind;
  header.threeBytePaletteEntries = kind == HeaderKind::kOs2V1;

  N_CHECK(ReadSize(hReader, kind, header));
  NUShort planes = 0;
  NUShort bits = 0;
  N_CHECK(NBinaryReaderReadUInt16(hReader, &planes));
  if (planes != 1) return nbase::Fail(N_E_FORMAT);
  N_CHECK(NBinaryReaderReadUInt16(hReader, &bits));
  header.layout.bitsPerPixel = bits;

  OptionalFields fields(hReader, header.headerSize);
  NUInt imageSize = 0;
  NUInt horzPixelsPerMetre = 0;
  NUInt vertPixelsPerMetre = 0;
  NUInt colorsImportant = 0;
  // A 12-byte header has none of these fields: compression stays 0, which means plain rows, and
  // the resolutions and colour counts start from 0.
  N_CHECK(fields.Read(20, header.compression));
  N_CHECK(fields.Read(24, imageSize));
  N_CHECK(fields.Read(28, horzPixelsPerMetre));
  N_CHECK(fields.Read(32, vertPixelsPerMetre));
  N_CHECK(fields.Read(36, header.colorsUsed));
  N_CHECK(fields.Read(40, colorsImportant));
  Os2V2Fields os2;
  if (kind == HeaderKind::kOs2V2) N_CHECK(ReadOs2V2Fields(fields, os2));

  // The method has to be known before ResolveDataSize, which treats rows and compressed data
  // differently, and before ReadMasks, which looks for bit fields.
  N_CHECK(MethodOf(kind, header.compression, bits, header.layout.method));
  N_CHECK(ResolveDataSize(fileSize, imageSize, header));
  // OS/2 2 resolutions are unsigned; the other kinds store them signed, and a negative one counts
  // as 0.
  if (kind == HeaderKind::kOs2V2) {
    header.horzResolution = ResolutionFromPixelsPerMetre<float>(horzPixelsPerMetre);
    header.vertResolution = ResolutionFromPixelsPerMetre<float>(vertPixelsPerMetre);
  } else {
    header.horzResolution = ResolutionFromPixelsPerMetre<float>(NonNegative(horzPixelsPerMetre));
    header.vertResolution = ResolutionFromPixelsPerMetre<float>(NonNegative(vertPixelsPerMetre));
  }
  N_CHECK(CheckColorCounts(bits, header.colorsUsed, colorsImportant));
  if (kind == HeaderKind::kOs2V2) {
    N_CHECK(CheckOs2V2Fields(os2, hotSpotX, hotSpotY, header.width, header.height));
  }
  N_CHECK(ReadMasks(hReader, header));
  const NLong headerStart = start + static_cast<NLong>(kFileHeaderSize);
  if (kind == HeaderKind::kWindowsV4 || kind == HeaderKind::kWindowsV5) {
    N_CHECK(CheckColorSpace(hReader, headerStart, kind));
  }
  // Only a 40-byte header has its masks outside itself: with bit fields the palette is at 14 + 40
  // + 12 = 66. The longer Windows headers contain their masks, so version 4 gives 14 + 108 = 122.
  header.paletteOffset = kFileHeaderSize + header.headerSize;
  if (header.headerSize == kInfoHeaderSize && header.layout.method == DecodeMethod::kBitFields) {
    header.paletteOffset += kTrailingMasksSize;
  }
  return N_OK;
}

// Gives the HBITMAP bridge the same table the file reader uses, so both accept the same pairs of
// compression and depth.
NResult BmpDecodeMethodOf(HeaderKind kind, NUInt compression, NUInt bitsPerPixel,
                          DecodeMethod& method) {
  return MethodOf(kind, compression, bitsPerPixel, method);
}

bool BmpIsCompressed(DecodeMethod method) { return IsCompressed(method); }

NResult BmpCheckColorCounts(NUInt bitsPerPixel, NUInt& colorsUsed, NUInt colorsImportant) {
  return CheckColorCounts(bitsPerPixel, colorsUsed, colorsImportant);
}

}  // namespace nraster::bmp
