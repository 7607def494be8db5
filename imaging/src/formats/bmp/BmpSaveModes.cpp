// The save modes, the default mode of an image and the check whether an
// image can be written in a mode.
#include "formats/bmp/BmpSaveModes.h"

#include <iterator>

#include "rasterlib/ImageLayout.h"
#include "nbase/NCheck.h"
#include "nbase/NObjectHelpers.h"
#include "formats/CodecEntryPoints.h"
#include "formats/bmp/BmpCodec.h"

namespace nraster::bmp {
namespace {

// Header sizes in bytes. The larger one is the first 40 bytes plus what WriteInfoHeader adds: 12
// for the colour masks, 4 for the alpha mask, 4 for the colour space and 48 for the zeroed values,
// 108 in all.
constexpr NUInt kInfo = 40;
constexpr NUInt kV4 = 108;

// The position in this table is the mode number minus one, so rows must not be reordered:
// BmpGetSaveMode returns 11, 14 and 15 as literals, ModeByBits counts up from 1 or 4, and
// BmpCheckSaveMode takes modes up to 6 as indexed.
constexpr SaveModeLayout kSaveModes[] = {
    {1, 0, 0, 0, 0, 0, NPF_INDEXED1, kInfo, false},
    {4, 0, 0, 0, 0, 0, NPF_INDEXED4, kInfo, false},
    {8, 0, 0, 0, 0, 0, NPF_INDEXED8, kInfo, false},
    {1, 0, 0, 0, 0, 0, NPF_INDEXED1_ALPHA, kInfo, true},
    {4, 0, 0, 0, 0, 0, NPF_INDEXED4_ALPHA, kInfo, true},
    {8, 0, 0, 0, 0, 0, NPF_INDEXED8_ALPHA, kInfo, true},
    {16, 0, 0x7C00, 0x03E0, 0x001F, 0, NPF_RGB24, kInfo, false},
    {16, 3, 0x7C00, 0x03E0, 0x001F, 0, NPF_RGB24, kInfo, false},
    {16, 3, 0xF800, 0x07E0, 0x001F, 0, NPF_RGB24, kInfo, false},
    {16, 3, 0x7C00, 0x03E0, 0x001F, 0x8000, NPF_RGB32_ALPHA, kV4, false},
    {24, 0, 0, 0, 0, 0, NPF_RGB24, kInfo, false},
    {32, 0, 0xFF0000, 0x00FF00, 0x0000FF, 0, NPF_RGB24, kInfo, false},
    {32, 3, 0xFF0000, 0x00FF00, 0x0000FF, 0, NPF_RGB24, kInfo, false},
    {32, 3, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000, NPF_RGB32_ALPHA, kV4, false},
    {32, 3, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000, NPF_RGB32_PREMULTIPLIED, kV4, true},
};
// Keeps the range check in BmpCheckSaveMode in step with the table, so that a mode it accepts has
// a row here.
static_assert(std::size(kSaveModes) == kLastSaveMode);

// The header stores width and height as signed 32-bit numbers and negates the height of top-down
// files.
constexpr NUInt kMaxDimension = 0x7FFFFFFF;

// Modes 1 to 3 (and 4 to 6) by index bits: 1, up to 4, the rest.
NInt ModeByBits(NUInt bits, NInt firstMode) {
  // A depth without a mode of its own goes to the next larger one: 2 bits with firstMode 4 gives
  // mode 5. Gray samples deeper than 8 bits end in the 8-bit mode.
  if (bits == 1) return firstMode;
  if (bits <= 4) return firstMode + 1;
  return firstMode + 2;
}

// Of the two kinds of extra channel, the second is the alpha that only the
// data modes keep as it is; files hold the first kind, inverted.
constexpr NUInt kAlphaChannel = kExtraPremultipliedAlpha;

}  // namespace

// The index is not checked here, so the mode must have passed the range test of BmpCheckSaveMode
// first.
const SaveModeLayout& SaveModeLayoutOf(NInt saveMode) { return kSaveModes[saveMode - 1]; }

}  // namespace nraster::bmp

using nraster::PixelFormatFields;

