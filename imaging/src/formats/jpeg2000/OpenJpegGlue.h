// What the JPEG 2000 reader and writer share around OpenJPEG: owners of its
// codec, stream and image objects, codecs whose messages go nowhere, and
// the streams over bytes in memory it reads from and writes to. No C++
// exception leaves a function that OpenJPEG calls back.
#pragma once

#include <openjpeg.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace nraster::openjpeg {

struct CodecDeleter {
  void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamDeleter {
  void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct ImageDeleter {
  void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};

using Codec = std::unique_ptr<opj_codec_t, CodecDeleter>;
using Stream = std::unique_ptr<opj_stream_t, StreamDeleter>;
using Image = std::unique_ptr<opj_image_t, ImageDeleter>;

// A JP2 decompressor or compressor that drops its messages; NULL when
// OpenJPEG cannot make one.
Codec CreateQuietDecompressor();
Codec CreateQuietCompressor();

// The bytes a decompressor reads, with its place in them.
struct InputBytes {
  std::span<const std::uint8_t> bytes;
  std::uint64_t position = 0;
};

// A stream that reads the bytes, which outlive it.
Stream CreateInputStream(InputBytes& input);

// The bytes a compressor writes. It seeks back to fill in box lengths, so
// writes may land anywhere up to the end.
class OutputBytes {
 public:
  // False when memory runs out.
  bool Write(const void* data, std::uint64_t count) noexcept;
  bool Seek(std::uint64_t position) noexcept;

  std::uint64_t position() const { return position_; }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint64_t position_ = 0;
};

// A stream that writes into the output, which outlives it.
Stream CreateOutputStream(OutputBytes& output);

}  // namespace nraster::openjpeg
