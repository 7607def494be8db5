/*
 * Turns a failed JPEG decoding into a result code and text, either from the error that stopped
 * libjpeg or from the damage warning kept while it ran on. Both paths ask first whether the stream
 * ended early, so cut data is reported as cut and not as damaged.
 */
#include "formats/jpeg/JpegDamage.h"

#include "nbase/NFailJoined.h"
#include "formats/FormatTexts.h"
#include "formats/LibraryMessage.h"
#include "formats/jpeg/JpegStreamSource.h"

namespace nraster::GLIMRA_JPEG_GLUE {

namespace {

NResult FailDamaged(const char* libraryWords) {
  // The temporary message lives until FailJoined returns, so its pointer stays valid throughout
  // the call.
  return nbase::FailJoined(N_E_FAILED, {texts::kJpegDamaged, LibraryMessage(libraryWords).get()});
}

}  // namespace

NResult FailForJpegError(j_decompress_ptr cinfo) {
  // Cut inside a marker segment, the data fails whatever check meets the
  // end-of-image marker put in its place first.
  if (JpegStreamEndedEarly(cinfo)) return nbase::Fail(N_E_END_OF_STREAM, texts::kJpeg.endsEarly);
  switch (cinfo->err->msg_code) {
    case JERR_INPUT_EMPTY: return nbase::Fail(N_E_FAILED, texts::kJpegEmpty);
    case JERR_NO_SOI: return nbase::Fail(N_E_FAILED, texts::kJpeg.notThisFormat);
    case JERR_FILE_READ: return nbase::Fail(N_E_FAILED, texts::kJpegUnreadable);
    default: {
      // JMSG_LENGTH_MAX is the size that format_message requires of its buffer.
      char words[JMSG_LENGTH_MAX];
      (*cinfo->err->format_message)(reinterpret_cast<j_common_ptr>(cinfo), words);
      return FailDamaged(words);
    }
  }
}

NResult CheckJpegScansWhole(j_decompress_ptr cinfo, const JpegErrorManager& manager) {
  if (manager.damage[0] == '\0') return N_OK;
  if (JpegStreamEndedEarly(cinfo)) return nbase::Fail(N_E_END_OF_STREAM, texts::kJpeg.endsEarly);
  return FailDamaged(manager.damage);
}

}  // namespace nraster::GLIMRA_JPEG_GLUE
