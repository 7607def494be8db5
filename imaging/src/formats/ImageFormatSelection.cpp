/*
 * Chooses an image format for a file name: the first in registry order that has the wanted
 * abilities and whose file filter matches the name. The A export widens its name and then joins
 * the W export in Select, which checks the arguments before FindFormat searches. A name that no
 * format matches is not an error; the caller gets N_OK and a NULL handle.
 */
#include "nbase/NCheck.h"
#include "formats/FileNameMatching.h"
#include "formats/FormatSelection.h"
#include "formats/WideText.h"

namespace nraster {
namespace {

// Each flag set adds a demand, so flags of 0 would let every format through; Select refuses that
// value.
bool CanDo(const NImageFormatObject& format, NInt flags) {
  if ((flags & N_IMAGE_FORMAT_SELECT_READ) != 0 && !CanRead(format)) return false;
  if ((flags & N_IMAGE_FORMAT_SELECT_WRITE) != 0 && !CanWrite(format)) return false;
  return true;
}

NResult Select(const NWChar* fileName, NInt flags, HNImageFormat* pValue) {
  constexpr NInt kReadAndWrite = N_IMAGE_FORMAT_SELECT_READ | N_IMAGE_FORMAT_SELECT_WRITE;
  N_CHECK_NOT_NULL(fileName);
  N_CHECK_NOT_NULL(pValue);
  if (flags < N_IMAGE_FORMAT_SELECT_READ || flags > kReadAndWrite) {
    return nbase::Fail(N_E_ARGUMENT);
  }
  const NImageFormatObject* format = FindFormat(ImageFormats(), fileName, flags);
  *pValue = format != nullptr ? HandleOf(*format) : nullptr;
  return N_OK;
}

}  // namespace

const NImageFormatObject* FindFormat(std::span<const NImageFormatObject> formats,
                                     std::u16string_view fileName, NInt flags) {
  for (const NImageFormatObject& format : formats) {
    if (CanDo(format, flags) && FilterMatches(format.fileFilter, fileName)) return &format;
  }
  return nullptr;
}

}  // namespace nraster

NResult NImageFormatSelectA(const NAChar* fileName, NInt flags, HNImageFormat* pValue) {
  NErrorReset();
  nraster::WideText wideName;
  N_CHECK(wideName.Convert(fileName));
  N_CHECK(nraster::Select(wideName.get(), flags, pValue));
  return N_OK;
}

NResult NImageFormatSelectW(const NWChar* fileName, NInt flags, HNImageFormat* pValue) {
  NErrorReset();
  N_CHECK(nraster::Select(fileName, flags, pValue));
  return N_OK;
}
