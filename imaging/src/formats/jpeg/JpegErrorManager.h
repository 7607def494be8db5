// libjpeg's standard error manager with a jump back into the glue routine
// that set it up, without console output, and with the first warning that
// the scan data is damaged kept: libjpeg decodes on past such data and fills
// what it could not decode with grey.
#pragma once

#include <cstddef>

#include "formats/jpeg/JpegLibrary.h"

namespace nraster::GLIMRA_JPEG_GLUE {

struct JpegErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  // libjpeg's words for the first damaged scan data; empty while none came.
  char damage[JMSG_LENGTH_MAX];
};
// The error exit finds the manager from its public part.
static_assert(offsetof(JpegErrorManager, pub) == 0);

// Fills the manager and returns what the libjpeg object's err field takes.
// The caller sets the jump point with setjmp(manager.jump) before any
// libjpeg call.
jpeg_error_mgr* SetUpJpegErrorManager(JpegErrorManager& manager);

}  // namespace nraster::GLIMRA_JPEG_GLUE
