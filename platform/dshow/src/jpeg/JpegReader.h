// One JPEG decoded by libjpeg into BGR rows, held to the rules of every JPEG
// reader in the tree: the scans a frame may hold (bytes/JpegScanLimit.h)
// and the blocks and memory its bytes can justify (bytes/JpegFrameCost.h);
// and to the work its scans may cause for its size (src/jpeg/JpegWork.h),
// in a progression libjpeg takes for a sound one. The motion-JPEG
// converter's frames and the synthetic cameras' photos are both read
// through it.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <limits>
#include <optional>

#include <jpeglib.h>

#include "platform/WinTypes.h"
#include "src/jpeg/JpegOutcome.h"
#include "src/jpeg/JpegWork.h"

namespace platform::dshow {

class JpegReader {
 public:
  // Over `length` bytes in memory.
  JpegReader(const BYTE* bytes, std::int64_t length);
  ~JpegReader();
  JpegReader(const JpegReader&) = delete;
  JpegReader& operator=(const JpegReader&) = delete;

  // Reads the header up to the first scan and refuses a frame larger than
  // its bytes can code, before anything of the frame's size is reserved;
  // libjpeg's whole-image buffers are then held to what the frame's blocks
  // justify and to `mostMemory` bytes. False, with the outcome set, when
  // the JPEG is refused.
  bool ReadHeader(long mostMemory = std::numeric_limits<long>::max());

  // The frame's size, once the header is read.
  std::int64_t Width() const { return decoder_.image_width; }
  std::int64_t Height() const { return decoder_.image_height; }

  // Decodes the frame into BGR rows, the top one at `top` and each next one
  // `step` bytes on (negative for bottom-up rows). A frame of several scans
  // is refused when its whole-image buffers pass the memory limit, then
  // when it holds more scans than it may or their work passes what it may
  // do, both counted over its bytes; its scans are then all read first,
  // each checked against both as it begins, and the frame is refused at
  // libjpeg's first warning of a bogus progression.
  JpegOutcome ReadRows(BYTE* top, std::ptrdiff_t step);

  // Why the header was refused, or what ReadRows returned.
  JpegOutcome Outcome() const { return errors_.outcome; }

  // What libjpeg was let decode.
  const JpegWork& Work() const { return scans_.work; }

 private:
  // libjpeg's error manager: fatal errors and the warning of a bogus
  // progression jump back to the method that called into libjpeg, which
  // holds no object with a destructor; other warnings are counted.
  struct Errors {
    jpeg_error_mgr base;
    std::jmp_buf escape;
    JpegOutcome outcome;
  };

  // libjpeg's progress monitor, whether it has counted the frame's scans,
  // the work they may do and what it let libjpeg decode.
  struct ScanGuard {
    jpeg_progress_mgr base;
    bool counted;
    std::uint64_t allowed;
    JpegWork work;
  };

  // Why the scans after the one begun refuse the frame, if they do.
  static std::optional<JpegOutcome> RefusalAhead(const jpeg_decompress_struct& decoder, std::uint64_t allowed);

  [[noreturn]] static void Refuse(j_common_ptr decoder, JpegOutcome outcome);
  [[noreturn]] static void Leave(j_common_ptr decoder);
  static void CountWarning(j_common_ptr decoder, int level);
  static void CheckScan(j_common_ptr decoder);

  const BYTE* bytes_;
  std::int64_t length_;
  jpeg_decompress_struct decoder_{};
  Errors errors_{};
  ScanGuard scans_{};
  bool created_ = false;
};

}  // namespace platform::dshow
