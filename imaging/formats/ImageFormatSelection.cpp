// Choosing a format by the name of a file.
#include "FileNameMatching.h"
#include "ImageFormatObject.h"
#include "NCheck.h"
#include "WideText.h"

namespace {

constexpr NInt kSelectBoth = N_IMAGE_FORMAT_SELECT_READ | N_IMAGE_FORMAT_SELECT_WRITE;

// A flag that is not set asks for nothing: with only the read flag, a format without a writer
// still passes.
bool CanDo(const nraster::NImageFormatObject& format, NInt flags) {
  if ((flags & N_IMAGE_FORMAT_SELECT_READ) != 0 && !nraster::CanRead(format)) return false;
  if ((flags & N_IMAGE_FORMAT_SELECT_WRITE) != 0 && !nraster::CanWrite(format)) return false;
  return true;
}

// Finding no format is not an error: the result is N_OK with a null *pValue, so callers must test
// the handle.
NResult Select(const NWChar* fileName, NInt flags, HNImageFormat* pValue) {
  if (fileName == nullptr || pValue == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  if (flags < N_IMAGE_FORMAT_SELECT_READ || flags > kSelectBoth) {
    return nbase::Fail(N_E_ARGUMENT);
  }
  *pValue = nullptr;
  // The first match in the registry's order wins when several filters accept the same name.
  for (const nraster::NImageFormatObject& format : nraster::ImageFormats()) {
    if (CanDo(format, flags) && nraster::FilterMatches(format.fileFilter, fileName)) {
      *pValue = nraster::HandleOf(format);
      return N_OK;
    }
  }
  return N_OK;
}

}  // namespace

NResult NImageFormatSelectA(const NAChar* fileName, NInt flags, HNImageFormat* pValue) {
  NErrorReset();
  nraster::WideText wideName;
  N_CHECK(wideName.Convert(fileName));
  // wideName has to outlive this call, which reads the converted text through its pointer.
  N_CHECK(Select(wideName.get(), flags, pValue));
  return N_OK;
}

NResult NImageFormatSelectW(const NWChar* fileName, NInt flags, HNImageFormat* pValue) {
  NErrorReset();
  N_CHECK(Select(fileName, flags, pValue));
  return N_OK;
}
