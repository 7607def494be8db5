// What became of a JPEG that the layer read (src/jpeg/JpegReader.h):
// decoded, or why not.
#pragma once

namespace platform::dshow {

enum class JpegOutcome {
  kDecoded,
  // Decoded, but libjpeg warned on the way: a broken entropy-coded segment
  // is one.
  kDamaged,
  // Not a JPEG that libjpeg reads, or broken past reading.
  kUnreadable,
  // Not of the size its reader asked for.
  kWrongSize,
  // More scans than a frame may hold.
  kTooManyScans,
  // Scans that would make libjpeg do more work than a frame of its size
  // may cause (src/jpeg/JpegWork.h).
  kTooMuchWork,
  // Scans out of the order of a progression, which libjpeg warns of and
  // decodes all the same: a band sent again, or refined from a bit it was
  // not sent to.
  kBogusProgression,
  // More blocks than its bytes can code.
  kTooLargeForItsBytes,
  // Whole-image buffers (a progressive frame's coefficients) beyond the
  // memory its reader allows.
  kTooCostly,
};

}  // namespace platform::dshow
