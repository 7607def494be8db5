#include "formats/jpeg/JpegErrorManager.h"

namespace nraster::GLIMRA_JPEG_GLUE {

namespace {

// libjpeg's messages go nowhere: its failures reach the caller as result
// codes, and its warnings (a truncated file, corrupt data) are not failures.
void DiscardMessage(j_common_ptr) {}

// Ends every libjpeg error in a jump back into the routine that set up the
// manager; nothing between holds an object with a destructor.
[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

}  // namespace

jpeg_error_mgr* SetUpJpegErrorManager(JpegErrorManager& manager) {
  jpeg_std_error(&manager.pub);
  manager.pub.error_exit = JpegErrorExit;
  manager.pub.output_message = DiscardMessage;
  return &manager.pub;
}

}  // namespace nraster::GLIMRA_JPEG_GLUE
