#include "src/jpeg/JpegReader.h"

#include <algorithm>
#include <span>
#include <utility>

// jpeglib.h before jerror.h, as the library requires.
#include <jerror.h>

#include "bytes/JpegFrameCost.h"
#include "bytes/JpegScanLimit.h"
#include "src/jpeg/JpegScansAhead.h"
#include "src/jpeg/JpegWork.h"

namespace platform::dshow {

JpegReader::JpegReader(const BYTE* bytes, std::int64_t length) : bytes_(bytes), length_(length) {}

JpegReader::~JpegReader() {
  if (created_) jpeg_destroy_decompress(&decoder_);
}

void JpegReader::Refuse(j_common_ptr decoder, JpegOutcome outcome) {
  auto& errors = *reinterpret_cast<Errors*>(decoder->err);
  errors.outcome = outcome;
  std::longjmp(errors.escape, 1);
}

void JpegReader::Leave(j_common_ptr decoder) {
  // libjpeg asks for backing store when whole-image buffers pass its memory
  // limit.
  Refuse(decoder, decoder->err->msg_code == JERR_NO_BACKING_STORE ? JpegOutcome::kTooCostly
                                                                  : JpegOutcome::kUnreadable);
}

// libjpeg warns of a bogus progression as a scan begins, before it reads
// the scan's data, and would go on to decode it.
void JpegReader::CountWarning(j_common_ptr decoder, int level) {
  if (level >= 0) return;
  if (decoder->err->msg_code == JWRN_BOGUS_PROGRESSION) Refuse(decoder, JpegOutcome::kBogusProgression);
  ++decoder->err->num_warnings;
}

// libjpeg reads every scan of a frame of several (a progressive frame, or
// one whose first scan leaves components out) before its first row, and
// would stop at the first scan past the limit only once the scans it may
// hold are decoded. Counting the scans over the bytes first refuses such a
// frame for the cost of reading them, and so does adding up their work. A
// frame of one scan has nothing to count.
std::optional<JpegOutcome> JpegReader::RefusalAhead(const jpeg_decompress_struct& decoder, std::uint64_t allowed) {
  if (!decoder.progressive_mode && decoder.comps_in_scan == decoder.num_components) return std::nullopt;
  const int most = nbase::kJpegScansPerComponent * decoder.num_components;
  const std::span<const std::uint8_t> rest(decoder.src->next_input_byte, decoder.src->bytes_in_buffer);
  const ScansAhead ahead = JpegScansAhead(rest, most, decoder);
  // The first scan is the one whose header was read: counting stops at the
  // header of the first scan past the limit.
  if (!nbase::JpegScanAllowed(1 + ahead.scans, decoder.num_components)) return JpegOutcome::kTooManyScans;
  if (JpegCurrentScanWork(decoder) + ahead.work > allowed) return JpegOutcome::kTooMuchWork;
  return std::nullopt;
}

// libjpeg calls its progress monitor before it reads each scan and as it
// goes through one; the first call comes once its buffers are set up,
// before any scan's data is read.
void JpegReader::CheckScan(j_common_ptr common) {
  const auto decoder = reinterpret_cast<j_decompress_ptr>(common);
  auto& guard = *reinterpret_cast<ScanGuard*>(decoder->progress);
  if (!std::exchange(guard.counted, true)) {
    if (const std::optional<JpegOutcome> refusal = RefusalAhead(*decoder, guard.allowed)) Refuse(common, *refusal);
  }
  // Each scan is held to both limits as it begins as well, so that what
  // libjpeg decodes stays within them whatever it makes of bytes that the
  // count ahead reads otherwise.
  if (decoder->input_scan_number == guard.work.scans) return;
  if (!nbase::JpegScanAllowed(decoder->input_scan_number, decoder->num_components)) {
    Refuse(common, JpegOutcome::kTooManyScans);
  }
  const std::uint64_t spent = guard.work.spent + JpegCurrentScanWork(*decoder);
  if (spent > guard.allowed) Refuse(common, JpegOutcome::kTooMuchWork);
  guard.work = {.scans = decoder->input_scan_number, .spent = spent};
}

bool JpegReader::ReadHeader(long mostMemory) {
  if (length_ <= 0) {
    errors_.outcome = JpegOutcome::kUnreadable;
    return false;
  }
  decoder_.err = jpeg_std_error(&errors_.base);
  errors_.base.error_exit = &Leave;
  errors_.base.emit_message = &CountWarning;
  if (setjmp(errors_.escape) != 0) return false;
  jpeg_create_decompress(&decoder_);
  created_ = true;
  scans_.base.progress_monitor = &CheckScan;
  decoder_.progress = &scans_.base;
  jpeg_mem_src(&decoder_, bytes_, static_cast<unsigned long>(length_));
  jpeg_read_header(&decoder_, TRUE);
  const std::uint64_t units = nbase::JpegCodedUnits(decoder_, false);
  if (!nbase::JpegBytesCanCode(units, static_cast<std::uint64_t>(length_))) {
    errors_.outcome = JpegOutcome::kTooLargeForItsBytes;
    return false;
  }
  decoder_.mem->max_memory_to_use = std::min(nbase::JpegMemoryLimit(units, false), mostMemory);
  scans_.allowed = JpegWorkAllowed(decoder_);
  return true;
}

JpegOutcome JpegReader::ReadRows(BYTE* top, std::ptrdiff_t step) {
  if (setjmp(errors_.escape) != 0) return errors_.outcome;
  decoder_.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&decoder_);
  // Up to a row group per call rather than one row, so that the decoder's
  // per-call bookkeeping runs once per group.
  constexpr JDIMENSION kMostRowsPerGroup = 16;
  JSAMPROW rows[kMostRowsPerGroup];
  while (decoder_.output_scanline < decoder_.output_height) {
    const JDIMENSION first = decoder_.output_scanline;
    const JDIMENSION count = std::min(decoder_.output_height - first, kMostRowsPerGroup);
    for (JDIMENSION row = 0; row < count; ++row) rows[row] = top + static_cast<std::ptrdiff_t>(first + row) * step;
    if (jpeg_read_scanlines(&decoder_, rows, count) == 0) break;
  }
  jpeg_finish_decompress(&decoder_);
  errors_.outcome = errors_.base.num_warnings == 0 ? JpegOutcome::kDecoded : JpegOutcome::kDamaged;
  return errors_.outcome;
}

}  // namespace platform::dshow
