/*
 * Turns the channel masks of BMP pixels into shifts and lengths and picks the pixel format that
 * can hold them. Callers first pass the raw masks through BmpMasksToShifts, which checks them
 * against each other and converts each one. The resulting lengths then go to BmpChoosePixelFormat,
 * where the longest channel decides between 8 and 16 bits per sample. For indexed and 24-bit
 * pixels the masks play no part in that choice.
 */
#include "formats/bmp/BmpMasks.h"

#include <algorithm>
#include <bit>

#include "nbase/NCheck.h"

namespace nraster::bmp {
namespace {

// Colour masks of 16-bit pixels stay in the low word; bits 24 and up read as
// zero and are left alone.
constexpr NUInt kColorBitsBeyond16BitPixel = 0x00FF0000u;
// Stricter than for colours: an alpha bit anywhere above bit 15 is refused.
constexpr NUInt kAlphaBitsBeyond16BitPixel = 0xFFFF0000u;

// Palette entries of 32 bits: added to a 24-bit-entry indexed format, one
// more channel (the filler) and the extra channel field.
constexpr NPixelFormat kFillerEntryBits = 0x1100u;
// Ties the added bits to the real format constants, so a change in their encoding stops the build.
static_assert(NPF_INDEXED8 + kFillerEntryBits == NPF_INDEXED8_ALPHA);

}  // namespace

// For 0x03E0 there are 5 trailing zeros and then 5 ones, giving shift 5 and length 5. In 0x0505
// the first run is 1 bit long but 4 bits are set, so it is refused. Zero is handled first because
// its 32 trailing zeros would make the shift undefined.
NResult BmpMaskToShift(NUInt mask, ChannelMask& channel) {
  if (mask == 0) {
    channel = {};
    return N_OK;
  }
  const NUInt shift = static_cast<NUInt>(std::countr_zero(mask));
  const NUInt length = static_cast<NUInt>(std::countr_one(mask >> shift));
  if (std::popcount(mask) != static_cast<int>(length)) return nbase::Fail(N_E_FORMAT);
  channel = {mask, length, shift};
  return N_OK;
}

NResult BmpMasksToShifts(NUInt bitsPerPixel, NUInt red, NUInt green, NUInt blue, NUInt alpha,
                         ChannelMasks& masks) {
  if ((red & green) != 0 || (red & blue) != 0 || (red & alpha) != 0 || (green & blue) != 0 ||
      (green & alpha) != 0 || (blue & alpha) != 0) {
    return nbase::Fail(N_E_FORMAT);
  }
  if (bitsPerPixel == 16 && (((red | green | blue) & kColorBitsBeyond16BitPixel) != 0 ||
                             (alpha & kAlphaBitsBeyond16BitPixel) != 0)) {
    return nbase::Fail(N_E_FORMAT);
  }
  N_CHECK(BmpMaskToShift(red, masks.red));
  N_CHECK(BmpMaskToShift(green, masks.green));
  N_CHECK(BmpMaskToShift(blue, masks.blue));
  N_CHECK(BmpMaskToShift(alpha, masks.alpha));
  return N_OK;
}

NResult BmpChoosePixelFormat(NUInt bitsPerPixel, const ChannelMasks& masks,
                             const PixelFormatChoice& choice, NPixelFormat* pPixelFormat) {
  // Added only to the indexed formats; the others ignore this choice.
  const NPixelFormat entryBits = choice.fourBytePaletteEntries ? kFillerEntryBits : 0;
  switch (bitsPerPixel) {
    case 1:
      *pPixelFormat = NPF_INDEXED1 + entryBits;
      return N_OK;
    case 4:
      *pPixelFormat = NPF_INDEXED4 + entryBits;
      return N_OK;
    case 8:
      *pPixelFormat = NPF_INDEXED8 + entryBits;
      return N_OK;
    case 24:
      *pPixelFormat = NPF_RGB24;
      return N_OK;
    case 16:
    case 32:
      break;
    default:
      return nbase::Fail(N_E_ARGUMENT);
  }
  // Masks of 5 bits each give NPF_RGB24, masks of 10 bits NPF_RGB48. One long channel widens them
  // all, alpha included.
  const NUInt longest =
      std::max({masks.red.length, masks.green.length, masks.blue.length, masks.alpha.length});
  const bool hasExtra = masks.alpha.length != 0;
  if (longest <= 8) {
    if (!hasExtra)
      *pPixelFormat = NPF_RGB24;
    else
      *pPixelFormat = choice.alphaChannel ? NPF_RGB32_PREMULTIPLIED : NPF_RGB32_ALPHA;
    return N_OK;
  }
  if (longest <= 16) {
    if (!hasExtra)
      *pPixelFormat = NPF_RGB48;
    else
      *pPixelFormat = choice.alphaChannel ? NPF_RGB64_PREMULTIPLIED : NPF_RGB64_ALPHA;
    return N_OK;
  }
  return nbase::Fail(N_E_NOT_SUPPORTED);
}

}  // namespace nraster::bmp
