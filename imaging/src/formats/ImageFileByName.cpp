// The one-call forms: open, load or save a named file, with the format
// chosen from the name when the caller gives none.
#include "nbase/NFailJoined.h"
#include "NImageFile.h"
#include "formats/FileStreams.h"
#include "formats/FormatTexts.h"
#include "formats/ImageFormatObject.h"
#include "formats/ScopedObject.h"
#include "formats/WideText.h"

namespace {

NResult Select(const NAChar* fileName, NInt flags, HNImageFormat* pValue) {
  return NImageFormatSelectA(fileName, flags, pValue);
}

NResult Select(const NWChar* fileName, NInt flags, HNImageFormat* pValue) {
  return NImageFormatSelectW(fileName, flags, pValue);
}

// Whether the name is a folder's: the core's file stream refuses to open one
// as a file (-10) and opens anything else, or fails for what it is.
template <typename Char>
bool NamesFolder(const Char* fileName) {
  nraster::ScopedObject stream;
  return nraster::CreateFileStreamForRead(fileName, stream.Out()) == N_E_ARGUMENT;
}

// -6 for a name that no format's file filter takes, said as a folder when
// it is one, and otherwise as the reading or writing that has no format.
NResult FailNoFormat(const NWChar* fileName, bool folder, NInt flags) {
  namespace texts = nraster::texts;
  if (folder) return nbase::FailJoined(N_E_NOT_SUPPORTED, {fileName, texts::kIsFolder}, fileName);
  const NWChar* lead =
      flags == N_IMAGE_FORMAT_SELECT_READ ? texts::kNoFormatReads : texts::kNoFormatWrites;
  return nbase::FailJoined(N_E_NOT_SUPPORTED, {lead, fileName}, fileName);
}

NResult FailNoFormat(const NAChar* fileName, NInt flags) {
  nraster::WideText wideName;
  N_CHECK(wideName.Convert(fileName));
  return FailNoFormat(wideName.get(), NamesFolder(fileName), flags);
}

NResult FailNoFormat(const NWChar* fileName, NInt flags) {
  return FailNoFormat(fileName, NamesFolder(fileName), flags);
}

// The caller's format, else the one the name selects.
template <typename Char>
NResult ResolveFormat(const Char* fileName, NInt flags, HNImageFormat* phImageFormat) {
  if (*phImageFormat != nullptr) return N_OK;
  N_CHECK(Select(fileName, flags, phImageFormat));
  if (*phImageFormat == nullptr) return FailNoFormat(fileName, flags);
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
