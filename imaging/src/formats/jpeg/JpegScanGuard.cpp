/*
 * Installs a progress callback that checks the current scan number against the component count and
 * leaves through libjpeg's error exit when the scan is not allowed.
 */
#include "formats/jpeg/JpegScanGuard.h"

#include "bytes/JpegScanLimit.h"

namespace nraster::GLIMRA_JPEG_GLUE {

namespace {

void CheckScan(j_common_ptr common) {
  // The cast holds because GuardJpegScans installs this callback on decompressors only.
  const auto cinfo = reinterpret_cast<j_decompress_ptr>(common);
  if (!nbase::JpegScanAllowed(cinfo->input_scan_number, cinfo->num_components)) {
    ERREXIT4(cinfo, JERR_BAD_PROGRESSION, cinfo->Ss, cinfo->Se, cinfo->Ah, cinfo->Al);
  }
}

}  // namespace

void GuardJpegScans(j_decompress_ptr cinfo, jpeg_progress_mgr& monitor) {
  monitor = jpeg_progress_mgr{};
  monitor.progress_monitor = CheckScan;
  cinfo->progress = &monitor;
}

}  // namespace nraster::GLIMRA_JPEG_GLUE
