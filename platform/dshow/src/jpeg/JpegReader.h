// One JPEG decoded by libjpeg into BGR rows, held to the rules of every JPEG
// reader in the tree: the scans a frame may hold (bytes/JpegScanLimit.h)
// and the blocks and memory its bytes can justify (bytes/JpegFrameCost.h).
// The motion-JPEG converter's frames and the synthetic cameras' photos are
// both read through it.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>

#include <jpeglib.h>

#include "platform/WinTypes.h"
#include "src/jpeg/JpegOutcome.h"

namespace platform::dshow {

class JpegReader {
 public:
  // Over `length` bytes in memory.
  JpegReader(const BYTE* bytes, std::int64_t length);
  // Over an open file from its position on, `length` bytes to its end.
  JpegReader(std::FILE* file, std::int64_t length);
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
  // `step` bytes on (negative for bottom-up rows). The scans of a
  // progressive frame are all read first, each checked against the scan
  // limit as it begins.
  JpegOutcome ReadRows(BYTE* top, std::ptrdiff_t step);

  // Why the header was refused, or what ReadRows returned.
  JpegOutcome Outcome() const { return errors_.outcome; }

 private:
  // libjpeg's error manager: fatal errors jump back to the method that
  // called into libjpeg, which holds no object with a destructor; warnings
  // are counted.
  struct Errors {
    jpeg_error_mgr base;
    std::jmp_buf escape;
    JpegOutcome outcome;
  };

  [[noreturn]] static void Leave(j_common_ptr decoder);
  static void CountWarning(j_common_ptr decoder, int level);
  static void CheckScan(j_common_ptr decoder);

  const BYTE* bytes_ = nullptr;
  std::FILE* file_ = nullptr;
  std::int64_t length_;
  jpeg_decompress_struct decoder_{};
  Errors errors_{};
  jpeg_progress_mgr scans_{};
  bool created_ = false;
};

}  // namespace platform::dshow
