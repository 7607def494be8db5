/*
 * Connects OpenJPEG's callback streams to bytes in memory and creates its codecs with silent
 * message handlers. Each stream carries a pointer to an InputBytes or OutputBytes as user data,
 * and the callbacks turn that pointer back into the object and move its position. Input callbacks
 * keep the position within the bytes, while output callbacks grow the buffer on demand. Running
 * out of memory there is caught and reported as a failed result, since an exception must not pass
 * through OpenJPEG's C code.
 */
#include "formats/jpeg2000/OpenJpegGlue.h"

#include <algorithm>
#include <cstring>

namespace nraster::openjpeg {

namespace {

// OpenJPEG's reports would otherwise reach whatever handler the library
// defaults to; failures come back to us as its results.
void DropMessage(const char* /*message*/, void* /*clientData*/) noexcept {}

// Takes ownership before anything else and passes a null codec through, leaving the callers to
// test for it. The handlers go in here so that they are in place before any setup or header call
// can report something.
Codec Quiet(opj_codec_t* codec) {
  Codec owned(codec);
  if (owned != nullptr) {
    opj_set_info_handler(owned.get(), DropMessage, nullptr);
    opj_set_warning_handler(owned.get(), DropMessage, nullptr);
    opj_set_error_handler(owned.get(), DropMessage, nullptr);
  }
  return owned;
}

// What a read or write callback returns when it moves no bytes.
constexpr OPJ_SIZE_T kTransferFailed = static_cast<OPJ_SIZE_T>(-1);

InputBytes& InputOf(void* userData) { return *static_cast<InputBytes*>(userData); }

OPJ_SIZE_T ReadInput(void* buffer, OPJ_SIZE_T count, void* userData) noexcept {
  InputBytes& input = InputOf(userData);
  // Cannot wrap, because reads, skips and seeks all keep position at or below the size.
  const std::uint64_t remaining = input.bytes.size() - input.position;
  // OpenJPEG recognises the end of the input by this value; a return of 0 would not tell it to
  // stop. A read that is only partly covered returns the shorter count instead.
  if (remaining == 0) return kTransferFailed;
  const auto taken = static_cast<OPJ_SIZE_T>(std::min<std::uint64_t>(count, remaining));
  std::memcpy(buffer, input.bytes.data() + input.position, taken);
  input.position += taken;
  return taken;
}

// A skip past either end stops there and fails, as a read past the end does.
OPJ_OFF_T SkipInput(OPJ_OFF_T count, void* userData) noexcept {
  InputBytes& input = InputOf(userData);
  const auto size = static_cast<OPJ_OFF_T>(input.bytes.size());
  const auto position = static_cast<OPJ_OFF_T>(input.position);
  // With 100 bytes and the position at 90, a skip of 20 exceeds the 10 left, so the position
  // becomes 100 and the result is -1. Comparing against the distances avoids adding a huge count
  // to the position.
  if (count > size - position || count < -position) {
    input.position = count < 0 ? 0 : input.bytes.size();
    return -1;
  }
  input.position = static_cast<std::uint64_t>(position + count);
  return count;
}

OPJ_BOOL SeekInput(OPJ_OFF_T position, void* userData) noexcept {
  InputBytes& input = InputOf(userData);
  // A position equal to the size is allowed and leaves nothing to read.
  if (position < 0 || static_cast<std::uint64_t>(position) > input.bytes.size()) return OPJ_FALSE;
  input.position = static_cast<std::uint64_t>(position);
  return OPJ_TRUE;
}

OutputBytes& OutputOf(void* userData) { return *static_cast<OutputBytes*>(userData); }

OPJ_SIZE_T WriteOutput(void* buffer, OPJ_SIZE_T count, void* userData) noexcept {
  return OutputOf(userData).Write(buffer, count) ? count : kTransferFailed;
}

OPJ_OFF_T SkipOutput(OPJ_OFF_T count, void* userData) noexcept {
  OutputBytes& output = OutputOf(userData);
  const auto position = static_cast<OPJ_OFF_T>(output.position());
  // Unlike SkipInput, a skip to before the start leaves the position where it was.
  if (count < -position) return -1;
  return output.Seek(static_cast<std::uint64_t>(position + count)) ? count : -1;
}

OPJ_BOOL SeekOutput(OPJ_OFF_T position, void* userData) noexcept {
  return position >= 0 && OutputOf(userData).Seek(static_cast<std::uint64_t>(position)) ? OPJ_TRUE
                                                                                        : OPJ_FALSE;
}

}  // namespace

// Overwrites what lies under the position and grows the buffer only past its end: with 100 bytes
// and the position at 40, writing 8 replaces bytes 40 to 47 and keeps the size at 100. If growing
// fails, bytes and position stay unchanged.
bool OutputBytes::Write(const void* data, std::uint64_t count) noexcept {
  const std::uint64_t end = position_ + count;
  if (end > bytes_.size()) {
    try {
      bytes_.resize(end);
    } catch (...) {
      return false;
    }
  }
  if (count != 0) std::memcpy(bytes_.data() + position_, data, count);
  position_ = end;
  return true;
}

bool OutputBytes::Seek(std::uint64_t position) noexcept {
  // Seeking past the end extends the buffer with zeros, so position_ never lies beyond the size.
  if (position > bytes_.size()) {
    try {
      bytes_.resize(position);
    } catch (...) {
      return false;
    }
  }
  position_ = position;
  return true;
}

Codec CreateQuietDecompressor() { return Quiet(opj_create_decompress(OPJ_CODEC_JP2)); }

Codec CreateQuietCompressor() { return Quiet(opj_create_compress(OPJ_CODEC_JP2)); }

Stream CreateInputStream(InputBytes& input) {
  Stream stream(opj_stream_default_create(OPJ_STREAM_READ));
  if (stream == nullptr) return stream;
  // The null free function leaves the input with its owner; the stream only keeps its address.
  opj_stream_set_user_data(stream.get(), &input, nullptr);
  // OpenJPEG works out from this length how many bytes are left, which it compares with the sizes
  // the file declares.
  opj_stream_set_user_data_length(stream.get(), input.bytes.size());
  opj_stream_set_read_function(stream.get(), ReadInput);
  opj_stream_set_skip_function(stream.get(), SkipInput);
  opj_stream_set_seek_function(stream.get(), SeekInput);
  return stream;
}

Stream CreateOutputStream(OutputBytes& output) {
  Stream stream(opj_stream_default_create(OPJ_STREAM_WRITE));
  if (stream == nullptr) return stream;
  opj_stream_set_user_data(stream.get(), &output, nullptr);
  opj_stream_set_write_function(stream.get(), WriteOutput);
  opj_stream_set_skip_function(stream.get(), SkipOutput);
  opj_stream_set_seek_function(stream.get(), SeekOutput);
  return stream;
}

}  // namespace nraster::openjpeg
