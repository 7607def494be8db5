// The format objects, the registry's lookups and the format's own texts and
// abilities.
#include "nbase/NObjectHelpers.h"
#include "NStrings.h"
#include "formats/ImageFormatObject.h"

namespace nraster {
namespace {

// The Registry constructor points every format object's header at this one record, and
// NImageFormatTypeOf hands out its address. constinit has it initialised at compile time, so it is
// ready before any code runs that could build the registry.
constinit const NType kImageFormatType = {
    .name = u"NImageFormat",
    .parentTypeOf = NObjectTypeOf,
    .instanceSize = sizeof(NImageFormatObject),
};

// The formats in registry order: NImageFormatGetFormat's indices.
enum FormatIndex : NInt { kBmp, kTiff, kJpeg, kPng, kWsq, kIHead, kJpeg2K, kFormatIndexEnd };
// kFormatIndexEnd is one past the last format, so it equals the number of formats, 7 here. Adding
// a format without raising kImageFormatCount, or the reverse, stops the build.
static_assert(kFormatIndexEnd == kImageFormatCount);

// One row of the table below. callbacks is a function to call, not a finished set, so the table
// can be constexpr while the sets themselves are fetched when the registry is built.
struct FormatDescription {
  FormatIndex index;
  const NWChar* name;
  const NWChar* defaultFileExtension;
  const NWChar* fileFilter;
  ImageFormatCallbacks (*callbacks)();
};

// The texts are literals, so the format objects keep these pointers without copying. The row order
// is also the order in which FindFormat tries the formats, and the first match wins.
constexpr std::array<FormatDescription, kImageFormatCount> kDescriptions = {{
    {kBmp, u"BMP", u"bmp", u"*.bmp;*.dib", BmpFormatCallbacks},
    {kTiff, u"TIFF", u"tif", u"*.tif;*.tiff", TiffFormatCallbacks},
    {kJpeg, u"JPEG", u"jpg", u"*.jpg;*.jpeg;*.jpe;*.jif;*.jfif;*.jfi;*.jpb;*.jpl",
     JpegFormatCallbacks},
    {kPng, u"PNG", u"png", u"*.png", PngFormatCallbacks},
    {kWsq, u"WSQ", u"wsq", u"*.wsq", WsqFormatCallbacks},
    {kIHead, u"NIST IHead", u"pct", u"*.pct", IHeadFormatCallbacks},
    {kJpeg2K, u"JPEG 2000", u"jp2", u"*.jp2", Jpeg2KFormatCallbacks},
}};

// Every format has its row, at its own index: a row left out would leave an
// empty row at the end, and rows out of order would answer
// NImageFormatGetPng and the like with another format.
constexpr bool EachRowAtItsIndex() {
  for (NInt i = 0; i < kImageFormatCount; ++i) {
    // A row left out leaves the last one value-initialised, with index 0 (kBmp), which fails here
    // against i = 6.
    if (kDescriptions[i].index != i) return false;
  }
  return true;
}
static_assert(EachRowAtItsIndex());

// Built in place, so that each object's owner can be its own address.
struct Registry {
  Registry() {
    for (NInt i = 0; i < kImageFormatCount; ++i) {
      const FormatDescription& description = kDescriptions[i];
      NImageFormatObject& format = formats[i];
      format.header.type = &kImageFormatType;
      // The address is that of the element inside this registry, so a copied or moved Registry
      // would hold owners that still point into the old array.
      format.header.owner = &format.header;
      format.name = description.name;
      format.defaultFileExtension = description.defaultFileExtension;
      format.fileFilter = description.fileFilter;
      format.callbacks = description.callbacks();
    }
  }

  std::array<NImageFormatObject, kImageFormatCount> formats{};
};

// Does not check the index: callers pass either a FormatIndex constant or an index already tested.
// The handle refers to the registry's own object, so repeated calls give the same handle.
NResult GetFormat(NInt index, HNImageFormat* pValue) {
  N_CHECK_NOT_NULL(pValue);
  *pValue = HandleOf(ImageFormats()[index]);
  return N_OK;
}

// No buffer size is passed, so the caller's buffer must have room for the text and its terminator.
// The longest text, the JPEG file filter, takes 49 characters and a terminator, 50 in all.
NResult CopyText(const NWChar* text, NAChar* pValue) {
  N_CHECK_NOT_NULL(pValue);
  const NInt result = NStrW2UDst(text, pValue);
  // The conversion answers with an NInt, of which only a failure is passed on; any other value
  // becomes N_OK.
  if (NFailed(result)) return nbase::PassUp(result);
  return N_OK;
}

NResult CopyText(const NWChar* text, NWChar* pValue) {
  N_CHECK_NOT_NULL(pValue);
  N_CHECK(NStrCopyW(text, pValue));
  return N_OK;
}

// The member pointer selects which text to copy, and the type of pValue selects the narrow or wide
// CopyText. The handle is checked first, so a bad handle is reported even when pValue is NULL too.
template <typename Char>
NResult GetText(HNImageFormat hImageFormat, const NWChar* NImageFormatObject::*text, Char* pValue) {
  NErrorReset();
  N_CHECK_IMAGE_FORMAT(hImageFormat);
  N_CHECK(CopyText(FormatOf(hImageFormat).*text, pValue));
  return N_OK;
}

NResult GetAbility(HNImageFormat hImageFormat, bool (*ability)(const NImageFormatObject&),
                   NBool* pValue) {
  NErrorReset();
  N_CHECK_IMAGE_FORMAT(hImageFormat);
  N_CHECK_NOT_NULL(pValue);
  *pValue = ability(FormatOf(hImageFormat)) ? NTrue : NFalse;
  return N_OK;
}

// False does not rule out the array saves altogether: a format with only saveImage still takes an
// array of exactly one image, as SeveralImagesEncoder::Check shows.
bool CanWriteMultiple(const NImageFormatObject& format) {
  return format.callbacks.saveImages != nullptr;
}

}  // namespace

const std::array<NImageFormatObject, kImageFormatCount>& ImageFormats() {
  // Built on the first call, once even if several threads arrive together, so code that runs
  // during static initialisation can use the registry too.
  static const Registry registry;
  return registry.formats;
}

}  // namespace nraster

