// The scans a JPEG in memory holds past the one whose header was just read,
// counted over its markers without decoding any.
#pragma once

#include <cstdint>
#include <span>

namespace platform::dshow {

// Counts the start-of-scan markers from `rest` (the entropy-coded data of
// the scan just begun) to the end of image or of the bytes, and stops as
// soon as it has counted `enough`, in the header of that scan. Marker
// segments are skipped by their lengths and entropy-coded data up to its
// next marker, as libjpeg reads them.
int JpegScansAhead(std::span<const std::uint8_t> rest, int enough);

}  // namespace platform::dshow
