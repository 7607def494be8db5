// The scans a JPEG in memory holds past the one whose header was just read,
// and their work, counted over its markers without decoding any.
#pragma once

#include <cstdint>
#include <span>

#include "src/jpeg/JpegWork.h"

namespace platform::dshow {

struct ScansAhead {
  int scans = 0;
  // Their work (src/jpeg/JpegWork.h), from their headers.
  std::uint64_t work = 0;
};

// Counts the start-of-scan markers from `rest` (the entropy-coded data of
// the scan just begun) to the end of image or of the bytes, and stops as
// soon as it has counted `enough`, in the header of that scan. Marker
// segments are skipped by their lengths and entropy-coded data up to its
// next marker, as libjpeg reads them. A scan header that libjpeg would
// refuse counts no work.
ScansAhead JpegScansAhead(std::span<const std::uint8_t> rest, int enough, const jpeg_decompress_struct& frame);

}  // namespace platform::dshow