using nraster::FormatOf;
using nraster::GetFormat;
using nraster::GetText;
using nraster::NImageFormatObject;

HNType NImageFormatTypeOf(void) { return &nraster::kImageFormatType; }

NResult NImageFormatGetFormatCount(NInt* pValue) {
  NErrorReset();
  N_CHECK_NOT_NULL(pValue);
  *pValue = nraster::kImageFormatCount;
  return N_OK;
}

NResult NImageFormatGetFormat(NInt index, HNImageFormat* pValue) {
  NErrorReset();
  // Valid indices run from 0 to 6. This test comes before the one on pValue, so index 7 with a
  // NULL pValue reports the index.
  if (index < 0 || index >= nraster::kImageFormatCount) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  }
  return GetFormat(index, pValue);
}

// This and the other getters for a named format pass a constant that the static_asserts tie to the
// right row, so they need no range test.
NResult NImageFormatGetBmp(HNImageFormat* pValue) {
  NErrorReset();
  return GetFormat(nraster::kBmp, pValue);
}

NResult NImageFormatGetTiff(HNImageFormat* pValue) {
  NErrorReset();
  return GetFormat(nraster::kTiff, pValue);
}

NResult NImageFormatGetJpeg(HNImageFormat* pValue) {
  NErrorReset();
  return GetFormat(nraster::kJpeg, pValue);
}

NResult NImageFormatGetPng(HNImageFormat* pValue) {
  NErrorReset();
  return GetFormat(nraster::kPng, pValue);
}

NResult NImageFormatGetWsq(HNImageFormat* pValue) {
  NErrorReset();
  return GetFormat(nraster::kWsq, pValue);
}

NResult NImageFormatGetIHead(HNImageFormat* pValue) {
  NErrorReset();
  return GetFormat(nraster::kIHead, pValue);
}

NResult NImageFormatGetJpeg2K(HNImageFormat* pValue) {
  NErrorReset();
  return GetFormat(nraster::kJpeg2K, pValue);
}

// The A and W forms of the text getters differ only in the type of pValue, which picks the
// CopyText overload.
NResult NImageFormatGetNameA(HNImageFormat hImageFormat, NAChar* pValue) {
  return GetText(hImageFormat, &NImageFormatObject::name, pValue);
}

NResult NImageFormatGetNameW(HNImageFormat hImageFormat, NWChar* pValue) {
  return GetText(hImageFormat, &NImageFormatObject::name, pValue);
}

NResult NImageFormatGetDefaultFileExtensionA(HNImageFormat hImageFormat, NAChar* pValue) {
  return GetText(hImageFormat, &NImageFormatObject::defaultFileExtension, pValue);
}

NResult NImageFormatGetDefaultFileExtensionW(HNImageFormat hImageFormat, NWChar* pValue) {
  return GetText(hImageFormat, &NImageFormatObject::defaultFileExtension, pValue);
}

NResult NImageFormatGetFileFilterA(HNImageFormat hImageFormat, NAChar* pValue) {
  return GetText(hImageFormat, &NImageFormatObject::fileFilter, pValue);
}

NResult NImageFormatGetFileFilterW(HNImageFormat hImageFormat, NWChar* pValue) {
  return GetText(hImageFormat, &NImageFormatObject::fileFilter, pValue);
}

NResult NImageFormatCanRead(HNImageFormat hImageFormat, NBool* pValue) {
  return nraster::GetAbility(hImageFormat, nraster::CanRead, pValue);
}

NResult NImageFormatCanWrite(HNImageFormat hImageFormat, NBool* pValue) {
  return nraster::GetAbility(hImageFormat, nraster::CanWrite, pValue);
}

NResult NImageFormatCanWriteMultiple(HNImageFormat hImageFormat, NBool* pValue) {
  return nraster::GetAbility(hImageFormat, nraster::CanWriteMultiple, pValue);
}