NResult BmpGetSaveMode(HNImage hImage, NInt* pSaveMode, NBool dataFlag) {
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  N_CHECK_NOT_NULL(pSaveMode);
  const PixelFormatFields fields = nraster::FieldsOf(nraster::ImageOf(hImage));
  if (fields.colorSpace == nraster::kColorSpaceUnspecified) {
    return nbase::Fail(N_E_NOT_SUPPORTED);
  }
  const bool indexed = fields.IsIndexed();
  const bool noExtra = fields.extraChannel == nraster::kExtraNone;
  if (noExtra && (indexed || fields.colorSpace == nraster::kColorSpaceGray)) {
    *pSaveMode = nraster::bmp::ModeByBits(indexed ? fields.IndexBits() : fields.BitsPerPixel(), 1);
    return N_OK;
  }
  // Only indexed images with an extra channel get this far. Without dataFlag they fall through to
  // mode 14, which stores them as 32-bit colour with alpha.
  if (dataFlag && indexed) {
    *pSaveMode = nraster::bmp::ModeByBits(fields.IndexBits(), 4);
    return N_OK;
  }
  if (dataFlag && fields.extraChannel == nraster::bmp::kAlphaChannel) {
    *pSaveMode = 15;
    return N_OK;
  }
  *pSaveMode = noExtra ? 11 : 14;
  return N_OK;
}

// A bad argument or mode number is a failure, while a valid mode that does not suit the image
// succeeds with NFalse in pCanSave.
NResult BmpCheckSaveMode(NBool dataFlag, HNImage hImage, const BmpSaveMode* pMode,
                         NBool* pCanSave) {
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  N_CHECK_NOT_NULL(pMode);
  N_CHECK_NOT_NULL(pCanSave);
  N_CHECK(nraster::CheckImageFitsWriter(hImage, nraster::bmp::kMaxDimension));
  const PixelFormatFields fields = nraster::FieldsOf(nraster::ImageOf(hImage));
  const NInt mode = pMode->saveMode;
  if (mode < nraster::bmp::kFirstSaveMode || mode > nraster::bmp::kLastSaveMode ||
      (pMode->bottomUp != 0 && pMode->bottomUp != 1)) {
    return nbase::Fail(N_E_ARGUMENT);
  }
  const nraster::bmp::SaveModeLayout& layout = nraster::bmp::SaveModeLayoutOf(mode);
  const bool indexedTarget = mode <= 6;
  if (indexedTarget) {
    // An index must fit the target depth, so a 4-bit image can go to mode 2 or 3 but not to mode
    // 1. Gray images fit at any depth, and other unindexed images do not fit an indexed mode.
    const bool fits = fields.IsIndexed() ? fields.IndexBits() <= layout.bitsPerPixel
                                         : fields.colorSpace == nraster::kColorSpaceGray;
    // Modes 4 to 6 need an indexed source as well as dataFlag, so a gray image is turned down for
    // them.
    const bool dataAllowed = !layout.dataOnly || (dataFlag && fields.IsIndexed());
    *pCanSave = fits && dataAllowed ? NTrue : NFalse;
  } else {
    *pCanSave = !layout.dataOnly || dataFlag ? NTrue : NFalse;
  }
  return N_OK;
}

// Turns the NFalse answer of BmpCheckSaveMode into a failure, so that callers can stop through
// N_CHECK.
NResult BmpValidateForSave(HNImage hImage, NBool dataFlag, const BmpSaveMode& mode) {
  NBool canSave = NFalse;
  N_CHECK(BmpCheckSaveMode(dataFlag, hImage, &mode, &canSave));
  return canSave ? N_OK : nbase::Fail(N_E_ARGUMENT);
}

NResult BmpGetDefaultFileSaveMode(HNImage hImage, BmpSaveMode* pMode) {
  NInt saveMode = 0;
  // With NFalse the choice is limited to modes 1 to 3, 11 and 14, none of which is data-only. The
  // second value below selects bottom-up rows.
  N_CHECK(BmpGetSaveMode(hImage, &saveMode, NFalse));
  *pMode = {saveMode, 1};
  return N_OK;
}
