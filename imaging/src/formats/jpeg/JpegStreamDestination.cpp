/*
 * Collects libjpeg's compressed output in a 4096-byte buffer and passes it on to a stream. Setup
 * installs the callbacks; libjpeg then calls InitDestination when compression starts,
 * EmptyOutputBuffer when the buffer is full and TermDestination when it finishes. The manager
 * stays in the permanent pool for reuse, while the buffer belongs to the image pool and is
 * allocated anew for each image.
 */
#include "formats/jpeg/JpegStreamDestination.h"

#include <cstddef>

namespace nraster::GLIMRA_JPEG_GLUE {

namespace {

constexpr std::size_t kOutputBufferSize = 4096;

struct JpegStreamDestination {
  jpeg_destination_mgr pub;
  HNStream stream;
  JOCTET* buffer;
};
// DestinationOf casts cinfo->dest back to the whole struct, which needs pub at its very start.
static_assert(offsetof(JpegStreamDestination, pub) == 0);

JpegStreamDestination& DestinationOf(j_compress_ptr cinfo) {
  return *reinterpret_cast<JpegStreamDestination*>(cinfo->dest);
}

void InitDestination(j_compress_ptr cinfo) {
  JpegStreamDestination& destination = DestinationOf(cinfo);
  destination.buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(
      reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, kOutputBufferSize));
  destination.pub.next_output_byte = destination.buffer;
  destination.pub.free_in_buffer = kOutputBufferSize;
}

void WriteOut(j_compress_ptr cinfo, std::size_t count) {
  if (NFailed(NStreamWrite(DestinationOf(cinfo).stream, DestinationOf(cinfo).buffer, count))) {
    ERREXIT(cinfo, JERR_FILE_WRITE);
  }
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
  // libjpeg expects the entire buffer to be written here, whatever free_in_buffer says at that
  // moment.
  WriteOut(cinfo, kOutputBufferSize);
  JpegStreamDestination& destination = DestinationOf(cinfo);
  destination.pub.next_output_byte = destination.buffer;
  destination.pub.free_in_buffer = kOutputBufferSize;
  return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
  // The used part is what is not free: with 4000 bytes free, the last 96 are written.
  const std::size_t count = kOutputBufferSize - cinfo->dest->free_in_buffer;
  if (count != 0) WriteOut(cinfo, count);
}

}  // namespace

void JpegStreamDestinationSetup(j_compress_ptr cinfo, HNStream hStream) {
  // An existing manager is taken to be one of this type and is pointed at the new stream.
  if (cinfo->dest == nullptr) {
    cinfo->dest = static_cast<jpeg_destination_mgr*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegStreamDestination)));
  }
  JpegStreamDestination& destination = DestinationOf(cinfo);
  destination.pub.init_destination = InitDestination;
  destination.pub.empty_output_buffer = EmptyOutputBuffer;
  destination.pub.term_destination = TermDestination;
  destination.stream = hStream;
}

}  // namespace nraster::GLIMRA_JPEG_GLUE
