#include "formats/jpeg/JpegStreamSource.h"

namespace nraster::GLIMRA_JPEG_GLUE {

namespace {

constexpr std::size_t kInputBufferSize = 4096;

struct JpegStreamSource {
  jpeg_source_mgr pub;
  HNStream stream;
  JOCTET* buffer;
  // Set until the first bytes arrive: an empty stream is an error, a stream
  // that ends later is a truncated file.
  boolean startOfFile;
  // Set once the stream has ended before libjpeg was done with it.
  bool endedEarly;
  JpegPrefix prefix;
};
static_assert(offsetof(JpegStreamSource, pub) == 0);

JpegStreamSource& SourceOf(j_decompress_ptr cinfo) {
  return *reinterpret_cast<JpegStreamSource*>(cinfo->src);
}

void InitSource(j_decompress_ptr cinfo) { SourceOf(cinfo).startOfFile = TRUE; }

// A stream that ends after the first bytes yields an end-of-image marker,
// after a warning, and is noted: a file that lacks only that marker is
// whole, and one cut inside a scan makes the decoder warn of the marker it
// meets there.
boolean FillInputBuffer(j_decompress_ptr cinfo) {
  JpegStreamSource& source = SourceOf(cinfo);
  if (source.prefix.length != 0) {
    source.pub.next_input_byte = source.prefix.bytes;
    source.pub.bytes_in_buffer = source.prefix.length;
    source.prefix.length = 0;
    source.startOfFile = FALSE;
    return TRUE;
  }
  size_t count = 0;
  if (NFailed(NStreamRead(source.stream, source.buffer, kInputBufferSize, &count))) {
    ERREXIT(cinfo, JERR_FILE_READ);
  }
  if (count == 0) {
    if (source.startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    source.endedEarly = true;
    source.buffer[0] = 0xFF;
    source.buffer[1] = JPEG_EOI;
    count = 2;
  }
  source.pub.next_input_byte = source.buffer;
  source.pub.bytes_in_buffer = count;
  source.startOfFile = FALSE;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr& source = *cinfo->src;
  while (static_cast<size_t>(count) > source.bytes_in_buffer) {
    count -= static_cast<long>(source.bytes_in_buffer);
    (*source.fill_input_buffer)(cinfo);
  }
  source.next_input_byte += count;
  source.bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

}  // namespace

void JpegStreamSourceSetup(j_decompress_ptr cinfo, HNStream hStream, const JpegPrefix& prefix) {
  if (cinfo->src == nullptr) {
    auto* source = static_cast<JpegStreamSource*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegStreamSource)));
    source->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kInputBufferSize));
    cinfo->src = &source->pub;
  }
  JpegStreamSource& source = SourceOf(cinfo);
  source.pub.init_source = InitSource;
  source.pub.fill_input_buffer = FillInputBuffer;
  source.pub.skip_input_data = SkipInputData;
  source.pub.resync_to_restart = jpeg_resync_to_restart;
  source.pub.term_source = TermSource;
  source.pub.bytes_in_buffer = 0;
  source.pub.next_input_byte = nullptr;
  source.stream = hStream;
  source.prefix = prefix;
  source.endedEarly = false;
}

bool JpegStreamEndedEarly(j_decompress_ptr cinfo) {
  return cinfo->src != nullptr && SourceOf(cinfo).endedEarly;
}

}  // namespace nraster::GLIMRA_JPEG_GLUE
