// The one-call forms: open, load or save a named file, with the format
// chosen from the name when the caller gives none.
#include "nbase/NCheck.h"
#include "NImageFile.h"
#include "formats/ImageFormatObject.h"

namespace {

NResult Select(const NAChar* fileName, NInt flags, HNImageFormat* pValue) {
  return NImageFormatSelectA(fileName, flags, pValue);
}

NResult Select(const NWChar* fileName, NInt flags, HNImageFormat* pValue) {
  return NImageFormatSelectW(fileName, flags, pValue);
}

// The caller's format, else the one the name selects; -6 when none fits.
template <typename Char>
NResult ResolveFormat(const Char* fileName, NInt flags, HNImageFormat* phImageFormat) {
  if (*phImageFormat != nullptr) return N_OK;
  N_CHECK(Select(fileName, flags, phImageFormat));
  if (*phImageFormat == nullptr) return nbase::Fail(N_E_NOT_SUPPORTED);
  return N_OK;
}

}  // namespace

NResult NImageFileCreateA(const NAChar* fileName, HNImageFormat hImageFormat,
                          HNImageFile* pHImageFile) {
  NErrorReset();
  N_CHECK(ResolveFormat(fileName, N_IMAGE_FORMAT_SELECT_READ, &hImageFormat));
  N_CHECK(NImageFormatOpenFileA(hImageFormat, fileName, pHImageFile));
  return N_OK;
}

NResult NImageFileCreateW(const NWChar* fileName, HNImageFormat hImageFormat,
                          HNImageFile* pHImageFile) {
  NErrorReset();
  N_CHECK(ResolveFormat(fileName, N_IMAGE_FORMAT_SELECT_READ, &hImageFormat));
  N_CHECK(NImageFormatOpenFileW(hImageFormat, fileName, pHImageFile));
  return N_OK;
}

NResult NImageCreateFromFileA(const NAChar* fileName, HNImageFormat hImageFormat,
                              HNImage* pHImage) {
  NErrorReset();
  N_CHECK(ResolveFormat(fileName, N_IMAGE_FORMAT_SELECT_READ, &hImageFormat));
  N_CHECK(NImageFormatLoadImageFromFileA(hImageFormat, fileName, pHImage));
  return N_OK;
}

NResult NImageCreateFromFileW(const NWChar* fileName, HNImageFormat hImageFormat,
                              HNImage* pHImage) {
  NErrorReset();
  N_CHECK(ResolveFormat(fileName, N_IMAGE_FORMAT_SELECT_READ, &hImageFormat));
  N_CHECK(NImageFormatLoadImageFromFileW(hImageFormat, fileName, pHImage));
  return N_OK;
}

NResult NImageSaveToFileA(HNImage hImage, const NAChar* fileName, HNImageFormat hImageFormat) {
  NErrorReset();
  N_CHECK(ResolveFormat(fileName, N_IMAGE_FORMAT_SELECT_WRITE, &hImageFormat));
  N_CHECK(NImageFormatSaveImageToFileA(hImageFormat, hImage, fileName));
  return N_OK;
}

NResult NImageSaveToFileW(HNImage hImage, const NWChar* fileName, HNImageFormat hImageFormat) {
  NErrorReset();
  N_CHECK(ResolveFormat(fileName, N_IMAGE_FORMAT_SELECT_WRITE, &hImageFormat));
  N_CHECK(NImageFormatSaveImageToFileW(hImageFormat, hImage, fileName));
  return N_OK;
}
