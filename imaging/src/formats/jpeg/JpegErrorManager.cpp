#include "formats/jpeg/JpegErrorManager.h"

namespace nraster::GLIMRA_JPEG_GLUE {

namespace {

JpegErrorManager& ManagerOf(j_common_ptr cinfo) {
  return *reinterpret_cast<JpegErrorManager*>(cinfo->err);
}

// libjpeg's messages go nowhere: its failures reach the caller as result
// codes.
void DiscardMessage(j_common_ptr) {}

// Warnings that scan data could not be decoded: a code that no table
// holds, a marker where data should go on (the data was cut), restart
// markers out of order.
bool MeansDamagedScan(int code) {
  return code == JWRN_HUFF_BAD_CODE || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC;
}

// Keeps the first damage warning; other warnings (extra bytes between
// segments, an odd progression) leave the image whole.
void NoteWarning(j_common_ptr cinfo, int level) {
  if (level != -1) return;  // trace messages
  ++cinfo->err->num_warnings;
  JpegErrorManager& manager = ManagerOf(cinfo);
  if (manager.damage[0] == '\0' && MeansDamagedScan(cinfo->err->msg_code)) {
    (*cinfo->err->format_message)(cinfo, manager.damage);
  }
}

// Ends every libjpeg error in a jump back into the routine that set up the
// manager; nothing between holds an object with a destructor.
[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  std::longjmp(ManagerOf(cinfo).jump, 1);
}

}  // namespace

jpeg_error_mgr* SetUpJpegErrorManager(JpegErrorManager& manager) {
  jpeg_std_error(&manager.pub);
  manager.pub.error_exit = JpegErrorExit;
  manager.pub.output_message = DiscardMessage;
  manager.pub.emit_message = NoteWarning;
  manager.damage[0] = '\0';
  return &manager.pub;
}

}  // namespace nraster::GLIMRA_JPEG_GLUE
